#include "GameLogic/GameMode/GameModel_ChessCell_Score.h"

void GameModel_ChessCell_Score::reset() {
    m_nMultiplier = 0;
    m_nJewelScore = 0;
    m_nFlatScore = 0;
}

uint16_t GameModel_ChessCell_Score::addScore(int n, bool jewel) {
    uint16_t& part = jewel ? m_nJewelScore : m_nFlatScore;
    part = static_cast<uint16_t>(part + n);
    return part;
}
