// The run finder: runs along rows and columns, crossing runs merged, and
// the special each run leaves.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"

namespace {

struct RunRecord {
    int fusion;
    int kind;
    int x;
    int y;
    int minX;
    int maxX;
    int minY;
    int maxY;

    bool operator==(const RunRecord& o) const {
        return fusion == o.fusion && (fusion == 0 || kind == o.kind) && x == o.x && y == o.y && minX == o.minX &&
               maxX == o.maxX && minY == o.minY && maxY == o.maxY;
    }
};

std::ostream& operator<<(std::ostream& out, const RunRecord& r) {
    return out << "{fusion " << r.fusion << " kind " << r.kind << " pivot " << r.x << "," << r.y << " x " << r.minX
               << "-" << r.maxX << " y " << r.minY << "-" << r.maxY << "}";
}

std::vector<RunRecord> runsOf(const GameModel_Chessboard& board) {
    std::vector<RunRecord> runs;
    for (const GameModel_PieceRemove& r : board.m_vRemoveRuns) {
        runs.push_back({r.m_bFusion, r.m_nFusionKind, r.m_nX, r.m_nY, r.m_nMinX, r.m_nMaxX, r.m_nMinY, r.m_nMaxY});
    }
    return runs;
}

TEST(Runs, FindsMergesAndDecidesSpecials) {
    struct Case {
        const char* board;
        std::vector<RunRecord> runs;
    };
    const Case cases[] = {
        {"five_in_a_row", {{1, 5, 0, 0, 0, 4, 0, 0}}},
        {"four_in_a_row", {{1, 2, 0, 0, 0, 3, 0, 0}}},
        {"four_in_a_column", {{1, 1, 0, 3, 0, 0, 0, 3}}},  // pivot at the top
        {"corner_l", {{1, 3, 0, 0, 0, 2, 0, 2}}},
        {"t_shape", {{1, 3, 1, 0, 0, 2, 0, 2}}},
        {"cross_five_by_three", {{1, 5, 2, 1, 0, 4, 0, 2}}},
        // Only the last horizontal run found takes its crossing.
        {"two_l_shapes", {{1, 3, 6, 0, 4, 6, 0, 2}, {0, 1, 0, 0, 0, 2, 0, 0}, {0, 1, 0, 2, 0, 0, 0, 2}}},
        {"move_along_row", {}},
        {"covered_run", {}},
        {"locked_run", {{0, 1, 0, 0, 0, 2, 0, 0}}},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, board_fixture::named(c.board)));
        EXPECT_EQ(board.piece_check_canRemove(), !c.runs.empty()) << c.board;
        EXPECT_EQ(runsOf(board), c.runs) << c.board;
    }
}

TEST(Runs, PivotOfASpecialIsKeptUnlessLocked) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, board_fixture::named("four_in_a_row")));
    board.m_vRemoveAlone.push_back({0, 0, 0, 0});
    ASSERT_TRUE(board.piece_check_canRemove());
    EXPECT_EQ(board.getCellInfo(0, 0)->m_item.m_nDeleteMode, DELETE_KEPT);
    EXPECT_EQ(board.getCellInfo(1, 0)->m_item.m_nDeleteMode, DELETE_NORMAL);
    EXPECT_TRUE(board.m_vRemoveAlone.empty());  // the check starts from empty lists

    ASSERT_TRUE(board_fixture::load(board, "1+L 1 1 1\n"));
    ASSERT_TRUE(board.piece_check_canRemove());
    EXPECT_EQ(board.getCellInfo(0, 0)->m_item.m_nDeleteMode, DELETE_NORMAL);

    // The plain search decides nothing.
    ASSERT_TRUE(board_fixture::load(board, board_fixture::named("five_in_a_row")));
    ASSERT_TRUE(board.piece_findRemoveRuns());
    EXPECT_EQ(board.m_vRemoveRuns[0].m_bFusion, 0);
    EXPECT_EQ(board.getCellInfo(0, 0)->m_item.m_nDeleteMode, DELETE_NORMAL);
}

// The scans compare sixteen cells at a time on boards of up to 64 columns
// and 66 rows, and every cell on larger ones: runs past the first sixteen
// cells of a line, at a line's far end and on the largest boards are all
// found.
TEST(Runs, FoundAnywhereOnBoardsOfEverySize) {
    struct Case {
        int cols;
        int rows;
        std::vector<RunRecord> runs;  // vertical or horizontal, as the search lists them
    };
    const Case cases[] = {
        {14, 3, {{0, 0, 9, 1, 9, 11, 0, 0}}},   {20, 2, {{0, 0, 0, 1, 0, 2, 0, 0}, {0, 0, 15, 1, 15, 17, 0, 0}}},
        {3, 20, {{0, 0, 2, 14, 0, 0, 12, 14}}}, {64, 4, {{0, 0, 61, 3, 61, 63, 0, 0}}},
        {4, 64, {{0, 0, 0, 63, 0, 0, 61, 63}}}, {70, 2, {{0, 0, 66, 0, 66, 68, 0, 0}}},
        {2, 70, {{0, 0, 1, 63, 0, 0, 60, 63}}},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board.init(c.cols, c.rows));
        // Four colours with no two alike side by side, then each run in a
        // fifth one.
        for (int y = 0; y < c.rows; ++y) {
            for (int x = 0; x < c.cols; ++x) {
                board.getCellInfo(x, y)->m_item.m_nType = static_cast<uint8_t>(ITEM_COLOUR_FIRST + (x + 2 * y) % 4);
            }
        }
        for (const RunRecord& run : c.runs) {
            for (int y = run.minY; y <= run.maxY; ++y) {
                for (int x = run.minX; x <= run.maxX; ++x) {
                    board.getCellInfo(run.minX == run.maxX ? run.x : x, run.minY == run.maxY ? run.y : y)
                        ->m_item.m_nType = ITEM_COLOUR_FIRST + 4;
                }
            }
        }
        EXPECT_TRUE(board.piece_findRemoveRuns()) << c.cols << " x " << c.rows;
        EXPECT_EQ(runsOf(board), c.runs) << c.cols << " x " << c.rows;
    }
}

