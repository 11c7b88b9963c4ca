#include "GameLogic/GameMode/GameModel_ChessCell_Item.h"

GameModel_ChessCell_Item::~GameModel_ChessCell_Item() = default;

bool GameModel_ChessCell_Item::isPinnedType(uint8_t type) {
    // Bits 9, 10 and 15.
    return type <= 15 && ((0x8600u >> type) & 1u) != 0;
}

bool GameModel_ChessCell_Item::isSpecialJewel() const {
    return isJewelType() && (m_nSpecial != 0 || m_nType == TYPE_COLOR_PIECE);
}

bool GameModel_ChessCell_Item::canTouchOn(GameModel_PropInfo* /*prop*/) const { return !isPinnedType(m_nType); }

bool GameModel_ChessCell_Item::canSwap() const { return !isEmpty() && !isPinnedType(m_nType); }

bool GameModel_ChessCell_Item::canHitByArround() const {
    return !isJewelType() && m_nType != TYPE_COLLECTABLE && m_nType != TYPE_OBSTACLE_FIXED;
}

bool GameModel_ChessCell_Item::canHitBySuperRemove() const {
    return m_nType == TYPE_OBSTACLE_TWO_HITS || m_nType == TYPE_SPREADER;
}

bool GameModel_ChessCell_Item::doHitMe() {
    if (m_bHitThisRound) {
        return false;
    }
    m_bHitThisRound = true;
    switch (m_nType) {
    case TYPE_COUNTDOWN:
    case 23:
    case 24:
        m_nMaxHits = 0;
        return true;
    case TYPE_OBSTACLE_THREE_HITS:
    case TYPE_OBSTACLE_FIXED:
        m_nMaxHits = 2;
        break;
    case TYPE_OBSTACLE_TWO_HITS:
        m_nMaxHits = 1;
        break;
    default:
        m_nMaxHits = 0;
        break;
    }
    m_nSpecial = static_cast<uint8_t>(m_nSpecial + 1);
    return m_nSpecial > m_nMaxHits;
}

bool GameModel_ChessCell_Item::isSame(const GameModel_ChessCell_Item* other) const {
    return other != nullptr && other != this && other->m_nType == m_nType && m_nType >= TYPE_COLOR_FIRST &&
           m_nType <= TYPE_COLOR_LAST;
}

void GameModel_ChessCell_Item::addCount(int n) {
    const int sum = m_nCount + n;
    m_nCount = static_cast<uint8_t>(sum < 0 ? 0 : sum);
}
