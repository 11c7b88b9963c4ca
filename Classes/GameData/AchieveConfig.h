#pragma once
// One row of the achievement table "achieve.txt".

#include <cstdint>
#include <string>
#include <vector>

class AchieveConfig {
public:
    int32_t m_nId = 0;
    int32_t m_nSpare = 0;             // read with the row, not used
    std::string m_sTitleKey;          // "achieve" language keys of the title
    std::string m_sTipsKey;           // and of the description
    std::vector<int32_t> m_vTargets;  // progress needed for stage 1, 2, ..., ascending
    std::vector<int32_t> m_vRewards;  // gold paid for stage 1, 2, ...
};