// The runs a scan of every cell finds along the rows (horizontal) or up the
// columns, in the finder's order, through the board's positional IsSame.
std::vector<RunRecord> scanEveryCell(const GameModel_Chessboard& board, bool horizontal) {
    std::vector<RunRecord> runs;
    const int lines = horizontal ? board.getRows() : board.getCols();
    const int length = horizontal ? board.getCols() : board.getRows();
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i + 2 < length;) {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            const GameModel_ChessCell* home = board.getCellInfo(x, y);
            int end = i;
            while (horizontal ? board.IsSame(home, end + 1, y) : board.IsSame(home, x, end + 1)) {
                ++end;
            }
            if (end < i + 2) {
                ++i;
                continue;
            }
            runs.push_back(horizontal ? RunRecord{0, 0, i, y, i, end, 0, 0} : RunRecord{0, 0, x, end, 0, 0, i, end});
            i = end + 1;
        }
    }
    return runs;
}

TEST(Runs, RandomBoardsGiveTheRunsOfAScanOfEveryCell) {
    // Pairs that start no run, runs next to pairs, covers, holes and
    // pieces that match nothing; boards without a crossing, whose runs the
    // finder lists in the order it found them.
    std::mt19937 rng(515);
    int compared = 0;
    for (int n = 0; n < 600; ++n) {
        GameModel_Chessboard board;
        const int cols = 3 + static_cast<int>(rng() % 18);
        const int rows = 3 + static_cast<int>(rng() % static_cast<unsigned>(256 / cols - 2));
        ASSERT_TRUE(board.init(cols, rows));
        const unsigned colours = 4 + rng() % 3;
        for (GameModel_ChessCell& cell : board.m_vCells) {
            cell.m_item.m_nType = static_cast<uint8_t>(ITEM_COLOUR_FIRST + rng() % colours);
            const unsigned roll = rng() % 100;
            if (roll < 5) {
                cell.m_terrain.m_nKind = TERRAIN_HOLE;
            } else if (roll < 10) {
                cell.m_sky.m_nType = SKY_COVER;
            } else if (roll < 13) {
                cell.m_item.m_nType = ITEM_BLOCK_TWO_HITS;
            }
        }
        std::vector<RunRecord> horizontal = scanEveryCell(board, true);
        std::vector<RunRecord> vertical = scanEveryCell(board, false);
        if (!horizontal.empty() && !vertical.empty()) {
            continue;
        }
        ++compared;
        std::vector<RunRecord> expected = horizontal.empty() ? vertical : horizontal;
        EXPECT_EQ(board.piece_findRemoveRuns(), !expected.empty()) << board_fixture::render(board);
        EXPECT_EQ(runsOf(board), expected) << board_fixture::render(board);
    }
    EXPECT_GT(compared, 100);
}

TEST(Runs, ASettledBoardAskedAgainSeesCellsChangedSince) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1 2 1 3\n2 3 2 1\n"));
    EXPECT_FALSE(board.piece_findRemoveRuns());
    EXPECT_FALSE(board.piece_findRemoveRuns());
    // A piece written directly makes a run of the top row.
    board.getCellInfo(1, 1)->m_item.m_nType = 1;
    ASSERT_TRUE(board.piece_findRemoveRuns());
    const std::vector<RunRecord> run = {{0, 0, 0, 1, 0, 2, 0, 0}};
    EXPECT_EQ(runsOf(board), run);
    // Asked again, the same run; taken back, none.
    ASSERT_TRUE(board.piece_findRemoveRuns());
    EXPECT_EQ(runsOf(board), run);
    board.getCellInfo(1, 1)->m_item.m_nType = 2;
    EXPECT_FALSE(board.piece_findRemoveRuns());
    EXPECT_TRUE(board.m_vRemoveRuns.empty());
}

TEST(Runs, RunThroughOneCell) {
    struct Case {
        const char* grid;
        int x;
        int y;
        bool found;
        RunRecord run;  // fusion and kind are not set by this search
    };
    const Case cases[] = {
        {"2 1 2\n1 1 1\n2 1 2\n", 1, 1, true, {0, 0, 1, 1, 0, 2, 0, 2}},
        {"1 1 2 1\n", 1, 0, false, {0, 0, 1, 0, 0, 0, 0, 0}},
        {"3 1 1 1 3\n", 3, 0, true, {0, 0, 3, 0, 1, 3, 0, 0}},
        {"1\n1\n1\n2\n", 0, 2, true, {0, 0, 0, 2, 0, 0, 1, 3}},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.grid));
        GameModel_PieceRemove run;
        run.m_nX = static_cast<uint8_t>(c.x);
        run.m_nY = static_cast<uint8_t>(c.y);
        run.m_nMinX = 9;
        run.m_nMaxY = 9;
        EXPECT_EQ(board.getRemoveInfo(run), c.found) << c.grid;
        const RunRecord got{0, 0, run.m_nX, run.m_nY, run.m_nMinX, run.m_nMaxX, run.m_nMinY, run.m_nMaxY};
        EXPECT_EQ(got, c.run) << c.grid;
    }
}

}  // namespace
