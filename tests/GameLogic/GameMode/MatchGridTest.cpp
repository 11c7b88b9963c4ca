// The flat grid the run finder and the move search read: its codes answer
// exactly what the cell predicates and the board's IsSame answer, for every
// kind of cell, and its version tells a searched state from a changed one.

#include <gtest/gtest.h>

#include <vector>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_MatchGrid.h"

namespace {

// Every terrain, sky layer (none, locked, worn past its maximum), piece kind
// and special that the predicates tell apart.
std::vector<GameModel_ChessCell> everyKindOfCell() {
    std::vector<GameModel_ChessCell> cells;
    for (const uint8_t terrain : {TERRAIN_PLAYABLE, TERRAIN_HOLE, TERRAIN_BIRTHPLACE}) {
        for (const uint8_t sky : {LAYER_NONE, SKY_COVER, SKY_LOCK}) {
            for (const uint8_t level : {0, 1}) {
                for (const uint8_t type : {0, 1, 3, 6, 7, 8, 9, 10, 12, 14, 15, 16, 23}) {
                    for (const uint8_t special : {SPECIAL_PLAIN, SPECIAL_ROW, SPECIAL_COLOUR}) {
                        GameModel_ChessCell cell;
                        cell.m_terrain.m_nKind = terrain;
                        cell.m_sky.m_nType = sky;
                        cell.m_sky.m_nLevel = level;  // level 1 is past a maximum of 0: no longer locked
                        cell.m_item.m_nType = type;
                        cell.m_item.m_nSpecial = special;
                        cells.push_back(cell);
                    }
                }
            }
        }
    }
    return cells;
}

TEST(MatchGrid, CodesAnswerTheCellPredicatesAndIsSame) {
    const std::vector<GameModel_ChessCell> kinds = everyKindOfCell();
    GameModel_Chessboard board;
    ASSERT_TRUE(board.init(2, 1));
    GameModel_MatchGrid grid;
    grid.build(board.m_vCells, 2, 1);  // the grid's indices follow its size
    const int home = grid.index(0, 0);
    const int other = grid.index(1, 0);
    for (const GameModel_ChessCell& a : kinds) {
        for (const GameModel_ChessCell& b : kinds) {
            if (a.m_item.m_nSpecial != SPECIAL_PLAIN || b.m_item.m_nSpecial != SPECIAL_PLAIN) {
                continue;  // a special changes no colour comparison
            }
            board.m_vCells[0] = a;
            board.m_vCells[1] = b;
            grid.build(board.m_vCells, 2, 1);
            const GameModel_ChessCell* cell = board.getCellInfo(0, 0);
            ASSERT_EQ(grid.same(home, other), board.IsSame(cell, 1, 0))
                << "terrain " << int(a.m_terrain.m_nKind) << "/" << int(b.m_terrain.m_nKind) << " sky "
                << int(a.m_sky.m_nType) << "/" << int(b.m_sky.m_nType) << " piece " << int(a.m_item.m_nType) << "/"
                << int(b.m_item.m_nType);
        }
        SCOPED_TRACE(::testing::Message() << "terrain " << int(a.m_terrain.m_nKind) << " sky " << int(a.m_sky.m_nType)
                                          << " level " << int(a.m_sky.m_nLevel) << " piece " << int(a.m_item.m_nType)
                                          << " special " << int(a.m_item.m_nSpecial));
        board.m_vCells[0] = a;
        grid.build(board.m_vCells, 2, 1);
        EXPECT_EQ(grid.has(home, GameModel_MatchGrid::FLAG_SWAPPABLE), a.canSwap());
        EXPECT_EQ(grid.has(home, GameModel_MatchGrid::FLAG_JEWEL), a.m_item.isJewelType());
        EXPECT_EQ(grid.has(home, GameModel_MatchGrid::FLAG_SPECIAL), a.m_item.isSpecialJewel());
        EXPECT_EQ(grid.has(home, GameModel_MatchGrid::FLAG_COLOUR_PIECE), a.m_item.m_nType == ITEM_COLOUR_PIECE);
    }
}

TEST(MatchGrid, TheMarginMatchesNothingAndCannotBeSwapped) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board.init(1, 1));
    board.m_vCells[0].m_item.m_nType = 2;
    GameModel_MatchGrid grid;
    grid.build(board.m_vCells, 1, 1);
    const int home = grid.index(0, 0);
    for (int y = -GameModel_MatchGrid::s_nMargin; y <= GameModel_MatchGrid::s_nMargin; ++y) {
        for (int x = -GameModel_MatchGrid::s_nMargin; x <= GameModel_MatchGrid::s_nMargin; ++x) {
            if (x == 0 && y == 0) {
                continue;
            }
            const int i = grid.index(x, y);
            EXPECT_FALSE(grid.same(home, i)) << x << "," << y;
            EXPECT_EQ(grid.flags(i), 0) << x << "," << y;
        }
    }
}

