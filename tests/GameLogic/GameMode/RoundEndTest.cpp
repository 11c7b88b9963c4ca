// What the board does by itself at the end of a player round: spreading
// type-9 pieces, crawling covers, covers thrown by type-15 pieces and goals
// that grow with the obstacles on the board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "RoundTestSupport.h"
#include "SeededRuns.h"
#include "Vesk/Vesk_DefaultEngine.h"

namespace {

using board_fixture::render;
using round_support::tidy;

// The neighbours come in a random order: every case runs under several
// seeds of the shared engine.
constexpr int s_nSeeds = 12;

// A plain jewel anywhere on the board wins over a special, even across spreaders. The left
// spreader at x=1 has only 1r above and 2c below to take, the right one at x=3 has the 3 at x=4,
// so that 3 turns into a 9 under every seed.
TEST(RoundEnd, SpreaderTakesAPlainJewelBeforeASpecial) {
    seeded_runs::forEachSeed(s_nSeeds, [&] {
        GameModel_Chessboard board;
        // The left spreader sees only specials, the right one a plain jewel.
        ASSERT_TRUE(board_fixture::load(board,
                                        "23 1r 23 23 23\n"
                                        "23 9  23 9  3\n"
                                        "23 2c 23 23 23"));
        board.doItemAutoAction1();
        EXPECT_EQ(tidy("23 1r 23 23 23\n23 9 23 9 9\n23 2c 23 23 23\n"), tidy(render(board)));
        // A single entry also shows that the left spreader did not take a special in the same
        // call: the whole board spreads by one cell, not one per spreader.
        ASSERT_EQ(1u, board.m_vAutoActionUpdates.size());
        EXPECT_EQ(4, board.m_vAutoActionUpdates[0].m_nX);
        EXPECT_EQ(1, board.m_vAutoActionUpdates[0].m_nY);
        EXPECT_EQ(UPDATE_PIECE, board.m_vAutoActionUpdates[0].m_nKind);
    });
}

// With no plain jewel left, either special may go, depending on the seed, so the checks follow the
// cell the board reports instead of a fixed one.
TEST(RoundEnd, SpreaderFallsBackOnASpecialAndTakesOneCellPerCall) {
    seeded_runs::forEachSeed(s_nSeeds, [&] {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, "23 1r 23\n23 9 23\n23 2c 23"));
        board.doItemAutoAction1();
        ASSERT_EQ(1u, board.m_vAutoActionUpdates.size());
        const GameModel_ItemUpdateInfo taken = board.m_vAutoActionUpdates[0];
        EXPECT_EQ(1, taken.m_nX);
        // The two candidates sit above and below the spreader in column 1. The mirror 2 - y
        // therefore finds the one that was not taken: 0 gives 2 and 2 gives 0.
        EXPECT_TRUE(taken.m_nY == 0 || taken.m_nY == 2);
        const GameModel_ChessCell* cell = board.getCellInfo(taken.m_nX, taken.m_nY);
        EXPECT_EQ(ITEM_SPREADER, cell->m_item.m_nType);
        // The taken jewel's special must not survive on the new spreader, or the piece would carry
        // both roles.
        EXPECT_EQ(SPECIAL_PLAIN, cell->m_item.m_nSpecial);
        // The other special is still a jewel.
        EXPECT_TRUE(board.getCellInfo(1, 2 - taken.m_nY)->m_item.isSpecialJewel());
    });
}

