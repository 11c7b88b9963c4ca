#pragma once
// A cell whose removal was started on its own rather than in a run.

#include <cstdint>

struct GameModel_PieceRemove_alone {
    uint8_t m_nX = 0;
    uint8_t m_nY = 0;
    int32_t m_nDelay = 0;   // delay code; 100 and above: set off by a colour piece
    uint8_t m_nSource = 0;  // 0 the board itself, 1 a pet skill
};
