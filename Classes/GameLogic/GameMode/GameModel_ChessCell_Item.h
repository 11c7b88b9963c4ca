#pragma once
// The piece of a cell. A piece that moves carries every field with it.
// Its item type and special kind are the codes of GameModel_Codes.h.

#include <cstdint>

#include "GameLogic/GameMode/GameModel_Codes.h"

class GameModel_PropInfo;

class GameModel_ChessCell_Item {
public:
    GameModel_ChessCell_Item() = default;
    virtual ~GameModel_ChessCell_Item();
    GameModel_ChessCell_Item(const GameModel_ChessCell_Item&) = default;
    GameModel_ChessCell_Item& operator=(const GameModel_ChessCell_Item&) = default;
    GameModel_ChessCell_Item(GameModel_ChessCell_Item&&) = default;
    GameModel_ChessCell_Item& operator=(GameModel_ChessCell_Item&&) = default;

    // ITEM_SPREADER, ITEM_BLOCK_THREE_HITS and ITEM_COVER_THROWER can be
    // neither swapped, touched nor moved.
    static bool isPinnedType(uint8_t type) {
        // One bit per pinned type; every pinned type is below 16.
        constexpr unsigned pinned = (1u << ITEM_SPREADER) | (1u << ITEM_BLOCK_THREE_HITS) | (1u << ITEM_COVER_THROWER);
        return type <= ITEM_COVER_THROWER && ((pinned >> type) & 1u) != 0;
    }

    bool isEmpty() const { return m_nType == ITEM_EMPTY; }
    bool isJewelType() const { return m_nType >= ITEM_COLOUR_FIRST && m_nType <= ITEM_COLOUR_PIECE; }
    bool isSpecialJewel() const {
        return isJewelType() && (m_nSpecial != SPECIAL_PLAIN || m_nType == ITEM_COLOUR_PIECE);
    }
    bool canTouchOn(GameModel_PropInfo* prop) const;
    bool canSwap() const { return !isEmpty() && !isPinnedType(m_nType); }
    bool canHitByArround() const;
    bool canHitBySuperRemove() const;
    // One hit; true when the item is destroyed. An item takes at most one
    // hit per round (m_bHitThisRound).
    bool doHitMe();
    bool doHitArround() { return doHitMe(); }
    // Same plain colour (ITEM_COLOUR_FIRST to ITEM_COLOUR_LAST) as another
    // item.
    bool isSame(const GameModel_ChessCell_Item* other) const {
        return other != nullptr && other != this && other->m_nType == m_nType && m_nType >= ITEM_COLOUR_FIRST &&
               m_nType <= ITEM_COLOUR_LAST;
    }

    uint8_t getCount() const { return m_nCount; }
    void setCount(uint8_t n) { m_nCount = n; }
    // Adds n; a sum below 0 gives 0.
    void addCount(int n);

    // The match grid reads m_nType to m_nMaxHits as one four-byte load:
    // keep them side by side, in this order.
    uint8_t m_nType = ITEM_EMPTY;
    uint8_t m_nCount = 0;
    // Special kind of a jewel; hit counter of other items; counter of a
    // count-down piece.
    uint8_t m_nSpecial = SPECIAL_PLAIN;
    uint8_t m_nMaxHits = 0;
    bool m_bHitThisRound = false;
    // 1-based index of the item goal the piece counts for, 0 none.
    uint8_t m_nGoalIndex = 0;
    // 0 the piece stays; otherwise the removal delay code + 1.
    int32_t m_nRemoveStatus = 0;
    // Drop-pass state (GameModel_MoveMode).
    uint8_t m_nMoveMode = MOVE_BLOCKED;
    // Reshuffle role (GameModel_LayoutRole).
    uint8_t m_nLayout = LAYOUT_SHUFFLED;
    // Within a removal step (GameModel_DeleteMode).
    uint8_t m_nDeleteMode = DELETE_NORMAL;
    // Colour a colour piece picked when it went off.
    uint8_t m_nColorTarget = 0;
};