// The three calls share one board and build on each other: the flag each call leaves behind
// decides what the next one does. The spreader has a single neighbour, so no seeds are needed.
TEST(RoundEnd, SpreadWaitsForACascadeWithoutAHitSpreader) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "9 1"));
    // Set by hand in place of a real hit. The call that finds it set skips the spread and clears
    // it, so a hit holds the spread back for one call only.
    board.m_bSpreaderHit = true;
    board.roundEndAndDoAutoAction(true);
    EXPECT_EQ(tidy("9 1"), tidy(render(board)));
    EXPECT_TRUE(board.m_vAutoActionUpdates.empty());
    EXPECT_FALSE(board.m_bSpreaderHit);

    board.m_bSpreaderHit = true;
    board.roundEndAndDoAutoAction(false);  // only lifts the block
    EXPECT_FALSE(board.m_bSpreaderHit);
    EXPECT_EQ(tidy("9 1"), tidy(render(board)));

    // The flag is already down from the call before, so this one spreads and the 1 becomes a 9.
    board.roundEndAndDoAutoAction(true);
    EXPECT_EQ(tidy("9 9"), tidy(render(board)));
}

// Both pieces have uncovered jewels beside them, so a target is there to take and only their own
// cover holds them back.
TEST(RoundEnd, CoveredSpreaderAndThrowerDoNothing) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "9+k 1 15+k 2"));
    board.doItemAutoAction1();
    board.doItemAutoAction2();
    EXPECT_EQ(tidy("9+k 1 15+k 2"), tidy(render(board)));
    EXPECT_TRUE(board.m_vAutoActionUpdates.empty());
}

// Covers are tried from the last collected to the first, in repeated passes until none can move.
// In "1 2+k 3+k" the cover at x=2 is blocked at first, the one at x=1 goes to 0, and the next pass
// brings 2 to 1. Each cover has at most one free jewel when its turn comes, so the results need no
// seeds.
TEST(RoundEnd, CoversCrawlOncePerCallAndFillLeftCellsInLaterPasses) {
    struct Move {
        int fromX, toX;
    };
    struct Case {
        const char* what;
        const char* before;
        const char* after;
        std::vector<Move> moves;  // all in row 0
    };
    const Case cases[] = {
        {"the cover next to the free jewel moves first, the other follows in the next pass",
         "1 2+k 3+k",
         "1+k 2+k 3",
         {{1, 0}, {2, 1}}},
        {"the last collected cover moves first; the one before takes its cell in the same pass",
         "1+k 2+k 3",
         "1 2+k 3+k",
         {{1, 2}, {0, 1}}},
        {"two covers, one free jewel between them: the last collected takes it", "1+k 2 3+k", "1+k 2+k 3", {{2, 1}}},
        {"no jewel beside it: the cover stays", "23 1+k 23", "23 1+k 23", {}},
        {"a cover moves at most once", "1+k 2 3", "1 2+k 3", {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.before));
        board.doSkyAutoAction();
        EXPECT_EQ(tidy(c.after), tidy(render(board)));
        // The move list is compared in order, since the order tells one pass from two. The size
        // must match first because the loop indexes both lists.
        ASSERT_EQ(c.moves.size(), board.m_vSkyMoves.size());
        for (size_t i = 0; i < c.moves.size(); ++i) {
            const GameModel_SkyMoveInfo& move = board.m_vSkyMoves[i];
            EXPECT_EQ(c.moves[i].fromX, move.m_nFromX);
            EXPECT_EQ(c.moves[i].toX, move.m_nToX);
            EXPECT_EQ(0, move.m_nFromY);
            EXPECT_EQ(0, move.m_nToY);
            EXPECT_EQ(SKY_COVER, move.m_nSkyType);
        }
    }
}

TEST(RoundEnd, CoverKeepsItsLevelsWhenItCrawls) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "23 1+k 2"));
    // Level 1 of 2 differs from a fresh cover's level 0 and from its own maximum, so a reset or a
    // mix-up of the two fields would show. The obstacle at x=0 leaves x=2 as the only way to go.
    GameModel_ChessCell_Sky& sky = board.getCellInfo(1, 0)->m_sky;
    sky.m_nLevel = 1;
    sky.m_nMax = 2;
    board.doSkyAutoAction();
    const GameModel_ChessCell_Sky& moved = board.getCellInfo(2, 0)->m_sky;
    EXPECT_EQ(SKY_COVER, moved.m_nType);
    EXPECT_EQ(1, moved.m_nLevel);
    EXPECT_EQ(2, moved.m_nMax);
    EXPECT_EQ(0, board.getCellInfo(1, 0)->m_sky.m_nType);
}

