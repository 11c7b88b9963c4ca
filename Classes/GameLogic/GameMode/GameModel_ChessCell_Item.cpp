/*
 * Decides which pieces react to a touch or a hit, and counts the hits until a piece is destroyed.
 */
#include "GameLogic/GameMode/GameModel_ChessCell_Item.h"

GameModel_ChessCell_Item::~GameModel_ChessCell_Item() = default;

bool GameModel_ChessCell_Item::canTouchOn(GameModel_PropInfo* /*prop*/) const { return !isPinnedType(m_nType); }

bool GameModel_ChessCell_Item::canHitByArround() const {
    return !isJewelType() && m_nType != ITEM_COLLECTABLE && m_nType != ITEM_COVER_THROWER;
}

bool GameModel_ChessCell_Item::canHitBySuperRemove() const {
    return m_nType == ITEM_BLOCK_TWO_HITS || m_nType == ITEM_SPREADER;
}

bool GameModel_ChessCell_Item::doHitMe() {
    if (m_bHitThisRound) {
        return false;
    }
    m_bHitThisRound = true;
    switch (m_nType) {
    // These return before the increment below, because m_nSpecial holds a count-down piece's
    // counter, not its hits.
    case ITEM_COUNTDOWN:
    case ITEM_ADD_MOVES:
    case ITEM_ADD_SECONDS:
        m_nMaxHits = 0;
        return true;
    case ITEM_BLOCK_THREE_HITS:
    case ITEM_COVER_THROWER:
        m_nMaxHits = 2;
        break;
    case ITEM_BLOCK_TWO_HITS:
        m_nMaxHits = 1;
        break;
    default:
        m_nMaxHits = 0;
        break;
    }
    // With m_nMaxHits 1 the first hit gives 1 > 1, false, and the second 2 > 1, true.
    m_nSpecial = static_cast<uint8_t>(m_nSpecial + 1);
    return m_nSpecial > m_nMaxHits;
}

void GameModel_ChessCell_Item::addCount(int n) {
    const int sum = m_nCount + n;
    m_nCount = static_cast<uint8_t>(sum < 0 ? 0 : sum);
}
