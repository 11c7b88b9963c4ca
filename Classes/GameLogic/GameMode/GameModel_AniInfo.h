#pragma once
// One area effect of a removal step, drawn over the board.

#include <cstdint>

struct GameModel_AniInfo {
    uint8_t m_nX = 0;
    uint8_t m_nY = 0;
    int32_t m_nDelay = 0;
    // 1 row beam, 2 column beam, 3 area blast, 4 diagonal cross, 5 whole board.
    uint8_t m_nKind = 0;
};