// Rows count from the bottom: the second of the four text lines is y=2, so cell (0, 2) is the 2c
// left of the upper thrower.
TEST(RoundEnd, TypeFifteenCoversOneNeighbouringJewel) {
    seeded_runs::forEachSeed(s_nSeeds, [&] {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board,
                                        "23 1+k 23\n"
                                        "2c 15 23\n"
                                        "23 3+k 23\n"
                                        "23 23 15\n"));
        // The cover's highest level is kept as it was.
        board.getCellInfo(0, 2)->m_sky.m_nMax = 2;
        // A leftover level that the throw has to overwrite: the new cover starts at level 0, while
        // the maximum of 2 stays.
        board.getCellInfo(0, 2)->m_sky.m_nLevel = 2;
        board.doItemAutoAction2();
        // The upper thrower covers its only free jewel (a special counts);
        // the lower one sees only obstacles and a covered jewel.
        ASSERT_EQ(1u, board.m_vAutoActionUpdates.size());
        EXPECT_EQ(0, board.m_vAutoActionUpdates[0].m_nX);
        EXPECT_EQ(2, board.m_vAutoActionUpdates[0].m_nY);
        EXPECT_EQ(UPDATE_SKY, board.m_vAutoActionUpdates[0].m_nKind);
        const GameModel_ChessCell_Sky& sky = board.getCellInfo(0, 2)->m_sky;
        EXPECT_EQ(SKY_COVER, sky.m_nType);
        EXPECT_EQ(0, sky.m_nLevel);
        EXPECT_EQ(2, sky.m_nMax);
        EXPECT_EQ(2, board.getCellInfo(0, 2)->m_item.m_nType);
    });
}

// A target rises to the pieces on the board plus those collected when that is more, and never
// falls: 9 + 3 = 12 replaces 10, but 1 + 3 = 4 leaves 10 alone. The type of the first goal decides
// for the whole list, so a jewel or type 25 in front also stops the type-9 goal behind it.
TEST(RoundEnd, GrowingGoalsFollowTheBoard) {
    struct Case {
        const char* what;
        const char* board;
        std::vector<GameModel_ItemGoal> goals;
        std::vector<int> targets;
        size_t posts;
    };
    const Case cases[] = {
        {"nine spreaders on the board and three collected raise 10 to 12",
         "9 9 9\n9 9 9\n9 9 9",
         {{9, 0, 10, 3}},
         {12},
         1},
        {"a goal already above the board stays", "9 1 1\n1 1 1\n1 1 1", {{9, 0, 10, 3}}, {10}, 0},
        {"covers count by their cover type, the sub-type is not compared",
         "1+k 2+k 3\n4 5 6\n1 2 3",
         {{11, 4, 1, 0}, {9, 0, 0, 0}},
         {2, 0},
         1},
        {"both goals raised, one post each", "9 1+k 1\n1 1 1\n1 1 1", {{9, 0, 0, 0}, {11, 0, 0, 0}}, {1, 1}, 2},
        {"a first goal of jewels grows nothing", "9 9 9\n1 1 1\n1 1 1", {{1, 0, 1, 0}, {9, 0, 0, 0}}, {1, 0}, 0},
        {"a first goal of type 25 grows nothing", "25 9 9\n1 1 1\n1 1 1", {{25, 0, 0, 0}, {9, 0, 0, 0}}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the posts counted below belong to this board alone.
        round_support::NotifyRecorder recorder;
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board));
        board.m_goalInfo.m_nKind = GOAL_ITEMS;
        board.m_goalInfo.m_vItemGoals = c.goals;
        board.checkGoalItemsChanged();
        for (size_t i = 0; i < c.targets.size(); ++i) {
            EXPECT_EQ(c.targets[i], board.m_goalInfo.m_vItemGoals[i].m_nTarget) << "goal " << i;
        }
        const auto posted = recorder.named("notify_chessboard_goal_change");
        // One post for each raised target and none for a goal that stays, as in the cover case,
        // where only the first of two goals grows.
        EXPECT_EQ(c.posts, posted.size());
        for (const auto& post : posted) {
            EXPECT_EQ("", post.payload);
            EXPECT_TRUE(post.immediate);
        }
    }
}

