/*
 * Decides what a board cell allows, and what a removal does to it and scores, by combining its
 * terrain, ground, item and sky layers. A locked sky comes first: it blocks touches, keeps the
 * item out of a reset and takes the hit for the layers below. Scores gather in m_score through
 * addPieceScore, which reads the layers' current state, and getRemoveScore reads them back. The
 * layout methods mark which items may be shuffled, and the exchange checks rely on those marks.
 */
#include "GameLogic/GameMode/GameModel_ChessCell.h"

namespace {

// Value of a removed jewel before any doubling. A plain ITEM_COLOUR_PIECE is worth 600, other
// plain jewels 30.
int s_jewelValue(const GameModel_ChessCell_Item& item) {
    switch (item.m_nSpecial) {
    case SPECIAL_PLAIN:
        return item.m_nType == ITEM_COLOUR_PIECE ? 600 : 30;
    case SPECIAL_ROW:
    case SPECIAL_COLUMN:
        return 320;
    case SPECIAL_AREA:
        return 500;
    case SPECIAL_DIAGONAL:
        return 200;
    case SPECIAL_COLOUR:
        return 600;
    default:
        return 0;
    }
}

// Kinds without a case, such as SPECIAL_DIAGONAL, add nothing.
int s_fusionValue(int fusionKind) {
    switch (fusionKind) {
    case SPECIAL_ROW:
    case SPECIAL_COLUMN:
        return 160;
    case SPECIAL_AREA:
        return 250;
    case SPECIAL_COLOUR:
        return 300;
    default:
        return 0;
    }
}

// Flat score of a removed non-jewel item: base, and bonus when it counts for
// an item goal.
void s_itemValue(const GameModel_ChessCell_Item& item, int& base, int& bonus) {
    base = 0;
    bonus = 0;
    switch (item.m_nType) {
    case ITEM_BLOCK_TWO_HITS:
    case ITEM_BLOCK_THREE_HITS:
        base = 50;
        bonus = 450;
        break;
    case ITEM_SPREADER:
        base = 50;
        bonus = 150;
        break;
    case ITEM_COLLECTABLE:
        // No base value: a collectable scores only when it counts for a goal.
        bonus = 2000;
        break;
    case ITEM_COUNTDOWN:
        if (item.m_nSpecial > 0) {
            base = 50;
            bonus = 450;
        }
        break;
    case ITEM_COVER_THROWER:
        base = 500;
        bonus = 1500;
        break;
    default:
        break;
    }
}

}  // namespace

GameModel_ChessCell::~GameModel_ChessCell() = default;

bool GameModel_ChessCell::canTouchOn(GameModel_PropInfo* prop) const {
    return m_terrain.canPlace() && !m_sky.isLock() && m_item.canTouchOn(prop);
}

bool GameModel_ChessCell::canBeSelectedByProp() const {
    // A collectable can be selected only while a locked sky lies over it.
    return m_item.m_nType != ITEM_EMPTY && (m_sky.isLock() || m_item.m_nType != ITEM_COLLECTABLE);
}

bool GameModel_ChessCell::canDoPieceAutoAction() const { return !isEmpty() && m_item.isJewelType() && !m_sky.isLock(); }

bool GameModel_ChessCell::canHitGroundWhenItemRemoving() const { return m_item.m_nType != ITEM_COLLECTABLE; }

bool GameModel_ChessCell::canExchangeForReset() const {
    return !isEmpty() && m_item.m_nLayout == LAYOUT_SHUFFLED && m_item.canSwap();
}

bool GameModel_ChessCell::canSwap_layout(const GameModel_ChessCell* other) const {
    if (isEmpty() || other == nullptr || other->isEmpty() || isSame(other)) {
        return false;
    }
    return m_item.m_nLayout == LAYOUT_SHUFFLED && other->m_item.m_nLayout == LAYOUT_SHUFFLED;
}

void GameModel_ChessCell::addCount(int n) {
    if (canMove()) {
        m_item.addCount(n);
    }
}

void GameModel_ChessCell::onRemoveDidFinish() {
    // A locked sky absorbs the whole hit, so the return leaves ground and item untouched. Without
    // it, one removal hits both ground and item.
    if (m_sky.isLock()) {
        m_sky.unlock();
        return;
    }
    if (m_ground.isLock()) {
        m_ground.unlock();
    }
    if (!m_item.isEmpty()) {
        m_item.doHitMe();
    }
}

