#pragma once
// One item goal of a level: so many pieces or layers of a type to clear.

#include <cstdint>

struct GameModel_ItemGoal {
    uint8_t m_nType = 0;     // item type, or a sky or ground type
    uint8_t m_nSubType = 0;  // second code to match (a piece's special kind)
    uint16_t m_nTarget = 0;
    uint16_t m_nCollected = 0;

    bool isMet() const { return m_nCollected >= m_nTarget; }
};