// A board of cols x rows pieces of five colours, in turn along the cells.
void fillColours(GameModel_Chessboard& board, int cols, int rows) {
    ASSERT_TRUE(board.init(cols, rows));
    for (size_t i = 0; i < board.m_vCells.size(); ++i) {
        board.m_vCells[i].m_item.m_nType = static_cast<uint8_t>(1 + i % 5);
    }
}

TEST(MatchGrid, TheVersionMovesOnlyWhenACodeChanges) {
    GameModel_Chessboard board;
    fillColours(board, 3, 3);
    GameModel_MatchGrid grid;
    const uint64_t first = grid.build(board.m_vCells, 3, 3);
    EXPECT_EQ(grid.build(board.m_vCells, 3, 3), first);

    // Fields the searches do not read leave the version.
    GameModel_ChessCell& cell = board.m_vCells[4];
    cell.m_item.m_nCount = 9;
    cell.m_item.m_nMoveMode = MOVE_EMPTY;
    cell.m_score.m_nJewelScore = 30;
    cell.m_terrain.m_nDirs[0] = DIR_LEFT;
    EXPECT_EQ(grid.build(board.m_vCells, 3, 3), first);
    // So does a change that gives the same codes: a special on a plain
    // piece of another kind than a jewel.
    board.m_vCells[0].m_item.m_nType = ITEM_BLOCK_TWO_HITS;
    const uint64_t blocked = grid.build(board.m_vCells, 3, 3);
    EXPECT_NE(blocked, first);
    board.m_vCells[0].m_item.m_nSpecial = 1;
    EXPECT_EQ(grid.build(board.m_vCells, 3, 3), blocked);

    // A cover, a colour or a size changed is a new state; so is the old
    // state again, since the search of the first one may not be the last.
    for (const auto& change : std::vector<void (*)(GameModel_Chessboard&)>{
             [](GameModel_Chessboard& b) { b.m_vCells[4].m_sky.m_nType = SKY_COVER; },
             [](GameModel_Chessboard& b) { b.m_vCells[4].m_sky.m_nType = LAYER_NONE; },
             [](GameModel_Chessboard& b) { b.m_vCells[8].m_item.m_nType = 6; },
         }) {
        const uint64_t before = grid.version();
        change(board);
        EXPECT_NE(grid.build(board.m_vCells, 3, 3), before);
    }
    const uint64_t before = grid.version();
    ASSERT_TRUE(board.init(3, 2));
    EXPECT_NE(grid.build(board.m_vCells, 3, 2), before);
}

TEST(MatchGrid, ARowsVersionMovesWhenACodeOfThatRowChanges) {
    GameModel_Chessboard board;
    fillColours(board, 4, 5);
    GameModel_MatchGrid grid;
    const uint64_t first = grid.build(board.m_vCells, 4, 5);
    const auto rowVersions = [&grid]() {
        std::vector<uint64_t> versions;
        for (int y = 0; y < grid.rows(); ++y) {
            versions.push_back(grid.rowVersion(y));
        }
        return versions;
    };
    const std::vector<uint64_t> before = rowVersions();
    for (const uint64_t version : before) {
        EXPECT_LE(version, first);
    }

    // A field no code is made of moves no row.
    board.getCellInfo(2, 3)->m_item.m_nCount = 4;
    EXPECT_EQ(grid.build(board.m_vCells, 4, 5), first);
    EXPECT_EQ(rowVersions(), before);

    // Two cells of rows 1 and 3 change colour: those rows take the new
    // version, the others keep theirs.
    board.getCellInfo(0, 1)->m_item.m_nType = 6;
    board.getCellInfo(3, 3)->m_sky.m_nType = SKY_COVER;
    const uint64_t second = grid.build(board.m_vCells, 4, 5);
    EXPECT_GT(second, first);
    std::vector<uint64_t> expected = before;
    expected[1] = second;
    expected[3] = second;
    EXPECT_EQ(rowVersions(), expected);

    // A cell missing from the list changes its row like a hole.
    std::vector<GameModel_ChessCell> shorter(board.m_vCells.begin(), board.m_vCells.end() - 1);
    const uint64_t third = grid.build(shorter, 4, 5);
    EXPECT_GT(third, second);
    expected[4] = third;
    EXPECT_EQ(rowVersions(), expected);
    EXPECT_FALSE(grid.has(grid.index(3, 4), GameModel_MatchGrid::FLAG_SWAPPABLE));
    EXPECT_EQ(grid.swapCodes()[grid.index(2, 4)], GameModel_MatchGrid::s_nSwappable);
    EXPECT_EQ(grid.swapCodes()[grid.index(3, 4)], 0);
}

}  // namespace
