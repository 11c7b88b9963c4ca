/*
 * Counts hits on a layer and clears its type past the maximum.
 */
#include "GameLogic/GameMode/GameModel_TypeCount.h"

GameModel_TypeCount::~GameModel_TypeCount() = default;

void GameModel_TypeCount::unlock() {
    m_nLevel = static_cast<uint8_t>(m_nLevel + 1);
    if (m_nLevel > m_nMax) {
        m_nType = LAYER_NONE;
    }
}

// The type is not restored, so a cleared layer stays unlocked.
void GameModel_TypeCount::lock() {
    if (m_nLevel > 0) {
        m_nLevel = static_cast<uint8_t>(m_nLevel - 1);
    }
}
