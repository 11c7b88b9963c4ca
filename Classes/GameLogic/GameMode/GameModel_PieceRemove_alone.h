#pragma once
// A cell whose removal was started on its own rather than in a run.

#include <cstdint>

#include "GameLogic/GameMode/GameModel_Codes.h"

struct GameModel_PieceRemove_alone {
    uint8_t m_nX = 0;
    uint8_t m_nY = 0;
    int32_t m_nDelay = 0;                  // delay code; DELAY_COLOUR_PIECE and above: set off by a colour piece
    uint8_t m_nSource = REMOVED_BY_BOARD;  // or REMOVED_BY_PET
};
