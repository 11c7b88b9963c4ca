// Level rows: column splitting, the eleven column parsers and the loader over
// real SQLite files (the row check has its own test).

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "LevelDbSupport.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "support/TestSupport.h"

namespace {

using Ints = std::vector<int>;
using Bytes = std::vector<uint8_t>;

// The cast keeps the low byte, which lets the expected lists be written as plain int literals
// without narrowing errors.
Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

// A board of side x side fresh cells.
void freshBoard(GameModel_Chessboard& board, int side) { ASSERT_TRUE(board.init(side, side)); }

// A comma ends a value, so the trailing comma in "1,2," adds nothing, while the gap in "1,,2" and
// the lone comma each give a 0. A sign is accepted, but a letter or a space anywhere in a value
// makes the whole value 0. 4294967295 wraps to -1 in 32 bits.
TEST(LevelRows, ColumnTextsSplitIntoIntegers) {
    const struct {
        const char* text;
        Ints values;
    } cases[] = {
        {"", {}},     {"1,2,", {1, 2}},     {"1,,2", {1, 0, 2}}, {",", {0}}, {"+3,-4,x5, 6,7 ", {3, -4, 0, 0, 0}},
        {"-1", {-1}}, {"4294967295", {-1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameModel_Chessboard::splitLevelColumn(c.text), c.values) << '"' << c.text << '"';
    }
}

// The values after the first are side, moves and three star scores; a seventh is ignored. The
// fourth star score is the end of the bar, expected at the third plus half the first, rounded
// down: 3000 + 500 = 3500, also for 1001, and 20 - 2 = 18 for a first score of -3. It stops at
// INT_MAX instead of overflowing. Moves are stored in 16 bits, so 65537 becomes 1. With fewer than
// six values nothing is taken from the column: the board is 9 x 9 with no moves and no stars.
TEST(LevelRows, DescriptionSetsSizeMovesAndStars) {
    const struct {
        Ints values;
        int side;
        int moves;
        int stars[4];
        int percents[4];
    } cases[] = {
        {{0, 7, 25, 1000, 2000, 3000}, 7, 25, {1000, 2000, 3000, 3500}, {20, 70, 90, 100}},
        {{0, 7, 25, 1001, 2000, 3000}, 7, 25, {1001, 2000, 3000, 3500}, {20, 70, 90, 100}},
        {{0, 7, 25, 1000, 2000, 3000, 99}, 7, 25, {1000, 2000, 3000, 3500}, {20, 70, 90, 100}},
        {{0, 5, 65537, -3, 10, 20}, 5, 1, {-3, 10, 20, 18}, {20, 70, 90, 100}},
        {{0, 9, 30, 2000000000, 2100000000, INT_MAX},
         9,
         30,
         {2000000000, 2100000000, INT_MAX, INT_MAX},
         {20, 70, 90, 100}},
        {{0, 7, 25, 1000, 2000}, 9, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {{}, 9, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        GameModel_Chessboard board;
        // Leftovers of an earlier level; the short descriptions must clear them too, not just skip
        // writing.
        board.m_nStepsUsed = 4;
        board.m_nStepLimit = 77;
        board.m_nStarScores[0] = 5;
        board.m_nStarPercents[0] = 5;
        board.init_description(c.values);
        SCOPED_TRACE(::testing::PrintToString(c.values));
        EXPECT_EQ(board.getCols(), c.side);
        EXPECT_EQ(board.getRows(), c.side);
        EXPECT_EQ(board.m_vCells.size(), static_cast<size_t>(c.side * c.side));
        EXPECT_EQ(board.m_nStepLimit, c.moves);
        EXPECT_EQ(board.m_nStepsUsed, 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(board.m_nStarScores[i], c.stars[i]) << i;
            EXPECT_EQ(board.m_nStarPercents[i], c.percents[i]) << i;
        }
    }
}

TEST(LevelRows, DescriptionRefusesASideTheBoardCannotHold) {
    for (const int side : {0, -5, 17, 999999999, INT_MIN}) {
        GameModel_Chessboard board;
        // A description can only build square boards, so a 3 x 2 board that is still there proves
        // that nothing was resized.
        ASSERT_TRUE(board.init(3, 2));
        eng::LogCapture log;
        board.init_description({0, side, 20, 100, 200, 300});
        EXPECT_EQ(board.getCols(), 3) << side;
        EXPECT_EQ(board.m_vCells.size(), 6u) << side;
        // The refusal covers the whole column: the 20 moves after the bad side are not taken
        // either.
        EXPECT_EQ(board.m_nStepLimit, 0) << side;
        EXPECT_TRUE(log.contains("board side " + std::to_string(side) + " refused")) << side;
    }
}

// A single value is a score goal, and its sign is dropped. INT_MIN gives 2147483648, which fits
// only because the target is unsigned. Any other length is read as groups of type, subtype and
// target. A group is dropped when it is incomplete, when its type is 0 or when its target is 0, so
// the goal can end up as an item goal with no items. Type and subtype keep 8 bits and the target
// 16, which turns 257, 258, 65537 into 1, 2, 1.
TEST(LevelRows, GoalColumnGivesAScoreGoalOrItemGoals) {
    struct Item {
        int type, sub, target;
    };
    const struct {
        Ints values;
        int kind;
        uint32_t target;
        std::vector<Item> items;
    } cases[] = {
        {{-4000}, 0, 4000, {}},
        {{2500}, 0, 2500, {}},
        {{INT_MIN}, 0, 2147483648u, {}},
        {{1, 0, 20, 2, 0}, 1, 0, {{1, 0, 20}}},
        {{0, 0, 20, 3, 0, 0}, 1, 0, {}},
        {{12, 0, 2, 16, 0, 30, 8, 1, 4}, 1, 0, {{12, 0, 2}, {16, 0, 30}, {8, 1, 4}}},
        {{257, 258, 65537}, 1, 0, {{1, 2, 1}}},
        {{}, 1, 0, {}},
        {{5, 7}, 1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.values));
        GameModel_GoalInfo goal;
        // Every field gets a stale value first, because the parser must replace the goal rather
        // than add to it.
        goal.m_nKind = 7;
        goal.m_nTargetScore = 99;
        goal.m_nCurScore = 42;
        goal.m_vItemGoals.resize(3);
        GameModel_Chessboard::init_goalInfo(c.values, goal);
        EXPECT_EQ(goal.m_nKind, c.kind);
        EXPECT_EQ(goal.m_nTargetScore, c.target);
        EXPECT_EQ(goal.m_nCurScore, 0u);
        ASSERT_EQ(goal.m_vItemGoals.size(), c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(goal.m_vItemGoals[i].m_nType, c.items[i].type);
            EXPECT_EQ(goal.m_vItemGoals[i].m_nSubType, c.items[i].sub);
            EXPECT_EQ(goal.m_vItemGoals[i].m_nTarget, c.items[i].target);
            EXPECT_EQ(goal.m_vItemGoals[i].m_nCollected, 0);
        }
    }
}

// Drop rates and keep goals are read in threes, drop rules in pairs. A group is left out when its
// first value is 0 or the group is incomplete; in the groups of three a last value of 0 removes it
// as well. A drop rule may have 0 as its second value, so 7, 0 stays. Values are stored as bytes:
// 300 becomes 44 and -1 becomes 255.
TEST(LevelRows, ListColumnsKeepCompleteGroupsThatCount) {
    GameModel_Chessboard board;
    // Pointers to members let one loop run three different parsers, each against the list it
    // fills, on the same board.
    const struct {
        void (GameModel_Chessboard::*parse)(const std::vector<int>&);
        Bytes GameModel_Chessboard::*list;
        Ints values;
        Bytes expected;
    } cases[] = {
        {&GameModel_Chessboard::init_dropRateInfo,
         &GameModel_Chessboard::m_vDropRates,
         {1, 0, 10, 2, 0, 0, 7, 0, 5},
         bytes({1, 0, 10, 7, 0, 5})},
        {&GameModel_Chessboard::init_dropRateInfo,
         &GameModel_Chessboard::m_vDropRates,
         {0, 0, 10, 3, 1, 300, 4, 0},
         bytes({3, 1, 44})},
        {&GameModel_Chessboard::init_dropRuleInfo, &GameModel_Chessboard::m_vDropRules, {0, 1, 3, 2}, bytes({3, 2})},
        {&GameModel_Chessboard::init_dropRuleInfo,
         &GameModel_Chessboard::m_vDropRules,
         {7, 0, 1, -1, 5},
         bytes({7, 0, 1, 255})},
        {&GameModel_Chessboard::init_keepGoalInfo,
         &GameModel_Chessboard::m_vKeepGoals,
         {12, 0, 0, 12, 0, 2, 0, 0, 4},
         bytes({12, 0, 2})},
        {&GameModel_Chessboard::init_keepGoalInfo, &GameModel_Chessboard::m_vKeepGoals, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.values));
        (board.*c.list) = bytes({9, 9, 9});  // what an earlier level left
        (board.*c.parse)(c.values);
        EXPECT_EQ(board.*c.list, c.expected);
    }
}

TEST(LevelRows, PositionColumnsSkipWhatLiesOffTheBoard) {
    GameModel_Chessboard board;
    freshBoard(board, 9);
    eng::LogCapture log;

    // Entry cells may lie one step outside the 9 x 9 board, so coordinates from -1 to 9 are kept
    // and (10, 9) and (2, -2) are skipped. The last 5 has no partner. The -1 is stored as byte
    // 255, yet looking up (-1, 4) must still find it.
    board.init_SweetieDropInfo({3, 9, 4, 9, -1, 4, 10, 9, 2, -2, 5});
    EXPECT_EQ(board.m_vSweetieDropCells, bytes({3, 9, 4, 9, 255, 4}));
    EXPECT_TRUE(board.isDropSpecialPiece(3, 9));
    EXPECT_TRUE(board.isDropSpecialPiece(-1, 4));
    EXPECT_FALSE(board.isDropSpecialPiece(3, 8));
    EXPECT_FALSE(board.isDropSpecialPiece(10, 9));
    EXPECT_TRUE(log.contains("sDrop (10, 9) is more than one step off the board"));
    EXPECT_TRUE(log.contains("sDrop (2, -2)"));

    // Targets, unlike entries, must lie on the board itself, so 9 is already too far here.
    board.init_SweetieTargetInfo({0, 0, 8, 8, 9, 0, 3});
    EXPECT_EQ(board.m_vSweetieTargetCells, bytes({0, 0, 8, 8}));
    EXPECT_TRUE(log.contains("sTarget (9, 0) is off the board"));

    // Cleared so that the line count below covers the stealth column alone.
    log.clear();
    // Groups of five: type, x, y, width and height. The second starts at x 7 and is 3 wide, which
    // ends at 10 on a board of 9 and is skipped. The third has width 0 and is skipped too. The
    // fourth just fits into the corner cell. The incomplete group at the end is dropped without a
    // log line, which is why only two are expected.
    board.init_stealthInfo({18, 1, 2, 3, 2, 18, 7, 7, 3, 1, 18, 0, 0, 0, 1, 18, 8, 8, 1, 1, 18, 4});
    ASSERT_EQ(board.m_vUnderGround.size(), 2u);
    const GameModel_UnderGroundInfo& first = board.m_vUnderGround[0];
    EXPECT_EQ(first.m_nType, ITEM_HIDDEN_TARGET);
    EXPECT_EQ(first.m_nX, 1);
    EXPECT_EQ(first.m_nY, 2);
    EXPECT_EQ(first.m_nWidth, 3);
    EXPECT_EQ(first.m_nHeight, 2);
    EXPECT_EQ(first.m_nLayer, 2);
    EXPECT_EQ(first.m_nDelay, 0);
    EXPECT_EQ(board.m_vUnderGround[1].m_nX, 8);
    EXPECT_EQ(log.lineCount(), 2);  // the rectangle past the edge and the empty one
    EXPECT_TRUE(log.contains("stealth target at (7, 7) size 3 x 1 is not inside the board"));

    // A column with no complete group still empties the list that the call before it filled.
    board.init_stealthInfo({18, 1, 2, 3});
    EXPECT_TRUE(board.m_vUnderGround.empty());
}

TEST(LevelRows, SweetieDropBeyondTheLeftOrBottomEdgeLetsKeepGoalPiecesIn) {
    // Pieces rise (every cell is fed from below) or move right (fed from
    // the left), so new pieces enter from row -1 or column -1; the level
    // names one such entry, which is kept as byte 255.
    const struct {
        const char* what;
        int dirDigit;
        Ints sDrop;
        const char* after;
    } cases[] = {
        {"below the board", 7, {1, -1}, "1 12 1\n1 12 1\n1 12 1\n"},
        {"left of the board", 4, {-1, 2}, "12 12 12\n1 1 1\n1 1 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fixed seed keeps any random choice during the drop the same on each run.
        Vesk_Helper::rndSeed(5);
        GameModel_Chessboard board;
        freshBoard(board, 3);
        Ints dir;
        // All nine cells get the same single source, so pieces move through the whole board in one
        // direction.
        for (int cell = 0; cell < 9; ++cell) {
            dir.insert(dir.end(), {c.dirDigit, 0, 0});
        }
        board.init_dirInfo(dir);
        board.init_SweetieDropInfo(c.sDrop);
        // Three pieces of type 12 are to be kept on the board, and three cells lie on the line
        // behind the named entry, so that line fills with them completely.
        board.init_keepGoalInfo({12, 0, 3});
        // With type 1 as the only drop rate, the other six cells can only become 1, which makes
        // the rendered board predictable.
        board.init_dropRateInfo({1, 0, 10});
        board.m_goalInfo.m_nTargetScore = 100000;  // not won
        ASSERT_TRUE(board.piece_autoDrop());
        // The board starts empty, so each piece has to come from row -1 or column -1. This also
        // shows that an entry stored as 255 is used as -1 again and not as a far position.
        for (const GameModel_ChessItemDropInfo& drop : board.m_vDropInfos) {
            EXPECT_TRUE(drop.m_nFromX == -1 || drop.m_nFromY == -1) << int(drop.m_nFromX) << "," << int(drop.m_nFromY);
        }
        board.piece_autoDrop_refresh();
        // The top row, with the highest y, is printed first: the entry (-1, 2) therefore fills the
        // first line and (1, -1) the middle column.
        EXPECT_EQ(board_fixture::render(board), c.after);
    }
}

// Each cell takes four values. The first is either a terrain kind or 16 for a ground tile, whose
// level is the second; without a ground tile the second value is ignored. An unknown first value
// such as 5 leaves the cell playable. The last two are the sky type and its level: 11 and 13 are
// taken, while 12 is dropped together with its level. The level is stored as a byte, so 300
// becomes 44.
TEST(LevelRows, MapCellsSetTerrainGroundAndSky) {
    const struct {
        Ints cell;
        int kind;
        int groundType, groundLevel, groundMax;
        int skyType, skyLevel;
        int groundHitsToBreak;  // 0: no ground; -1: present, never locked
    } cases[] = {
        {{16, 0, 11, 0}, 0, 16, 0, 1, 11, 0, 2},  {{16, 1, 13, 0}, 0, 16, 1, 1, 13, 0, 1},
        {{16, 2, 0, 0}, 0, 16, 2, 1, 0, 0, -1},   {{2, 0, 0, 0}, 2, 0, 0, 0, 0, 0, 0},
        {{1, 5, 11, 3}, 1, 0, 0, 0, 11, 3, 0},    {{0, 7, 12, 1}, 0, 0, 0, 0, 0, 0, 0},
        {{5, 1, 13, 300}, 0, 0, 0, 0, 13, 44, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.cell));
        GameModel_Chessboard board;
        freshBoard(board, 3);
        board.m_vCells[2].m_ground.m_nType = GROUND_TILE;  // cells past the column keep what they have
        Ints values = c.cell;
        // These five values complete cell 1 but give cell 2 only its first value. That 1 would
        // make a hole if it were applied, so cell 2 must stay playable and keep the ground set
        // above.
        values.insert(values.end(), {16, 0, 0, 0, 1});  // cell 1 given whole, cell 2 not
        board.init_mapInfo(values);
        const GameModel_ChessCell& cell = board.m_vCells[0];
        EXPECT_EQ(cell.m_terrain.m_nKind, c.kind);
        EXPECT_EQ(cell.m_ground.m_nType, c.groundType);
        EXPECT_EQ(cell.m_ground.m_nLevel, c.groundLevel);
        EXPECT_EQ(cell.m_ground.m_nMax, c.groundMax);
        EXPECT_EQ(cell.m_sky.m_nType, c.skyType);
        EXPECT_EQ(cell.m_sky.m_nLevel, c.skyLevel);
        EXPECT_EQ(cell.m_sky.m_nMax, 0);
        EXPECT_EQ(board.m_vCells[1].m_ground.m_nType, GROUND_TILE);
        EXPECT_EQ(board.m_vCells[2].m_ground.m_nType, GROUND_TILE);
        EXPECT_EQ(board.m_vCells[2].m_terrain.m_nKind, TERRAIN_PLAYABLE);

        // The hits are played on a copy, which leaves the board's cell as the parser made it.
        GameModel_ChessCell_Ground ground = cell.m_ground;
        // A higher level means fewer hits left: ground at level 0 takes two unlocks, at level 1
        // one, and at level 2, already past its maximum of 1, it is not locked at all.
        if (c.groundHitsToBreak > 0) {
            for (int hit = 0; hit < c.groundHitsToBreak; ++hit) {
                EXPECT_TRUE(ground.isLock()) << "before hit " << hit + 1;
                ground.unlock();
            }
            EXPECT_FALSE(ground.isLock());
        } else {
            EXPECT_FALSE(ground.isLock());
        }
        // Sky of type 11 at level 0 is locked and opens after a single unlock.
        if (c.skyType == 11 && c.skyLevel == 0) {
            GameModel_ChessCell_Sky sky = cell.m_sky;
            EXPECT_TRUE(sky.isLock());
            sky.unlock();
            EXPECT_FALSE(sky.isLock());
        }
    }
}

// Pairs of type and special, one pair for each cell. Values keep their low byte: -1 becomes 255
// and 300 becomes 44. The last 5 is half a pair, so cell 4 is emptied just like the cells the
// column does not reach.
TEST(LevelRows, DataCellsSetPiecesAndEmptyTheRest) {
    GameModel_Chessboard board;
    freshBoard(board, 3);
    // Without these leftovers, cells that were never written would look the same as cells that
    // were emptied.
    for (GameModel_ChessCell& cell : board.m_vCells) {
        cell.m_item.m_nType = 4;  // an earlier level's pieces
    }
    board.init_itemInfo({-1, 0, 8, 1, 14, 6, 300, -1, 5});
    const int types[9] = {255, 8, 14, 44, 0, 0, 0, 0, 0};
    const int specials[3] = {0, 1, 6};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(board.m_vCells[static_cast<size_t>(i)].m_item.m_nType, types[i]) << i;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(board.m_vCells[static_cast<size_t>(i)].m_item.m_nSpecial, specials[i]) << i;
        EXPECT_EQ(board.m_vCells[static_cast<size_t>(i)].m_item.m_nCount, 1) << i;
    }
    EXPECT_EQ(board.m_vCells[3].m_item.m_nSpecial, 255);
}

// Digits 1 to 8 each turn into a code with a single bit set, one for each neighbour; 0 stays 0,
// and 9, which names no neighbour, passes through unchanged.
TEST(LevelRows, DirDigitsTranslateToDirectionCodes) {
    const int codes[10] = {0, 64, 1, 16, 8, 2, 128, 4, 32, 9};
    for (int digit = 0; digit <= 9; ++digit) {
        EXPECT_EQ(GameModel_Chessboard::translateDirDigit(digit), codes[digit]) << digit;
    }
    // The code steps to the neighbour the keypad picture shows.
    const int steps[9][2] = {{0, 0}, {-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int digit = 1; digit <= 8; ++digit) {
        int x = 4;
        int y = 4;
        GameModel_Chessboard::getNextCellPos(x, y, GameModel_Chessboard::translateDirDigit(digit));
        EXPECT_EQ(x - 4, steps[digit][0]) << digit;
        EXPECT_EQ(y - 4, steps[digit][1]) << digit;
    }

    GameModel_Chessboard board;
    freshBoard(board, 3);
    board.init_dirInfo(GameModel_Chessboard::splitLevelColumn(level_db::repeat("2,0,0", 9)));
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        EXPECT_EQ(cell.m_terrain.m_nDirs[0], 1);
        EXPECT_EQ(cell.m_terrain.m_nDirs[1], 0);
        EXPECT_EQ(cell.m_terrain.m_nDirs[2], 0);
    }
    // Seven values cover two cells of three. The 16 left over is an incomplete entry for cell 2,
    // so that cell loses the source set by the call before, like all cells after it.
    board.init_dirInfo({7, 6, 8, 9, 0, 3, 16});  // cell 2 and on get no sources
    EXPECT_EQ(Bytes(board.m_vCells[0].m_terrain.m_nDirs, board.m_vCells[0].m_terrain.m_nDirs + 3), bytes({4, 128, 32}));
    EXPECT_EQ(Bytes(board.m_vCells[1].m_terrain.m_nDirs, board.m_vCells[1].m_terrain.m_nDirs + 3), bytes({9, 0, 16}));
    for (size_t i = 2; i < 9; ++i) {
        EXPECT_EQ(Bytes(board.m_vCells[i].m_terrain.m_nDirs, board.m_vCells[i].m_terrain.m_nDirs + 3),
                  bytes({0, 0, 0}));
    }
}

TEST(LevelRows, PortalsMarkBothCellsOrAreSkipped) {
    GameModel_Chessboard board;
    freshBoard(board, 9);
    // The hole must be set before init_dirInfo runs, because portal partners are checked against
    // the terrain the board has at that moment. Index 8 is the cell (8, 0).
    board.m_vCells[8].m_terrain.m_nKind = TERRAIN_HOLE;
    Ints dir = GameModel_Chessboard::splitLevelColumn(level_db::repeat("2,0,0", 81));
    // Overwrites the entry of one cell, which starts at 3 * (x + 9 * y); for (2, 2) that is 60.
    const auto put = [&](int x, int y, std::initializer_list<int> entries) {
        std::copy(entries.begin(), entries.end(), dir.begin() + 3 * (x + y * 9));
    };
    put(2, 2, {50, 4, 6});  // the edge case of a portal pair
    put(3, 0, {20, 3, 2});
    put(0, 0, {70, 9, 9});  // partner off the board
    put(1, 0, {40, 8, 0});  // partner a hole
    put(5, 5, {40, 5, 5});  // itself
    eng::LogCapture log;
    board.init_dirInfo(dir);

    // The cell that carries the portal entry is the exit, and the two values after the code name
    // its partner, the entrance. The exit keeps the three raw values in its directions instead of
    // translated codes, so code that reads them must look at the portal role first.
    const GameModel_ChessCell_Terrain& exit = board.getCellInfo(2, 2)->m_terrain;
    EXPECT_EQ(exit.m_nPortalRole, PORTAL_EXIT);
    EXPECT_EQ(exit.m_nPortalCode, PORTAL_RIGHT);
    EXPECT_EQ(Bytes(exit.m_nDirs, exit.m_nDirs + 3), bytes({50, 4, 6}));
    const GameModel_ChessCell_Terrain& entrance = board.getCellInfo(4, 6)->m_terrain;
    EXPECT_EQ(entrance.m_nPortalRole, PORTAL_ENTRANCE);
    EXPECT_EQ(entrance.m_nPortalCode, PORTAL_RIGHT);
    // The partner only gains a role and a code; its own digit 2 is still translated to 1.
    EXPECT_EQ(entrance.m_nDirs[0], 1);  // its own direction stays
    EXPECT_EQ(board.getCellInfo(3, 2)->m_terrain.m_nPortalRole, PORTAL_ENTRANCE);
    EXPECT_EQ(board.getCellInfo(3, 0)->m_terrain.m_nPortalCode, PORTAL_UP);

    // One line for each refused portal and none for the two good ones.
    EXPECT_EQ(log.lineCount(), 3);
    EXPECT_TRUE(log.contains("portal 70 at (0, 0) has no partner at (9, 9)"));
    // A refused portal is not replaced by some default direction: the cell is left with no source
    // at all.
    for (const auto& pos : {std::make_pair(0, 0), std::make_pair(1, 0), std::make_pair(5, 5)}) {
        const GameModel_ChessCell_Terrain& skipped = board.getCellInfo(pos.first, pos.second)->m_terrain;
        EXPECT_EQ(skipped.m_nPortalRole, PORTAL_NONE);
        EXPECT_EQ(skipped.m_nPortalCode, 0);
        EXPECT_EQ(Bytes(skipped.m_nDirs, skipped.m_nDirs + 3), bytes({0, 0, 0}));
    }
    // The hole named as a partner by (1, 0) must not be marked as an entrance either.
    EXPECT_EQ(board.getCellInfo(8, 0)->m_terrain.m_nPortalRole, PORTAL_NONE);
}

class LevelLoad : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        // Clock and random seed are fixed so that filling the random jewels gives the same board
        // on each run.
        eng::Clock::setNow(1766700000.0);
        Vesk_Helper::rndSeed(1);
    }
    void TearDown() override {
        // The boss table belongs to a shared instance, and one of the tests fills it; left in
        // place, it would give bosses to levels in later tests.
        ConfigData::getInstance()->m_mapBoss.clear();
        orbis::test::TestSupport::endTest();
    }

    // As a member it is created before SetUp runs and removed after TearDown, so the databases
    // exist for the whole test.
    level_db::ConfigFolder folder;
};

