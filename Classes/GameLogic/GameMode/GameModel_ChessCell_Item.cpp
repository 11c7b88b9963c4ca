#include "GameLogic/GameMode/GameModel_ChessCell_Item.h"

namespace {

// One bit per pinned type; every pinned type is below 16.
constexpr unsigned s_nPinnedTypes = (1u << ITEM_SPREADER) | (1u << ITEM_BLOCK_THREE_HITS) | (1u << ITEM_COVER_THROWER);

}  // namespace

GameModel_ChessCell_Item::~GameModel_ChessCell_Item() = default;

bool GameModel_ChessCell_Item::isPinnedType(uint8_t type) {
    return type <= ITEM_COVER_THROWER && ((s_nPinnedTypes >> type) & 1u) != 0;
}

bool GameModel_ChessCell_Item::isSpecialJewel() const {
    return isJewelType() && (m_nSpecial != SPECIAL_PLAIN || m_nType == ITEM_COLOUR_PIECE);
}

bool GameModel_ChessCell_Item::canTouchOn(GameModel_PropInfo* /*prop*/) const { return !isPinnedType(m_nType); }

bool GameModel_ChessCell_Item::canSwap() const { return !isEmpty() && !isPinnedType(m_nType); }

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
    m_nSpecial = static_cast<uint8_t>(m_nSpecial + 1);
    return m_nSpecial > m_nMaxHits;
}

bool GameModel_ChessCell_Item::isSame(const GameModel_ChessCell_Item* other) const {
    return other != nullptr && other != this && other->m_nType == m_nType && m_nType >= ITEM_COLOUR_FIRST &&
           m_nType <= ITEM_COLOUR_LAST;
}

void GameModel_ChessCell_Item::addCount(int n) {
    const int sum = m_nCount + n;
    m_nCount = static_cast<uint8_t>(sum < 0 ? 0 : sum);
}
