#pragma once
// One row of the achievement table.

#include <cstdint>
#include <vector>

class AchieveConfig {
public:
    AchieveConfig() = default;
    AchieveConfig(int32_t id, std::vector<int32_t> thresholds);

    int32_t m_nId = 0;
    std::vector<int32_t> m_vThresholds;  // tier thresholds, ascending
};
