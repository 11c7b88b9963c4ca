#pragma once
// One square of the board: terrain, ground tile, piece, the drop pass's
// taken flag, sky layer and the score parts of the current removal, stacked
// bottom to top. A cell is a plain value and is copied whole.

#include <cstdint>

#include "GameLogic/GameMode/GameModel_ChessCell_Ground.h"
#include "GameLogic/GameMode/GameModel_ChessCell_Item.h"
#include "GameLogic/GameMode/GameModel_ChessCell_Score.h"
#include "GameLogic/GameMode/GameModel_ChessCell_Sky.h"
#include "GameLogic/GameMode/GameModel_ChessCell_Terrain.h"

class GameModel_PropInfo;

class GameModel_ChessCell {
public:
    GameModel_ChessCell() = default;
    virtual ~GameModel_ChessCell();
    GameModel_ChessCell(const GameModel_ChessCell&) = default;
    GameModel_ChessCell& operator=(const GameModel_ChessCell&) = default;
    GameModel_ChessCell(GameModel_ChessCell&&) = default;
    GameModel_ChessCell& operator=(GameModel_ChessCell&&) = default;

    // Predicates used by every rule of play.
    bool isEmpty() const { return !m_terrain.canPlace() || m_item.isEmpty(); }
    bool canMove() const {
        if (!m_terrain.canPlace() || m_item.isEmpty()) {
            return false;
        }
        if (m_sky.isLock()) {
            return m_sky.m_nType != SKY_LOCK;
        }
        return !GameModel_ChessCell_Item::isPinnedType(m_item.m_nType);
    }
    bool canSwap() const { return m_terrain.canPlace() && !m_sky.isLock() && m_item.canSwap(); }
    bool isFree() const { return canSwap(); }
    bool canTouchOn(GameModel_PropInfo* prop) const;
    bool canMatchIfSkyLocked() const { return !(m_sky.isLock() && m_sky.m_nType == SKY_COVER); }
    bool canBeSelectedByProp() const;
    bool canDoPieceAutoAction() const;
    bool canHitGroundWhenItemRemoving() const;
    bool canRemove() const { return m_item.m_nType != ITEM_COLLECTABLE; }
    bool isSame(const GameModel_ChessCell* other) const {
        return other != nullptr && other != this && other->m_terrain.canPlace() && other->m_item.isSame(&m_item);
    }
    bool canExchangeForReset() const;
    bool canSwap_layout(const GameModel_ChessCell* other) const;
    bool isRetainStatus() const { return m_item.m_nRemoveStatus == 0; }
    bool isRemoveStatus() const { return m_item.m_nRemoveStatus != 0; }
    bool isCollection() const { return false; }

    bool doHitArround() { return m_item.doHitMe(); }
    // Adds to the piece count of a piece that can move.
    void addCount(int n);
    void doRetain() { m_item.m_nRemoveStatus = 0; }
    void onRemoveDidStart(int code) { m_item.m_nRemoveStatus = code; }
    // The sky goes first; without one the ground is hit, then the piece.
    void onRemoveDidFinish();
    // Exchanges the two pieces whole.
    void item_swap(GameModel_ChessCell* other);
    // Copies this piece over the target's and empties this one (only its
    // type is cleared).
    void item_moveto(GameModel_ChessCell* target);

    // Reshuffle roles. Reshuffle: true for a movable plain jewel not fixed
    // by the level. Initial fill: true when a random placeholder took the
    // dealt piece.
    bool layout_begin_reset();
    bool layout_begin_init(uint8_t type, uint8_t special);
    void layout_begin_end() { m_item.m_nLayout = LAYOUT_SHUFFLED; }

    // scaled = jewel part x multiplier, flat = flat part; returns the sum.
    int getRemoveScore(int& scaled, int& flat) const;
    // Adds the score of removing this cell. fusionKind: the special kind a
    // run makes there (0 none); goalRelation: a GameModel_GoalRelation.
    void addPieceScore(int fusionKind, bool doubleA, bool doubleB, int goalRelation);

    GameModel_ChessCell_Terrain m_terrain;
    GameModel_ChessCell_Ground m_ground;
    GameModel_ChessCell_Item m_item;
    // The cell took a piece in the current drop pass; cleared per pass.
    bool m_bDropMoved = false;
    GameModel_ChessCell_Sky m_sky;
    GameModel_ChessCell_Score m_score;
};
