/*
 * Adds to one of two 16-bit parts: 65530 + 10 gives 4.
 */
#include "GameLogic/GameMode/GameModel_ChessCell_Score.h"

uint16_t GameModel_ChessCell_Score::addScore(int n, bool jewel) {
    uint16_t& part = jewel ? m_nJewelScore : m_nFlatScore;
    part = static_cast<uint16_t>(part + n);
    return part;
}