// Types 1 and 25, which block the whole list when they come first in the test above, are among
// those that answer false here.
TEST(RoundEnd, ShouldGoalGrowByType) {
    const std::pair<int, bool> cases[] = {{1, false}, {7, false},  {8, true},   {9, true}, {11, true},
                                          {24, true}, {25, false}, {26, false}, {27, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, GameModel_Chessboard::shoudldItemGoalChangingAfterDrop(c.first)) << c.first;
    }
}

TEST(RoundEnd, TheRoundEndRunsTheThreeActionsInTurn) {
    // Whichever of the acting pieces a board holds, the round end does what
    // the three actions called in turn do, with the same draws.
    const char* const boards[] = {
        "9 1 2\n3 4 5",       // a spreader alone
        "1 2+k 3\n4 5 6",     // a cover alone
        "15 1 2\n3 4 5",      // a thrower alone
        "9 1 2+k\n15 4 5",    // all three
        "9+k 1 15+L\n3 4 5",  // a covered spreader and a locked thrower
        "1 2 3\n4 5 6",       // none
    };
    for (const char* grid : boards) {
        SCOPED_TRACE(grid);
        GameModel_Chessboard whole;
        GameModel_Chessboard inTurn;
        ASSERT_TRUE(board_fixture::load(whole, grid));
        ASSERT_TRUE(board_fixture::load(inTurn, grid));
        // Both boards are loaded before the reset, so each run starts from the same engine state
        // whatever loading may have drawn.
        Vesk_DefaultEngine::reset();
        whole.roundEndAndDoAutoAction(true);
        // A copy, not a reference: the next reset would otherwise change the state kept for the
        // comparison.
        const auto afterWhole = Vesk_DefaultEngine::engine();
        Vesk_DefaultEngine::reset();
        inTurn.doItemAutoAction1();
        inTurn.doSkyAutoAction();
        inTurn.doItemAutoAction2();
        // Goals are counted after all three actions, which may have added spreaders or covers, and
        // the moves are searched last, on the final pieces.
        inTurn.checkGoalItemsChanged();
        inTurn.findCanRemove();
        EXPECT_EQ(render(whole), render(inTurn));
        // Equal engine states mean both ways drew equally often. An extra draw could leave this
        // board the same and still change every later round.
        EXPECT_TRUE(afterWhole == Vesk_DefaultEngine::engine());
        EXPECT_EQ(whole.m_vAutoActionUpdates.size(), inTurn.m_vAutoActionUpdates.size());
        EXPECT_EQ(whole.m_vSkyMoves.size(), inTurn.m_vSkyMoves.size());
        EXPECT_EQ(whole.m_vCanRemoveList, inTurn.m_vCanRemoveList);
    }
}

// Swapping the 2 with the 1 at its right lines up three 1s, the only move on this board. Loading
// leaves the list empty, and the round end fills it even when told to run no actions.
TEST(RoundEnd, AutoActionsRebuildThePossibleMoves) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1 1 2 1\n3 4 5 6"));
    ASSERT_TRUE(board.m_vCanRemoveList.empty());
    board.roundEndAndDoAutoAction(false);
    EXPECT_FALSE(board.m_vCanRemoveList.empty());
}

}  // namespace
