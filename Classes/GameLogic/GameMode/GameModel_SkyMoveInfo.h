#pragma once
// A cover that moved to a neighbouring cell at round end.

#include <cstdint>

struct GameModel_SkyMoveInfo {
    uint8_t m_nFromX = 0;
    uint8_t m_nFromY = 0;
    uint8_t m_nToX = 0;
    uint8_t m_nToY = 0;
    uint8_t m_nSkyType = 0;
};
