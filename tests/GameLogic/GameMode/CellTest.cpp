// Cells and their layers: the predicates every rule of play goes through,
// hits, layer levels, reshuffle roles and the removal score.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_ChessCell.h"
#include "GameLogic/GameMode/GameModel_TypeCount.h"

namespace {

// What a piece answers on a playable cell without a sky layer.
struct ItemRow {
    uint8_t type;
    bool jewel;
    bool movable;  // canMove, canSwap and canTouchOn without a sky
    bool selectable;
};

// The rows are picked so that the three flags come apart. Type 12 moves but cannot be selected,
// types 9, 10 and 15 can be selected but do not move, and type 8 does both without being a jewel.
const ItemRow s_items[] = {
    {0, false, false, false},  // empty: no piece to move or select
    {1, true, true, true},    {6, true, true, true},    {7, true, true, true},    {8, false, true, true},
    {9, false, false, true},  {10, false, false, true}, {12, false, true, false}, {14, false, true, true},
    {15, false, false, true}, {23, false, true, true},  {40, false, true, true},
};

// The sky states that matter to the predicates. Cover11 and Lock13 both hold the cell but differ
// on moving and matching, while SpentCover still has a type and must behave like None.
enum class Sky { None, Cover11, Lock13, SpentCover };

struct Expect {
    bool isEmpty;
    bool canMove;
    bool canSwap;
    bool canTouchOn;
    bool canMatchIfSkyLocked;
    bool canBeSelectedByProp;
    bool canDoPieceAutoAction;
};

// The rules, per layer: terrain decides first, then a locked sky, then the
// piece itself.
Expect expected(const ItemRow& item, Sky sky, uint8_t terrain) {
    // Terrain 0 is the playable kind; 1 and 2 both switch off moving, swapping, touching and
    // automatic actions.
    const bool playable = terrain == 0;
    const bool skyLocked = sky == Sky::Cover11 || sky == Sky::Lock13;
    const bool hasPiece = item.type != 0;
    Expect e{};
    // A cell off the playable terrain counts as empty even when its item has a type.
    e.isEmpty = !playable || !hasPiece;
    // Under a cover the sky decides and the piece's own flag is not asked; under a lock nothing
    // moves. Type 9 stays put on a bare cell, yet canMove is true for it under Cover11.
    e.canMove = playable && hasPiece && (skyLocked ? sky == Sky::Cover11 : item.movable);
    // Swapping is stricter than moving: a covered jewel can move but not be swapped.
    e.canSwap = playable && !skyLocked && hasPiece && item.movable;
    // An empty item is touchable.
    e.canTouchOn = playable && !skyLocked && (item.type == 0 || item.movable);
    // Depends on the sky alone. An empty cell or a hole without a cover answers true as well.
    e.canMatchIfSkyLocked = sky != Sky::Cover11;
    // A holding sky makes the cell selectable for whatever piece lies under it, so type 12 is
    // refused bare but accepted under Lock13. Terrain plays no part.
    e.canBeSelectedByProp = hasPiece && (skyLocked || item.selectable);
    e.canDoPieceAutoAction = playable && hasPiece && item.jewel && !skyLocked;
    return e;
}

// Everything not set here keeps its default. A sky type alone is enough to lock the cell, because
// a layer at level 0 with maximum 0 still holds.
GameModel_ChessCell makeCell(uint8_t type, Sky sky, uint8_t terrain) {
    GameModel_ChessCell cell;
    cell.m_terrain.m_nKind = terrain;
    cell.m_item.m_nType = type;
    switch (sky) {
    case Sky::None:
        break;
    case Sky::Cover11:
        cell.m_sky.m_nType = SKY_COVER;
        break;
    case Sky::Lock13:
        cell.m_sky.m_nType = SKY_LOCK;
        break;
    case Sky::SpentCover:
        cell.m_sky.m_nType = SKY_COVER;
        cell.m_sky.m_nLevel = 1;  // past its maximum 0: no longer holds
        break;
    }
    return cell;
}

TEST(ChessCell, PredicateMatrixOverItemsSkiesAndTerrains) {
    for (const ItemRow& item : s_items) {
        // 12 item rows, 4 skies and 3 terrains give 144 cells, each compared with the rules
        // written out in expected().
        for (const Sky sky : {Sky::None, Sky::Cover11, Sky::Lock13, Sky::SpentCover}) {
            for (const uint8_t terrain : {0, 1, 2}) {
                const GameModel_ChessCell cell = makeCell(item.type, sky, terrain);
                const Expect e = expected(item, sky, terrain);
                SCOPED_TRACE("type " + std::to_string(item.type) + " sky " + std::to_string(static_cast<int>(sky)) +
                             " terrain " + std::to_string(terrain));
                EXPECT_EQ(cell.isEmpty(), e.isEmpty);
                EXPECT_EQ(cell.canMove(), e.canMove);
                EXPECT_EQ(cell.canSwap(), e.canSwap);
                // isFree is held to the same answer as canSwap in every combination.
                EXPECT_EQ(cell.isFree(), e.canSwap);
                EXPECT_EQ(cell.canTouchOn(nullptr), e.canTouchOn);
                EXPECT_EQ(cell.canMatchIfSkyLocked(), e.canMatchIfSkyLocked);
                EXPECT_EQ(cell.canBeSelectedByProp(), e.canBeSelectedByProp);
                EXPECT_EQ(cell.canDoPieceAutoAction(), e.canDoPieceAutoAction);
                // Type 12 is the one item here that refuses removal, whatever the sky or terrain.
                EXPECT_EQ(cell.canRemove(), item.type != 12);
            }
        }
    }
}

TEST(ChessCell, SameColourNeedsPlainColoursOnPlayableTerrain) {
    struct Case {
        uint8_t a;
        uint8_t b;
        uint8_t terrainB;
        bool same;
    };
    // Equal types are not enough: 7 with 7, 8 with 8 and two empty cells do not match, and neither
    // do equal colours when one lies off the playable terrain.
    const Case cases[] = {
        {3, 3, 0, true}, {3, 4, 0, false}, {7, 7, 0, false}, {8, 8, 0, false}, {0, 0, 0, false}, {3, 3, 1, false},
    };
    for (const Case& c : cases) {
        GameModel_ChessCell a = makeCell(c.a, Sky::None, 0);
        GameModel_ChessCell b = makeCell(c.b, Sky::None, c.terrainB);
        EXPECT_EQ(a.isSame(&b), c.same) << int(c.a) << " vs " << int(c.b) << " terrain " << int(c.terrainB);
    }
    GameModel_ChessCell self = makeCell(2, Sky::None, 0);
    // A cell does not match itself, so a search that compares a cell with its own position finds
    // no partner there.
    EXPECT_FALSE(self.isSame(&self));
    EXPECT_FALSE(self.isSame(nullptr));
}

TEST(ChessCell, HitsToDestroyEachItemType) {
    struct Case {
        uint8_t type;
        int hits;
    };
    const Case cases[] = {{1, 1},  {7, 1},  {8, 2},  {9, 1},  {10, 3}, {12, 1},
                          {14, 1}, {15, 3}, {23, 1}, {24, 1}, {40, 1}};
    for (const Case& c : cases) {
        GameModel_ChessCell_Item item;
        item.m_nType = c.type;
        int hits = 0;
        bool destroyed = false;
        // The cap of 10 ends the loop for an item that is not destroyed, so the test fails on the
        // count instead of hanging.
        while (!destroyed && hits < 10) {
            // An item takes one hit per round. Without this reset, type 8 would ignore its second
            // hit and run into the cap.
            item.m_bHitThisRound = false;  // a new round
            destroyed = item.doHitMe();
            ++hits;
        }
        EXPECT_EQ(hits, c.hits) << "type " << int(c.type);
    }
}

TEST(ChessCell, OneHitPerRound) {
    GameModel_ChessCell_Item item;
    item.m_nType = ITEM_BLOCK_TWO_HITS;
    EXPECT_FALSE(item.doHitMe());
    // Direct and neighbouring hits share the round flag, so this second hit is ignored and the hit
    // count in m_nSpecial stays at 1.
    EXPECT_FALSE(item.doHitArround());
    EXPECT_EQ(item.m_nSpecial, 1);
    item.m_bHitThisRound = false;
    EXPECT_TRUE(item.doHitMe());

    // A count-down piece is destroyed at once and keeps its counter.
    GameModel_ChessCell_Item countdown;
    countdown.m_nType = ITEM_COUNTDOWN;
    countdown.m_nSpecial = 5;
    EXPECT_TRUE(countdown.doHitMe());
    EXPECT_EQ(countdown.m_nSpecial, 5);
}

TEST(ChessCell, LayerLevels) {
    struct Case {
        uint8_t level;
        uint8_t max;
        int unlocks;
    };
    // A layer holds while its level is not above its maximum, so it takes maximum - level + 1
    // unlocks: 0 of 1 needs two, 1 of 1 needs one, 0 of 0 needs one.
    for (const Case& c : {Case{0, 1, 2}, Case{1, 1, 1}, Case{0, 0, 1}}) {
        GameModel_TypeCount layer;
        layer.m_nType = GROUND_TILE;
        layer.m_nLevel = c.level;
        layer.m_nMax = c.max;
        int unlocks = 0;
        while (layer.isLock() && unlocks < 5) {
            layer.unlock();
            ++unlocks;
        }
        EXPECT_EQ(unlocks, c.unlocks);
        // A spent layer reports type 0 through getType.
        EXPECT_EQ(layer.getType(), 0);
    }
    GameModel_TypeCount layer;
    // Locking a layer without a type does nothing: the level stays 0 and there is still nothing to
    // unlock.
    layer.lock();
    EXPECT_EQ(layer.m_nLevel, 0);
    EXPECT_FALSE(layer.isLock());
}

TEST(ChessCell, RemoveFinishHitsTopLayerFirst) {
    GameModel_ChessCell cell = makeCell(8, Sky::Cover11, 0);
    cell.m_ground.m_nType = GROUND_TILE;
    // Maximum 1 gives the ground two unlocks, so it is still there after the sky has gone.
    cell.m_ground.m_nMax = 1;
    // The cover takes the whole first hit. Ground and item below it stay untouched until the next
    // call.
    cell.onRemoveDidFinish();
    EXPECT_FALSE(cell.m_sky.isLock());
    EXPECT_TRUE(cell.m_ground.isLock());
    EXPECT_EQ(cell.m_item.m_nSpecial, 0);
    // With the sky gone, one call reaches both lower layers: the ground goes to level 1 and the
    // two-hit block counts its first hit.
    cell.onRemoveDidFinish();
    EXPECT_EQ(cell.m_ground.m_nLevel, 1);
    EXPECT_EQ(cell.m_item.m_nSpecial, 1);
}

TEST(ChessCell, MovingAndSwappingPiecesLeavesLayers) {
    GameModel_ChessCell a = makeCell(3, Sky::Cover11, 0);
    a.m_item.m_nSpecial = SPECIAL_COLUMN;
    a.m_item.m_nGoalIndex = 4;
    GameModel_ChessCell b = makeCell(5, Sky::None, 0);
    // The whole item travels, with its special and goal index, while sky layers belong to the
    // position and stay where they are.
    a.item_swap(&b);
    EXPECT_EQ(a.m_item.m_nType, 5);
    EXPECT_EQ(b.m_item.m_nType, 3);
    EXPECT_EQ(b.m_item.m_nSpecial, SPECIAL_COLUMN);
    EXPECT_EQ(b.m_item.m_nGoalIndex, 4);
    EXPECT_EQ(a.m_sky.m_nType, SKY_COVER);
    EXPECT_EQ(b.m_sky.m_nType, LAYER_NONE);

    // The target receives the full item, but the source only has its type set to empty. Its other
    // fields are stale from then on, so check the type before reading them.
    b.item_moveto(&a);
    EXPECT_EQ(a.m_item.m_nType, 3);
    EXPECT_EQ(a.m_item.m_nGoalIndex, 4);
    EXPECT_EQ(b.m_item.m_nType, ITEM_EMPTY);
    EXPECT_EQ(b.m_item.m_nSpecial, SPECIAL_COLUMN);  // only the type is cleared
    // A null partner is ignored by both calls and the piece stays.
    a.item_swap(nullptr);
    a.item_moveto(nullptr);
    EXPECT_EQ(a.m_item.m_nType, 3);
}

TEST(ChessCell, ReshuffleRoles) {
    struct Case {
        const char* what;
        GameModel_ChessCell cell;
        bool takesPart;
        uint8_t role;
    };
    GameModel_ChessCell special = makeCell(2, Sky::None, 0);
    special.m_item.m_nSpecial = SPECIAL_ROW;
    GameModel_ChessCell fixedByLevel = makeCell(2, Sky::None, 0);
    fixedByLevel.m_item.m_nLayout = LAYOUT_FIXED;
    // Only an uncovered plain jewel takes part in a reshuffle. The role is a separate answer:
    // empty cells and holes return false too, yet they end up as LAYOUT_SHUFFLED rather than
    // LAYOUT_STAYS, and a piece fixed by the level keeps LAYOUT_FIXED.
    const Case cases[] = {
        {"plain jewel", makeCell(2, Sky::None, 0), true, LAYOUT_SHUFFLED},
        {"covered jewel", makeCell(2, Sky::Cover11, 0), false, LAYOUT_STAYS},
        {"colour piece", makeCell(ITEM_COLOUR_PIECE, Sky::None, 0), false, LAYOUT_STAYS},
        {"special", special, false, LAYOUT_STAYS},
        {"obstacle", makeCell(ITEM_BLOCK_TWO_HITS, Sky::None, 0), false, LAYOUT_STAYS},
        {"fixed by level", fixedByLevel, false, LAYOUT_FIXED},
        {"empty", makeCell(ITEM_EMPTY, Sky::None, 0), false, LAYOUT_SHUFFLED},
        {"hole", makeCell(3, Sky::None, TERRAIN_HOLE), false, LAYOUT_SHUFFLED},
    };
    for (const Case& c : cases) {
        // Work on a copy, since the table is const and the call writes the role into the cell.
        GameModel_ChessCell cell = c.cell;
        EXPECT_EQ(cell.layout_begin_reset(), c.takesPart) << c.what;
        EXPECT_EQ(cell.m_item.m_nLayout, c.role) << c.what;
    }

    GameModel_ChessCell placeholder = makeCell(ITEM_RANDOM, Sky::None, 0);
    // A placeholder takes the offered type and special, and is marked as open to shuffling.
    EXPECT_TRUE(placeholder.layout_begin_init(4, 2));
    EXPECT_EQ(placeholder.m_item.m_nType, 4);
    EXPECT_EQ(placeholder.m_item.m_nSpecial, 2);
    EXPECT_EQ(placeholder.m_item.m_nLayout, LAYOUT_SHUFFLED);
    GameModel_ChessCell placed = makeCell(3, Sky::None, 0);
    // A piece that already has a type refuses the offer, keeps its type and becomes fixed.
    EXPECT_FALSE(placed.layout_begin_init(4, 0));
    EXPECT_EQ(placed.m_item.m_nType, 3);
    EXPECT_EQ(placed.m_item.m_nLayout, LAYOUT_FIXED);
    GameModel_ChessCell hole = makeCell(ITEM_RANDOM, Sky::None, TERRAIN_HOLE);
    // A placeholder on a hole is cleared to empty, so no random type is left where nothing can be
    // placed.
    EXPECT_FALSE(hole.layout_begin_init(4, 0));
    EXPECT_EQ(hole.m_item.m_nType, ITEM_EMPTY);
}

TEST(ChessCell, RemovalScore) {
    struct Case {
        const char* what;
        uint8_t type;
        uint8_t special;
        Sky sky;
        bool ground;
        int32_t removeStatus;
        int fusion;
        bool doubleA;
        bool doubleB;
        int goal;
        int jewelPart;
        int flatPart;
    };
    // Each row expects two separate sums, a jewel part and a flat part. The two doublings
    // multiply: 30 becomes 60, then 120. Cover and lock rows differ only in the sky, and give 500
    // and 0. The obstacle on ground scores 50 when it stays and 550 when it is removed for a goal.
    const Case cases[] = {
        {"plain jewel", 1, 0, Sky::None, false, 0, 0, false, false, 0, 30, 0},
        {"plain jewel doubled twice", 1, 0, Sky::None, false, 0, 0, true, true, 0, 120, 0},
        {"colour piece", 7, 0, Sky::None, false, 0, 0, false, false, 0, 600, 0},
        {"area special making a colour piece", 2, 3, Sky::None, false, 0, 5, false, false, 0, 800, 0},
        {"diagonal fusion adds nothing", 2, 4, Sky::None, false, 0, 4, false, false, 0, 200, 0},
        {"cover counted for a goal", 1, 0, Sky::Cover11, true, 0, 0, false, false, 1, 0, 500},
        {"lock adds nothing", 1, 0, Sky::Lock13, true, 0, 0, false, false, 1, 0, 0},
        {"jewel on ground for a goal", 3, 0, Sky::None, true, 0, 0, false, false, 2, 30, 200},
        {"obstacle removed on ground", 8, 0, Sky::None, true, 1, 0, false, false, 1, 0, 550},
        {"obstacle hit but staying", 8, 0, Sky::None, true, 0, 0, false, false, 0, 0, 50},
        {"collectable", 12, 0, Sky::None, true, 1, 0, false, false, 1, 0, 2000},
        {"spent count-down", 14, 0, Sky::None, false, 1, 0, false, false, 1, 0, 0},
        {"fixed obstacle", 15, 0, Sky::None, false, 1, 0, false, false, 0, 0, 500},
    };
    for (const Case& c : cases) {
        GameModel_ChessCell cell = makeCell(c.type, c.sky, 0);
        cell.m_item.m_nSpecial = c.special;
        cell.m_item.m_nRemoveStatus = c.removeStatus;
        if (c.ground) {
            cell.m_ground.m_nType = GROUND_TILE;
            cell.m_ground.m_nMax = 1;
        }
        cell.addPieceScore(c.fusion, c.doubleA, c.doubleB, c.goal);
        EXPECT_EQ(cell.m_score.m_nJewelScore, c.jewelPart) << c.what;
        EXPECT_EQ(cell.m_score.m_nFlatScore, c.flatPart) << c.what;
    }

    GameModel_ChessCell cell = makeCell(1, Sky::None, 0);
    cell.addPieceScore(0, false, false, 0);
    // The multiplier is applied when the score is read, after the piece has been scored: 30 * 3 =
    // 90.
    cell.m_score.m_nMultiplier = 3;
    int scaled = 0;
    int flat = 0;
    EXPECT_EQ(cell.getRemoveScore(scaled, flat), 90);
    EXPECT_EQ(scaled, 90);
    EXPECT_EQ(flat, 0);

    // Off the playable terrain nothing is scored, even with a fusion, both doublings and a goal
    // set.
    for (const uint8_t terrain : {1, 2}) {
        GameModel_ChessCell empty = makeCell(1, Sky::None, terrain);
        empty.addPieceScore(5, true, true, 1);
        EXPECT_EQ(empty.getRemoveScore(scaled, flat), 0);
    }
}

}  // namespace
