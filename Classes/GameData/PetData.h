#pragma once
// One pet the player owns.

#include <cstdint>

class PetData {
public:
    PetData() = default;
    PetData(int32_t id, int32_t level);

    int32_t m_nId = 0;        // pet id, the pet table's key
    int32_t m_nLevel = 1;     // 1 to 4
    bool m_bTalent1 = false;  // talents bought
    bool m_bTalent2 = false;  // doubles the energy the board sends the pet
    bool m_bTalent3 = false;
};
