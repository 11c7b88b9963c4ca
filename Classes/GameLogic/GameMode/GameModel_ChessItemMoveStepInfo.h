#pragma once
// One cell of a drop path.

#include <cstdint>

struct GameModel_ChessItemMoveStepInfo {
    uint8_t m_nX = 0;
    uint8_t m_nY = 0;
    uint8_t m_bMainDir = 0;  // 1 main direction or portal, 0 a side direction
    uint8_t m_nPortal = 0;   // portal code when the cell is reached through a portal
    uint8_t m_nDelay = 0;    // time units waited before this step
};
