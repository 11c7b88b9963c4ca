// Moves and seconds, the end-of-play test, the score bar with its stars,
// the goal percent and the count-down pieces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "RoundTestSupport.h"

namespace {

// Sets counters, goals and star values directly on a fresh board and checks what the end-of-play,
// progress and percent queries derive from them. One helper switches a board to item goals given
// as (collected, target) pairs, the other lays count-down pieces on a one-row board with an open
// score goal. The count-down tests then follow the pieces through a tick, an explosion and the
// resets that allow the next tick.
void setItemGoals(GameModel_Chessboard& board, const std::vector<std::pair<int, int>>& collectedOfTarget) {
    board.m_goalInfo.m_nKind = GOAL_ITEMS;
    board.m_goalInfo.m_vItemGoals.clear();
    for (const auto& goal : collectedOfTarget) {
        GameModel_ItemGoal item;
        item.m_nType = ITEM_BLOCK_TWO_HITS;
        item.m_nCollected = static_cast<uint16_t>(goal.first);
        item.m_nTarget = static_cast<uint16_t>(goal.second);
        board.m_goalInfo.m_vItemGoals.push_back(item);
    }
}

TEST(EndPlay, MovesSecondsAndGoals) {
    // Declared ahead of the boards because a hidden-level board holds only a pointer to it.
    HideLevelPointInfo hidden(1, 90, 5000, 30);
    enum Board { Moves, Hidden, Arena, PetTrial };
    struct Case {
        const char* what;
        Board kind;
        int limit, extra, used, seconds;
        std::vector<std::pair<int, int>> goals;  // (collected, target); empty: score goal 1000 at 0
        bool endPlay;
    };
    // A limit of 20 plus 2 extra gives 22 moves: 21 used leave one, 22 used end play with the
    // score goal still open. The arena row without any moves plays on while it has seconds, but a
    // reached goal ends it early. The pet trial row stays false although its 5 moves are used and
    // its goal is met.
    const Case cases[] = {
        {"moves left, not won", Moves, 20, 2, 21, 0, {}, false},
        {"limit plus extra used", Moves, 20, 2, 22, 0, {}, true},
        {"moves left, one goal short", Moves, 20, 0, 3, 0, {{10, 10}, {3, 5}}, false},
        {"moves left, every goal collected", Moves, 20, 0, 3, 0, {{10, 10}, {5, 5}}, true},
        {"a hidden level with seconds left", Hidden, 0, 0, 0, 1, {}, false},
        {"a hidden level out of seconds, moves ignored", Hidden, 20, 0, 0, 0, {}, true},
        {"the arena with seconds and used-up moves", Arena, 0, 0, 0, 30, {}, false},
        {"the arena won with seconds left", Arena, 0, 0, 0, 30, {{1, 1}}, true},
        {"the pet trial out of moves and won", PetTrial, 5, 0, 5, 0, {{1, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameModel_Chessboard board;
        board.m_pHideLevelInfo = c.kind == Hidden ? &hidden : nullptr;
        board.m_bArena = c.kind == Arena;
        board.m_bPetTrial = c.kind == PetTrial;
        board.m_nStepLimit = static_cast<uint16_t>(c.limit);
        board.m_nExtraSteps = static_cast<uint16_t>(c.extra);
        board.m_nStepsUsed = static_cast<uint16_t>(c.used);
        board.m_nSecondsLeft = static_cast<int16_t>(c.seconds);
        // With the score at 0 this goal is open, so a row without item goals can end only through
        // its moves or seconds.
        board.m_goalInfo.m_nTargetScore = 1000;
        if (!c.goals.empty()) {
            // Changes the goal kind as well, so the open score target of 1000 no longer keeps the
            // level from being won.
            setItemGoals(board, c.goals);
        }
        EXPECT_EQ(c.endPlay, board.isEndPlay());
    }
}

TEST(EndPlay, ReduceStepsStopsAtTheLimitAndPosts) {
    // Has to exist before reduceSteps runs, or the post would go unrecorded.
    round_support::NotifyRecorder recorder;
    GameModel_Chessboard board;
    board.m_nStepLimit = 20;
    board.m_nExtraSteps = 2;
    board.m_nStepsUsed = 21;
    // 21 used plus 2 would be 23; the count stops at 20 + 2 = 22, and the cut-off step still posts
    // exactly one change.
    board.reduceSteps(2);
    EXPECT_EQ(22, board.m_nStepsUsed);
    EXPECT_EQ(0, board.getPlaySteps());
    const auto posted = recorder.named(GameModel_Chessboard::s_szStepChange);
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ("", posted[0].payload);
    EXPECT_TRUE(posted[0].immediate);
}

TEST(EndPlay, CountDownTicksOneSecondAndStaysAtZero) {
    HideLevelPointInfo hidden(1, 1, 5000, 30);
    GameModel_Chessboard board;
    board.m_pHideLevelInfo = &hidden;
    // The hidden level must be attached first, because clearInfo is what gives the board its
    // starting second.
    board.clearInfo();
    board.m_goalInfo.m_nTargetScore = 5000;
    ASSERT_EQ(1, board.m_nSecondsLeft);
    EXPECT_FALSE(board.isEndPlay());
    // The argument does not set the size of the tick: 0.0f still takes one second, and 5.0f below
    // takes nothing once the count is at 0.
    board.doLevelCountDown(0.0f);
    EXPECT_EQ(0, board.m_nSecondsLeft);
    EXPECT_TRUE(board.isEndPlay());
    board.doLevelCountDown(5.0f);
    EXPECT_EQ(0, board.m_nSecondsLeft);
}

TEST(EndPlay, ScoreBarAndStars) {
    struct Case {
        int stars[4];
        uint16_t percents[4];
        uint32_t score;
        float percent;
        int starsReached;
    };
    // The bar runs linearly between neighbouring star scores. 4000 lies halfway from 3000 to 5000,
    // so it shows the middle of 70 and 90, which is 80; 5250 lies halfway from 5000 to 5500 and
    // shows 95. The fourth score is only the end of the bar: 6000 stops at 100 percent and still
    // gives 3 stars.
    const Case cases[] = {
        {{1000, 3000, 5000, 5500}, {20, 70, 90, 100}, 0, 0.0f, 0},
        {{1000, 3000, 5000, 5500}, {20, 70, 90, 100}, 500, 10.0f, 0},
        {{1000, 3000, 5000, 5500}, {20, 70, 90, 100}, 1000, 20.0f, 1},
        {{1000, 3000, 5000, 5500}, {20, 70, 90, 100}, 4000, 80.0f, 2},
        {{1000, 3000, 5000, 5500}, {20, 70, 90, 100}, 5250, 95.0f, 3},
        {{1000, 3000, 5000, 5500}, {20, 70, 90, 100}, 6000, 100.0f, 3},
        // A level row without star values: full from the first query on.
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 100.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        GameModel_Chessboard board;
        for (int i = 0; i < 4; ++i) {
            board.m_nStarScores[i] = c.stars[i];
            board.m_nStarPercents[i] = c.percents[i];
        }
        board.m_goalInfo.m_nCurScore = c.score;
        // Starts at a value no row expects, so a row with 0 stars passes only if the query really
        // writes its result.
        int stars = -1;
        EXPECT_FLOAT_EQ(c.percent, board.getProgressPer(stars));
        EXPECT_EQ(c.starsReached, stars);
    }
}

TEST(EndPlay, GoalPercent) {
    struct Case {
        const char* what;
        uint32_t score, target;
        std::vector<std::pair<int, int>> goals;  // used when not empty
        // Needed besides the list, since an empty list alone could not tell a score goal from an
        // item goal without entries.
        bool itemGoals;
        int percent;
    };
    // 50000000 times 100 is 5000000000, beyond the 32-bit maximum of 4294967295, so the product
    // needs a wider type. For items, 2/4 and 9/10 give 50 and 90, mean 70. 1/3 and 2/3 truncate to
    // 33 and 66, and 99 / 2 truncates to 49, where exact terms would give 50.
    const Case cases[] = {
        {"a quarter of the score", 250, 1000, {}, false, 25},
        {"score beyond the target is not capped", 1500, 1000, {}, false, 150},
        {"truncated", 999, 1000, {}, false, 99},
        {"a score target of 0 counts as reached", 0, 0, {}, false, 100},
        {"a score whose hundredfold passes 32 bits", 50000000, 100000000, {}, false, 50},
        {"the mean of the item goals", 0, 0, {{2, 4}, {9, 10}}, true, 70},
        {"each term truncated before the mean", 0, 0, {{1, 3}, {2, 3}}, true, 49},
        {"an item target of 0 counts as reached", 0, 0, {{0, 0}, {5, 10}}, true, 75},
        {"no item goal", 0, 0, {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameModel_Chessboard board;
        board.m_goalInfo.m_nCurScore = c.score;
        board.m_goalInfo.m_nTargetScore = c.target;
        if (c.itemGoals) {
            setItemGoals(board, c.goals);
        }
        EXPECT_EQ(c.percent, board.getTargetGoalPercent());
    }
}

// A count-down piece with `rounds` left at each listed cell of a 4 x 1 board
// of plain filler pieces.
void loadCountDowns(GameModel_Chessboard& board, const std::vector<int>& rounds) {
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(board_fixture::load(board, "14 14 23 14"));
    // Column 2 is skipped and keeps its filler piece, which must neither tick nor appear among the
    // updates.
    const int cells[] = {0, 1, 3};
    for (size_t i = 0; i < rounds.size(); ++i) {
        board.getCellInfo(cells[i], 0)->m_item.m_nSpecial = static_cast<uint8_t>(rounds[i]);
    }
    // Keeps the level unwon while the score is 0; the test of a won level raises the score to this
    // value.
    board.m_goalInfo.m_nTargetScore = 1000;
}

TEST(EndPlay, CountDownPiecesTickAndExplode) {
    GameModel_Chessboard board;
    loadCountDowns(board, {1, 3, 1});
    const auto updates = board.checkCountDownPieceItem();
    ASSERT_EQ(3u, updates.size());
    const int xs[] = {0, 1, 3};
    for (size_t i = 0; i < updates.size(); ++i) {
        EXPECT_EQ(xs[i], updates[i].m_nX);
        EXPECT_EQ(0, updates[i].m_nY);
        EXPECT_EQ(UPDATE_PIECE, updates[i].m_nKind);
        // The value is 0 even for the middle piece, which still has 2 rounds left, so the
        // remaining rounds have to be read from the cell.
        EXPECT_EQ(0, updates[i].m_nValue);
    }
    EXPECT_EQ(0, board.getCellInfo(0, 0)->m_item.m_nSpecial);
    EXPECT_EQ(2, board.getCellInfo(1, 0)->m_item.m_nSpecial);
    EXPECT_TRUE(board.m_bCountDownExploded);
    // Both pieces that ran out start their removal with delay code 0.
    EXPECT_EQ("0 . . 0\n", round_support::codesOf(board));

    // Once per player round: the next call changes nothing until the next
    // round clears the flag.
    EXPECT_TRUE(board.checkCountDownPieceItem().empty());
    EXPECT_EQ(2, board.getCellInfo(1, 0)->m_item.m_nSpecial);
    board.resetAllStepInfos();
    board.clearPlayerStepInfo();
    // The two pieces already at 0 are reported again, which is why the count is still 3 although
    // only the middle piece goes down.
    EXPECT_EQ(3u, board.checkCountDownPieceItem().size());
    EXPECT_EQ(1, board.getCellInfo(1, 0)->m_item.m_nSpecial);
}

TEST(EndPlay, CountDownPiecesInAWonLevelOrTheBonusPhase) {
    {
        SCOPED_TRACE("won: the pieces reach 0 and stay");
        GameModel_Chessboard board;
        loadCountDowns(board, {1, 0, 2});
        // Equals the target set by loadCountDowns, so the level counts as won before the tick.
        board.m_goalInfo.m_nCurScore = 1000;
        EXPECT_EQ(3u, board.checkCountDownPieceItem().size());
        EXPECT_EQ(0, board.getCellInfo(0, 0)->m_item.m_nSpecial);
        // A piece that is already at 0 stays there instead of going below.
        EXPECT_EQ(0, board.getCellInfo(1, 0)->m_item.m_nSpecial);
        EXPECT_EQ(1, board.getCellInfo(3, 0)->m_item.m_nSpecial);
        EXPECT_FALSE(board.m_bCountDownExploded);
        EXPECT_EQ(". . . .\n", round_support::codesOf(board));
    }
    {
        SCOPED_TRACE("bonus phase: nothing ticks");
        GameModel_Chessboard board;
        loadCountDowns(board, {1, 1, 1});
        // Set after loading; the score goal is still open here, so it is the mode and not a win
        // that stops the ticking.
        board.m_nHeroMode = HERO_SPECIALS_LEFT;
        EXPECT_TRUE(board.checkCountDownPieceItem().empty());
        EXPECT_EQ(1, board.getCellInfo(0, 0)->m_item.m_nSpecial);
        EXPECT_FALSE(board.m_bCountDownExploded);
    }
}

}  // namespace
