#pragma once
// The result of a player swap or of two combined specials: m_nCode is a
// GameModel_SwapCode. For SWAP_NONE, SWAP_RUNS and SWAP_TWO_COLOUR_PIECES
// only the code is meaningful.

#include <cstdint>

#include "GameLogic/GameMode/GameModel_Codes.h"

struct GameModel_SwapResult {
    uint8_t m_nCode = SWAP_NONE;
    uint8_t m_nParam = 0;
    uint8_t m_nSpanX = 0;
    uint8_t m_nSpanY = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
};