TEST_F(LevelLoad, ARowLoadsInColumnOrderAndIsFilled) {
    level_db::Row row = level_db::plainRow("37", 7);
    // The side of 7 makes y 7 in the sDrop column below the row just above the board, which is a
    // valid entry. The goal column ends in an incomplete group, so one item goal is left.
    row.columns[0] = "0,7,25,1000,2000,3000";
    row.columns[1] = "1,0,20,2,0";
    row.columns[7] = "3,7";  // sDrop
    ASSERT_TRUE(folder.writeDatabase("map.db", {level_db::plainRow("36", 5), row}));
    GameModel_Chessboard board;
    eng::LogCapture log;
    ASSERT_TRUE(board.loadMapDBData("map.db", "37"));

    EXPECT_EQ(board.getCols(), 7);
    EXPECT_EQ(board.m_nStarScores[3], 3500);
    EXPECT_EQ(board.m_goalInfo.m_nKind, GOAL_ITEMS);
    ASSERT_EQ(board.m_goalInfo.m_vItemGoals.size(), 1u);
    EXPECT_TRUE(board.isDropSpecialPiece(3, 7));
    // The data column holds -1 for each cell, so ordinary colours everywhere mean that loading
    // also filled in the random jewels.
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        EXPECT_GE(cell.m_item.m_nType, ITEM_COLOUR_FIRST);
        EXPECT_LE(cell.m_item.m_nType, ITEM_COLOUR_LAST);
    }
    EXPECT_TRUE(board.findCanRemove());

    const std::string text = log.text();
    // The log shows the order in which the columns are parsed. The description comes first of all
    // because it sets the board size that the position and cell columns need, and the map comes
    // before dir because portals look at the terrain.
    const std::vector<std::string> ordered = {
        "map info :goal[1,0,20,2,0]", "map info :dropRule[]", "map info :keepGoal[]", "map info :Rate[1,0,10,2,0,10",
        "map info :stealth[]",        "map info :sTarget[]",  "map info :sDrop[3,7]", "map info :0,0,0,0,",
        "init_itemInfo:-1,0,",        "data info :-1,0,",     "init_dirInfo:2,0,0,",  "dir info :2,0,0,"};
    // Each search starts behind the previous match, so a line that is present but too early counts
    // as missing.
    size_t at = 0;
    for (const std::string& line : ordered) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found + line.size();
    }
}

