#pragma once
// A cell whose piece (UPDATE_PIECE) or sky layer (UPDATE_SKY) changed
// without being removed.

#include <cstdint>

struct GameModel_ItemUpdateInfo {
    uint8_t m_nX = 0;
    uint8_t m_nY = 0;
    uint8_t m_nKind = 0;
    int32_t m_nValue = 0;  // delay in removal steps; 0 for round-end changes
};
