#pragma once
// One pet the player owns; kept in the player record, all but its skill
// power.

#include <cstdint>

class PetData {
public:
    PetData() = default;
    PetData(int32_t id, int32_t level);

    int32_t m_nId = 0;          // pet id, the pet table's key
    int32_t m_nLevel = 1;       // 1 to 4; a gained pet starts at 1
    int32_t m_nSkillPower = 0;  // in memory only, at most the capacity of the level
    bool m_bTalent1 = false;    // talents bought
    bool m_bTalent2 = false;
    bool m_bTalent3 = false;
};