TEST_F(LevelLoad, FailuresLeaveTheBoardAsItWas) {
    level_db::Row refused = level_db::plainRow("5", 5);
    // 24 pairs make 48 values, one cell short of the 50 that a 5 x 5 board needs.
    refused.columns[9] = level_db::repeat("-1,0", 24);
    ASSERT_TRUE(folder.writeDatabase(
        "map.db", {level_db::plainRow("3", 5), level_db::plainRow("3", 6), refused, level_db::plainRow("6", 5)}));
    // Row 6 exists in map.db. It must not be found through another database name, nor through a
    // key that merely starts with 6, since a key has to be a decimal number as a whole.
    const struct {
        const char* db;
        const char* key;
        const char* log;  // "" when the loader itself writes nothing
    } cases[] = {
        {"map.db", "3", ""},                // present twice
        {"map.db", "4", ""},                // missing
        {"map_dream.db", "6", "open db["},  // no such database
        {"map.db", "5", "map row refused[map.db mapID 5]: data: has 48 values; a 5 x 5 board needs 50"},
        {"map.db", "6 or 1=1", "is not a decimal number"},
        {"map.db", "", "is not a decimal number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.db) + " " + c.key);
        GameModel_Chessboard board;
        // Size, one piece, the moves and the drop rates get values that none of the rows would
        // produce, so even a partial load would show.
        ASSERT_TRUE(board.init(3, 2));
        board.m_vCells[4].m_item.m_nType = 5;
        board.m_nStepLimit = 9;
        board.m_vDropRates = bytes({1, 0, 1});
        eng::LogCapture log;
        EXPECT_FALSE(board.loadMapDBData(c.db, c.key));
        EXPECT_EQ(board.getCols(), 3);
        EXPECT_EQ(board.m_vCells.size(), 6u);
        EXPECT_EQ(board.m_vCells[4].m_item.m_nType, 5);
        EXPECT_EQ(board.m_nStepLimit, 9);
        EXPECT_EQ(board.m_vDropRates, bytes({1, 0, 1}));
        // The goal is the first column logged, so its absence shows that the row was refused
        // before the column parsers started.
        EXPECT_FALSE(log.contains("map info :goal"));
        if (*c.log != '\0') {
            EXPECT_TRUE(log.contains(c.log)) << log.text();
        }
    }
}

TEST_F(LevelLoad, ALevelGetsItsBossAndIdAndAReloadReplacesEverything) {
    ConfigData::ReadBossConfigFile(ConfigData::getInstance()->m_mapBoss,
                                   std::string(ORBIS_TEST_FIXTURES) + "/boss_two.txt");
    // Level 21 fills each optional column and puts ground on all 81 cells. Level 22 leaves the
    // optional ones empty and is smaller, so anything left over from the first load would show up
    // after the second.
    level_db::Row first = level_db::plainRow("21", 9);
    first.columns[2] = "7,0";
    first.columns[3] = "12,0,2";
    first.columns[5] = "18,0,0,2,2";
    first.columns[6] = "4,0";
    first.columns[7] = "4,9";
    // The board has rows 0 to 8, so (4, 9) is one step above the top and is accepted as an entry.
    first.columns[8] = level_db::repeat("16,1,0,0", 81);
    level_db::Row second = level_db::plainRow("22", 5);
    second.columns[1] = "-700";
    ASSERT_TRUE(folder.writeDatabase("map.db", {first, second}));

    GameModel_Chessboard board;
    ASSERT_TRUE(board.loadMapData(21));
    EXPECT_EQ(board.getMapId(), 21);
    EXPECT_EQ(board.getBossID(), 1);
    EXPECT_TRUE(board.isBossLevel());
    EXPECT_EQ(board.m_vDropRules.size(), 2u);
    EXPECT_EQ(board.m_vUnderGround.size(), 1u);

    // The same board object is reused, with these two calls made between the levels.
    board.clearInfo();
    board.resetPerGoalSteps();
    ASSERT_TRUE(board.loadMapData(22));
    EXPECT_EQ(board.getMapId(), 22);
    EXPECT_EQ(board.getBossID(), 0);  // the next level on the same board has none
    EXPECT_FALSE(board.isBossLevel());
    EXPECT_EQ(board.getCols(), 5);
    EXPECT_TRUE(board.m_vDropRules.empty());
    EXPECT_TRUE(board.m_vKeepGoals.empty());
    EXPECT_TRUE(board.m_vUnderGround.empty());
    EXPECT_TRUE(board.m_vSweetieTargetCells.empty());
    EXPECT_TRUE(board.m_vSweetieDropCells.empty());
    EXPECT_EQ(board.m_goalInfo.m_nKind, GOAL_SCORE);
    EXPECT_EQ(board.m_goalInfo.m_nTargetScore, 700u);
    EXPECT_TRUE(board.m_goalInfo.m_vItemGoals.empty());
    // Ground lay under every cell of the first level, so a cell that was kept instead of being
    // made anew would still have it.
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        EXPECT_EQ(cell.m_ground.m_nType, LAYER_NONE);
        EXPECT_EQ(cell.m_sky.m_nType, LAYER_NONE);
    }

    // The id stays set when the row is missing.
    EXPECT_FALSE(board.loadMapData(30));
    EXPECT_EQ(board.getMapId(), 30);
    // The boss goes with the requested id, not with a loaded row, so after a failed load the board
    // reports the new id and boss. Callers must check the returned value before they rely on the
    // rest of the board.
    EXPECT_EQ(board.getBossID(), 2);
}

}  // namespace