// Only the items trade places; terrain, ground, sky and score stay with their cells.
void GameModel_ChessCell::item_swap(GameModel_ChessCell* other) {
    if (other == nullptr) {
        return;
    }
    const GameModel_ChessCell_Item kept = m_item;
    m_item = other->m_item;
    other->m_item = kept;
}

void GameModel_ChessCell::item_moveto(GameModel_ChessCell* target) {
    if (target == nullptr) {
        return;
    }
    target->m_item = m_item;
    // Only the type is cleared; the source item's other fields keep their old values.
    m_item.m_nType = ITEM_EMPTY;
}

bool GameModel_ChessCell::layout_begin_reset() {
    if (m_item.m_nLayout == LAYOUT_FIXED || isEmpty()) {
        return false;
    }
    // Set before the checks, so an item that fails them is left out of the shuffle.
    m_item.m_nLayout = LAYOUT_STAYS;
    if (m_sky.isLock() || !m_item.canSwap() || !m_item.isJewelType() || m_item.isSpecialJewel()) {
        return false;
    }
    m_item.m_nLayout = LAYOUT_SHUFFLED;
    return true;
}

bool GameModel_ChessCell::layout_begin_init(uint8_t type, uint8_t special) {
    // Fixed unless a random placeholder receives a real type below; only then does the item join
    // the shuffle.
    m_item.m_nLayout = LAYOUT_FIXED;
    if (!m_terrain.canPlace()) {
        m_item.m_nType = ITEM_EMPTY;
        return false;
    }
    if (m_item.m_nType == ITEM_RANDOM && type != ITEM_EMPTY) {
        m_item.m_nType = type;
        m_item.m_nSpecial = special;
        m_item.m_nLayout = LAYOUT_SHUFFLED;
        return true;
    }
    return false;
}

int GameModel_ChessCell::getRemoveScore(int& scaled, int& flat) const {
    // Only the jewel part is multiplied: jewel score 60, multiplier 2 and flat score 50 give 120 +
    // 50 = 170. Negative parts count as zero.
    scaled = m_score.m_nJewelScore > 0 ? m_score.m_nJewelScore * m_score.m_nMultiplier : 0;
    flat = m_score.m_nFlatScore > 0 ? m_score.m_nFlatScore : 0;
    return scaled + flat;
}

void GameModel_ChessCell::addPieceScore(int fusionKind, bool doubleA, bool doubleB, int goalRelation) {
    if (isEmpty()) {
        return;
    }
    // Added before the sky check, so a fusion scores even when a locked sky shields the item.
    if (fusionKind >= SPECIAL_ROW) {
        m_score.addScore(s_fusionValue(fusionKind), true);
    }
    if (m_sky.isLock()) {
        if (m_sky.m_nType == SKY_COVER) {
            // A cover gives 100, or 500 when it counts for a piece goal. The return below keeps
            // the shielded item and ground from scoring.
            m_score.addScore(100 + (goalRelation == GOAL_RELATION_PIECE ? 400 : 0), false);
        }
        return;
    }
    bool scoreGround = true;
    if (m_item.isJewelType()) {
        int value = s_jewelValue(m_item);
        // The two doublings multiply: a row jewel's 320 becomes 1280 when both apply.
        if (doubleA) {
            value *= 2;
        }
        if (doubleB) {
            value *= 2;
        }
        m_score.addScore(value, true);
    } else {
        int base = 0;
        int bonus = 0;
        s_itemValue(m_item, base, bonus);
        m_score.addScore(base + (goalRelation == GOAL_RELATION_PIECE ? bonus : 0), false);
        // Ground under a non-jewel scores only if the item's remove status is above zero; under a
        // jewel this condition does not apply.
        scoreGround = m_item.m_nRemoveStatus > 0;
    }
    // A locked tile gives 50, or 200 when it counts for a ground goal.
    if (scoreGround && m_ground.isLock() && m_item.m_nType != ITEM_COLLECTABLE && m_ground.m_nType == GROUND_TILE) {
        m_score.addScore(50 + (goalRelation == GOAL_RELATION_GROUND ? 150 : 0), false);
    }
}
