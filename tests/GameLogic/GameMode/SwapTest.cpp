// Player swaps: the runs a swap makes at its two cells and the specials they
// leave, the move count, swaps that do nothing and the swap booster's free
// swap; the run check setting off specials that stand in a run.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "RoundTestSupport.h"

namespace {

using round_support::codesOf;
using round_support::tidy;

// A run as {fusion, kind, pivot x, pivot y, min x, max x, min y, max y};
// the kind only counts while the run makes a special.
using RunRec = std::array<int, 8>;

std::vector<RunRec> runsOf(const GameModel_Chessboard& board) {
    std::vector<RunRec> runs;
    for (const GameModel_PieceRemove& r : board.m_vRemoveRuns) {
        runs.push_back({r.m_bFusion, r.m_bFusion != 0 ? r.m_nFusionKind : 0, r.m_nX, r.m_nY, r.m_nMinX, r.m_nMaxX,
                        r.m_nMinY, r.m_nMaxY});
    }
    return runs;
}

TEST(Swap, RunsSpecialsAndMoves) {
    struct Case {
        const char* what;
        const char* board;
        int x;
        int y;
        int dir;
        bool freeSwap;
        int code;
        int stepsUsed;
        std::vector<RunRec> runs;
        // The board after the swap and, when runs were made, after the
        // removal started and the specials were made (codes of the cells).
        const char* after;
        const char* codes;
    };
    const Case cases[] = {
        {"five in a row leave a colour piece at the moved piece",
         "23 23 1 23 23\n1 1 23 1 1",
         2,
         1,
         4,
         false,
         1,
         1,
         {{1, 5, 2, 0, 0, 4, 0, 0}},
         "23 23 23 23 23\n1 1 7 1 1",
         ". . . . .\n0 0 . 0 0"},
        {"four across leave a column remover",
         "23 23 1 23\n1 1 23 1",
         2,
         1,
         4,
         false,
         1,
         1,
         {{1, 2, 2, 0, 0, 3, 0, 0}},
         "23 23 23 23\n1 1 1c 1",
         ". . . .\n0 0 . 0"},
        {"four down leave a row remover",
         "1 23\n1 23\n23 1\n1 23",
         1,
         1,
         8,
         false,
         1,
         1,
         {{1, 1, 0, 1, 0, 0, 0, 3}},
         "1 23\n1 23\n1r 23\n1 23",
         "0 .\n0 .\n. .\n0 ."},
        {"an L leaves an area blast at its corner",
         "23 1 23 23\n23 1 23 23\n1 23 1 1\n23 23 23 23",
         0,
         1,
         2,
         false,
         1,
         1,
         {{1, 3, 1, 1, 1, 3, 1, 3}},
         "23 1 23 23\n23 1 23 23\n23 1a 1 1\n23 23 23 23",
         ". 0 . .\n. 0 . .\n. . 0 0\n. . . ."},
        {"a T leaves an area blast at the crossing",
         "23 1 23\n1 23 1\n23 1 23\n23 1 23",
         1,
         3,
         4,
         false,
         1,
         1,
         {{1, 3, 1, 2, 0, 2, 0, 2}},
         "23 23 23\n1 1a 1\n23 1 23\n23 1 23",
         ". . .\n0 . 0\n. 0 .\n. 0 ."},
        {"runs at both cells, the moved piece's first",
         "2 2 1\n1 1 2",
         2,
         0,
         1,
         false,
         1,
         1,
         {{0, 0, 2, 1, 0, 2, 0, 0}, {0, 0, 2, 0, 0, 2, 0, 0}},
         "2 2 2\n1 1 1",
         "0 0 0\n0 0 0"},
        {"nothing matches: move given back, board unchanged",
         "1 2\n3 4",
         0,
         0,
         2,
         false,
         0,
         0,
         {},
         "1 2\n3 4",
         ". .\n. ."},
        {"free swap that matches nothing stays swapped", "1 2\n3 4", 0, 0, 2, true, 0, 0, {}, "1 2\n4 3", ". .\n. ."},
        {"free swap with a run costs no move",
         "23 23 1 23 23\n1 1 23 1 1",
         2,
         1,
         4,
         true,
         1,
         0,
         {{1, 5, 2, 0, 0, 4, 0, 0}},
         "23 23 23 23 23\n1 1 7 1 1",
         ". . . . .\n0 0 . 0 0"},
        {"free swap of two specials tries no combination", "1r 2r", 0, 0, 2, true, 0, 0, {}, "2r 1r", ". ."},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board)) << c.what;
        const GameModel_SwapResult result = board.hasRemoveByMove(c.x, c.y, c.dir, c.freeSwap);
        EXPECT_EQ(result.m_nCode, c.code) << c.what;
        EXPECT_EQ(board.m_nStepsUsed, c.stepsUsed) << c.what;
        EXPECT_EQ(runsOf(board), c.runs) << c.what;
        board.piece_changeStatusWithRemove();
        board.doFusionChangeStatus();
        EXPECT_EQ(board_fixture::render(board), tidy(c.after)) << c.what;
        EXPECT_EQ(codesOf(board), tidy(c.codes)) << c.what;
        for (const GameModel_PieceRemove& run : board.m_vRemoveRuns) {
            EXPECT_EQ(run.m_bFusion, 0) << c.what << ": a made special clears its run's flag";
        }
    }
}

