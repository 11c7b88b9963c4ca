#pragma once
// The piece of a cell. A piece that moves carries every field with it.
//
// Item types: 0 empty, 1-6 the six colours, 7 the colour piece, 8, 9, 10,
// 12, 14, 15, 23, 24 obstacles and other pieces, 255 the random placeholder
// of a level that the initial fill replaces. Special kinds of a jewel:
// 0 plain, 1 row, 2 column, 3 area, 4 diagonal, 5 colour.

#include <cstdint>

class GameModel_PropInfo;

class GameModel_ChessCell_Item {
public:
    enum : uint8_t {
        TYPE_EMPTY = 0,
        TYPE_COLOR_FIRST = 1,
        TYPE_COLOR_LAST = 6,
        TYPE_COLOR_PIECE = 7,
        TYPE_OBSTACLE_TWO_HITS = 8,
        TYPE_SPREADER = 9,
        TYPE_OBSTACLE_THREE_HITS = 10,
        TYPE_COLLECTABLE = 12,
        TYPE_COUNTDOWN = 14,
        TYPE_OBSTACLE_FIXED = 15,
        TYPE_RANDOM = 255,
    };

    GameModel_ChessCell_Item() = default;
    virtual ~GameModel_ChessCell_Item();
    GameModel_ChessCell_Item(const GameModel_ChessCell_Item&) = default;
    GameModel_ChessCell_Item& operator=(const GameModel_ChessCell_Item&) = default;
    GameModel_ChessCell_Item(GameModel_ChessCell_Item&&) = default;
    GameModel_ChessCell_Item& operator=(GameModel_ChessCell_Item&&) = default;

    // Types 9, 10 and 15 can be neither swapped, touched nor moved.
    static bool isPinnedType(uint8_t type);

    bool isEmpty() const { return m_nType == TYPE_EMPTY; }
    bool isJewelType() const { return m_nType >= TYPE_COLOR_FIRST && m_nType <= TYPE_COLOR_PIECE; }
    bool isSpecialJewel() const;
    bool canTouchOn(GameModel_PropInfo* prop) const;
    bool canSwap() const;
    bool canHitByArround() const;
    bool canHitBySuperRemove() const;
    // One hit; true when the item is destroyed. An item takes at most one
    // hit per round (m_bHitThisRound).
    bool doHitMe();
    bool doHitArround() { return doHitMe(); }
    // Same plain colour 1-6 as another item.
    bool isSame(const GameModel_ChessCell_Item* other) const;

    uint8_t getCount() const { return m_nCount; }
    void setCount(uint8_t n) { m_nCount = n; }
    // Adds n; a sum below 0 gives 0.
    void addCount(int n);

    uint8_t m_nType = TYPE_EMPTY;
    uint8_t m_nCount = 0;
    // Special kind of a jewel; hit counter of other items; counter of a
    // count-down piece.
    uint8_t m_nSpecial = 0;
    uint8_t m_nMaxHits = 0;
    bool m_bHitThisRound = false;
    // 1-based index of the item goal the piece counts for, 0 none.
    uint8_t m_nGoalIndex = 0;
    // 0 the piece stays; otherwise the removal delay code + 1.
    int32_t m_nRemoveStatus = 0;
    // Drop-pass state: 0 blocked, 1 movable, 2 empty and waiting, 3 filled
    // in this pass, 4 source.
    uint8_t m_nMoveMode = 0;
    // Reshuffle role: 0 takes part, 1 fixed by the level, 2 stays in place.
    uint8_t m_nLayout = 0;
    // 0 normal, 1 kept (pivot of a run that becomes a special), 2 removed
    // on its own.
    uint8_t m_nDeleteMode = 0;
    // Colour a colour piece picked when it went off.
    uint8_t m_nColorTarget = 0;
};
