#pragma once
// The drop of one piece in one drop computation: a piece already on the
// board (m_nOrder 0) or the k-th new piece (m_nOrder k, element k - 1 of the
// board's new pieces) entering from a source.

#include <cstdint>
#include <vector>

#include "GameLogic/GameMode/GameModel_ChessItemMoveStepInfo.h"

class GameModel_ChessItemDropInfo {
public:
    // Arrival time of step n: the sum of (delay + 1) over steps 0 to n. A
    // negative n, or one at or past the last step, sums over every step.
    int getDelaySteps(int8_t n) const;

    // 16 bits: a board of 256 cells emptied whole takes 256 new pieces.
    uint16_t m_nOrder = 0;
    int8_t m_nFromX = 0;  // may lie one step outside the board
    int8_t m_nFromY = 0;
    std::vector<GameModel_ChessItemMoveStepInfo> m_vSteps;
};