TEST(Swap, CombinationKeepsTheMoveAndLooksForNoRun) {
    // The two row removers would also make a run of three 1s; the
    // combination wins and nothing is swapped back.
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "3 1r 2r 1 1"));
    const GameModel_SwapResult result = board.hasRemoveByMove(1, 0, DIR_RIGHT, false);
    EXPECT_EQ(result.m_nCode, SWAP_LINE_BANDS);
    EXPECT_EQ(board.m_nStepsUsed, 1);
    EXPECT_TRUE(board.m_vRemoveRuns.empty());
    EXPECT_EQ(board_fixture::render(board), "3 2r 1r 1 1\n");
}

TEST(Swap, StartsANewPlayerRound) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1 2\n3 4"));
    board.m_nComboCount = 30;
    board.m_nCascade = 4;
    board.m_bCountDownExploded = true;
    board.m_vRemoveAlone.push_back({0, 0, 0, 0});
    board.m_vItemUpdates.push_back({});
    board.m_vRoundEndUpdates.push_back({});
    board.hasRemoveByMove(0, 0, DIR_RIGHT, false);
    EXPECT_EQ(board.m_nComboCount, 0);
    EXPECT_EQ(board.m_nCascade, 0);
    EXPECT_FALSE(board.m_bCountDownExploded);
    EXPECT_TRUE(board.m_vRemoveAlone.empty());
    EXPECT_TRUE(board.m_vItemUpdates.empty());
    EXPECT_EQ(board.m_vRoundEndUpdates.size(), 1u) << "the bonus phase's list is its own";
}

TEST(Swap, CanSwapBothCells) {
    struct Case {
        const char* board;
        int x;
        int y;
        int dir;
        bool can;
    };
    const Case cases[] = {
        {"1 2", 0, 0, DIR_RIGHT, true},  {"1 2", 1, 0, DIR_LEFT, true},    {"1 2+k", 0, 0, DIR_RIGHT, false},
        {"1 9", 0, 0, DIR_RIGHT, false}, {"1 10", 0, 0, DIR_RIGHT, false}, {"15 1", 1, 0, DIR_LEFT, false},
        {"1 _", 0, 0, DIR_RIGHT, false}, {"1 .", 0, 0, DIR_RIGHT, false},  {"1\n2", 0, 1, DIR_DOWN, true},
        {"1\n8", 0, 0, DIR_UP, true},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board));
        EXPECT_EQ(board.canSwap(c.x, c.y, c.dir), c.can) << c.board << " at " << c.x << "," << c.y << " dir " << c.dir;
    }
}

