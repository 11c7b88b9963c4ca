#pragma once
// One area effect of a removal step, drawn over the board.

#include <cstdint>

struct GameModel_AniInfo {
    uint8_t m_nX = 0;
    uint8_t m_nY = 0;
    int32_t m_nDelay = 0;
    // A GameModel_EffectKind: row or column beam, area blast, diagonal cross
    // or whole board.
    uint8_t m_nKind = 0;
};