TEST(Swap, RunCheckSetsOffTheSpecialsOfItsCells) {
    // A row remover inside a vertical run goes off with the run: its row is
    // marked outward from it; the run's own cells get their status only when
    // the removal starts.
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board,
                                    "2 3 1 4 5\n"
                                    "3 4 1r 5 6\n"
                                    "4 5 1 6 2"));
    ASSERT_TRUE(board.piece_check_canRemove());
    EXPECT_EQ(codesOf(board), tidy(". . . . .\n2 1 0 1 2\n. . . . ."));
    ASSERT_EQ(board.m_vAniInfos.size(), 1u);
    EXPECT_EQ(board.m_vAniInfos[0].m_nKind, EFFECT_ROW);
    board.piece_changeStatusWithRemove();
    EXPECT_EQ(codesOf(board), tidy(". . 0 . .\n2 1 0 1 2\n. . 0 . ."));
}

TEST(Swap, PivotThatBecomesASpecialSurvivesACrossingBeam) {
    // Four 1s across with a row remover in the run: its beam crosses the
    // pivot, which is kept as the new special.
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board,
                                    "5 6 2 3\n"
                                    "1 1r 1 1\n"
                                    "2 3 4 5"));
    ASSERT_TRUE(board.piece_check_canRemove());
    ASSERT_EQ(runsOf(board), (std::vector<RunRec>{{1, 2, 0, 1, 0, 3, 0, 0}}));
    EXPECT_EQ(codesOf(board), tidy(". . . .\n. 0 1 2\n. . . .")) << "the pivot is left alone";
    EXPECT_EQ(board.findRemoveAlone(0, 1), -1);
    board.piece_changeStatusWithRemove();
    board.doFusionChangeStatus();
    EXPECT_EQ(board_fixture::render(board), tidy("5 6 2 3\n1c 1r 1 1\n2 3 4 5"));
    EXPECT_EQ(codesOf(board), tidy(". . . .\n. 0 0 0\n. . . ."));
}

TEST(Swap, PivotMarkedByAnEarlierRunKeepsNoSingleRecord) {
    // The row run and the column run of 1s share their pivot, the row
    // remover at the left of row 3; they stay apart because the crossing of
    // the 2s takes the one merge. The row run fires the remover first (its
    // own cell gets a single record at code 0); the column run of four then
    // keeps that cell as its new special, and its single record goes.
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board,
                                    "23 23 23 23 23 23 23\n"
                                    "1r 1 1 23 2 2 2\n"
                                    "1 23 23 23 23 23 2\n"
                                    "1 23 23 23 23 23 2\n"
                                    "1 23 23 23 23 23 23"));
    ASSERT_TRUE(board.piece_check_canRemove());
    ASSERT_EQ(runsOf(board),
              (std::vector<RunRec>{{1, 3, 6, 3, 4, 6, 1, 3}, {0, 0, 0, 3, 0, 2, 0, 0}, {1, 1, 0, 3, 0, 0, 0, 3}}));
    EXPECT_EQ(board.findRemoveAlone(0, 3), -1);
    EXPECT_GE(board.findRemoveAlone(1, 3), 0) << "the rest of the beam stays recorded";
    board.piece_changeStatusWithRemove();
    board.doFusionChangeStatus();
    EXPECT_EQ(board.getCellInfo(0, 3)->m_item.m_nSpecial, SPECIAL_ROW);
    EXPECT_EQ(board.getCellInfo(0, 3)->m_item.m_nRemoveStatus, 0);
}

TEST(Swap, OneCrossingMergedPerRunCheck) {
    // Two L shapes in one check: only the one whose row run was found last
    // becomes an area blast; the other stays two plain runs.
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, board_fixture::named("two_l_shapes")));
    ASSERT_TRUE(board.piece_check_canRemove());
    board.piece_changeStatusWithRemove();
    board.doFusionChangeStatus();
    EXPECT_EQ(board_fixture::render(board), tidy("1 2 3 5 2 3 1\n1 3 2 6 3 2 1\n1 1 1 4 1 1 1a"));
    EXPECT_EQ(codesOf(board), tidy("0 . . . . . 0\n0 . . . . . 0\n0 0 0 . 0 0 ."));
}

}  // namespace
