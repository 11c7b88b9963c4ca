// Scoring: the cascade multiplier, later runs and single removals doubled,
// goal matches of the scored cell, the level score with its notification,
// and the combo grade of a player round.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "RoundTestSupport.h"

namespace {

// Submits every cell of the board; the sum of their scores.
uint32_t submitAll(GameModel_Chessboard& board) {
    // A submit spends the cell's score, so a second pass over the same board would add nothing
    // unless cells were scored again in between.
    uint32_t total = 0;
    for (int y = 0; y < board.getRows(); ++y) {
        for (int x = 0; x < board.getCols(); ++x) {
            total += board.score_submit(x, y);
        }
    }
    return total;
}

// Plays one frame by hand for each case: count the earlier frames, find the runs, add the single
// removals, count this frame, start the removals, then score and submit. The steps depend on this
// order.
TEST(Score, FramesOfRunsAndSingles) {
    struct Case {
        const char* what;
        const char* board;
        int cascadeBefore;         // frames already played this round
        bool findRuns;             // a run check, else no run
        std::vector<int> singles;  // (x, y, delay, source) of single removals
        uint32_t score;
        int combo;
    };
    // A jewel is worth 30 times the cascade, so a run of three gives 90 in the first frame and 180
    // in the second. A second run in the same frame doubles again: 3 * 30 * 2 = 180, or 360 in the
    // second cascade. A beam's jewel in the third cascade gives 30 * 2 * 3 = 180. The flat 50 and
    // 100 stay the same in later cascades.
    const Case cases[] = {
        {"a run of three, first frame", "4 5 6\n1 1 1", 0, true, {}, 90, 3},
        {"a run of three in the second cascade", "4 5 6\n1 1 1", 1, true, {}, 180, 3},
        {"a second run in one frame scores double", "2 2 2\n1 1 1", 0, true, {}, 90 + 180, 6},
        {"the same in the second cascade", "2 2 2\n1 1 1", 1, true, {}, 180 + 360, 6},
        {"a run of four: its pivot scores the special's bonus, no combo",
         "4 5 6 4\n1 1 1 1",
         0,
         true,
         {},
         3 * 30 + 190,
         3},
        {"a jewel removed by a beam scores double", "4 5 6\n1 2 3", 0, false, {0, 0, 1, 0}, 60, 1},
        {"... times the cascade", "4 5 6\n1 2 3", 2, false, {0, 0, 1, 0}, 180, 1},
        {"a pet skill's jewel scores single", "4 5 6\n1 2 3", 0, false, {0, 0, 0, 1}, 30, 1},
        {"a pet skill's colour piece scores double", "8 8 8\n7 8 8", 0, false, {0, 0, 0, 1}, 1200, 1},
        {"a single inside a run is scored with the run", "4 5 6\n1 1 1", 0, true, {1, 0, 0, 0}, 90, 3},
        {"an obstacle removed alone: flat, no combo", "4 5 6\n8 2 3", 2, false, {0, 0, 0, 0}, 50, 0},
        {"a cover over a jewel: flat 100, the jewel nothing", "4 5 6\n1+k 2 3", 3, false, {0, 0, 0, 0}, 100, 1},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board)) << c.what;
        // No removal has been found yet, so these calls serve only to raise the cascade count.
        for (int i = 0; i < c.cascadeBefore; ++i) {
            board.round_keep_remove();
        }
        // The run check starts from empty removal lists, so it has to come before the singles are
        // added.
        if (c.findRuns) {
            ASSERT_TRUE(board.piece_check_canRemove()) << c.what;
        }
        // Four numbers make one removal; an empty list skips the loop, as 0 + 3 is not below 0.
        for (size_t i = 0; i + 3 < c.singles.size(); i += 4) {
            board.piece_remove_one(c.singles[i], c.singles[i + 1], c.singles[i + 2], c.singles[i + 3]);
        }
        // Counts the current frame before it is scored, so a first frame is multiplied by 1 and
        // not by 0.
        board.round_keep_remove();
        EXPECT_EQ(board.m_nCascade, c.cascadeBefore + 1) << c.what;
        board.piece_changeStatusWithRemove();
        board.calculatePieceScore();
        EXPECT_EQ(board.m_nComboCount, c.combo) << c.what;
        EXPECT_EQ(submitAll(board), c.score) << c.what;
        // The board is new for each case, so its level, round and goal scores must all equal the
        // sum just submitted.
        EXPECT_EQ(board.m_nScore, c.score) << c.what;
        EXPECT_EQ(board.m_nRoundScore, c.score) << c.what;
        EXPECT_EQ(board.m_goalInfo.m_nCurScore, c.score) << c.what;
    }
}

TEST(Score, ObstaclesHitInTheFrameScoreTheirHit) {
    // The frame as the board view runs it: the obstacle update comes before
    // the scoring, which scores every obstacle it recorded as worn.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> goals;
        uint32_t score;
    };
    // The block lies above the middle of the run and is worn by it. The three jewels give 90
    // either way; a goal of type 8, sub-type 0 lifts the block's part from 50 to 500.
    const Case cases[] = {
        {"a block worn next to a run", {}, 90 + 50},
        {"the same block counting for its goal", {{8, 0}}, 90 + 500},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, "4 8 6\n1 1 1")) << c.what;
        for (const auto& g : c.goals) {
            GameModel_ItemGoal goal;
            goal.m_nType = static_cast<uint8_t>(g.first);
            goal.m_nSubType = static_cast<uint8_t>(g.second);
            board.m_goalInfo.m_vItemGoals.push_back(goal);
        }
        ASSERT_TRUE(board.piece_check_canRemove()) << c.what;
        board.round_keep_remove();
        board.piece_changeStatusWithRemove();
        board.updateObstacleStatus();
        // The scoring reads this record, so a missing entry would show up below only as a wrong
        // sum.
        ASSERT_EQ(board.m_vItemUpdates.size(), 1u) << c.what;
        board.calculatePieceScore();
        // Only the three jewels of the run count for the combo; the worn block adds nothing.
        EXPECT_EQ(board.m_nComboCount, 3) << c.what;
        EXPECT_EQ(submitAll(board), c.score) << c.what;
    }
}

// Scores one cell directly, without a run or a counted frame, and reads its jewel and flat parts
// separately.
TEST(Score, GoalMatchOfTheScoredCell) {
    struct Case {
        const char* what;
        const char* cell;
        int special;
        std::vector<std::pair<int, int>> goals;  // (type, sub-type)
        int jewel;
        int flat;
    };
    // An obstacle with 2 in m_nSpecial matches sub-type 1 and not 0, while one with 0 still
    // matches sub-type 0. The flat parts of two goals do not add up: with the jewel's goal and the
    // ground's both set, the cell gets 50, not 50 + 200. A cover hides both the jewel and the
    // ground below it.
    const Case cases[] = {
        {"no goal", "8", 0, {}, 0, 50},
        {"obstacle counted for its goal", "8", 0, {{8, 0}}, 0, 500},
        {"sub-type compared with the hits less one", "8", 2, {{8, 1}}, 0, 500},
        {"a different sub-type does not count", "8", 2, {{8, 0}}, 0, 50},
        {"a cover counts by its level", "1+k", 0, {{11, 0}}, 0, 500},
        {"a jewel on a goal ground", "1+g", 0, {{16, 0}}, 30, 200},
        {"the jewel's own goal comes first", "1+g", 0, {{1, 0}, {16, 0}}, 30, 50},
        {"a ground under a cover is not seen", "1+k+g", 0, {{16, 0}}, 0, 100},
        {"a goal piece", "12", 0, {{12, 0}}, 0, 2000},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.cell)) << c.what;
        GameModel_ChessCell* cell = board.getCellInfo(0, 0);
        // Replaces the value the grid loaded, so each case sets the hits itself.
        cell->m_item.m_nSpecial = static_cast<uint8_t>(c.special);
        cell->onRemoveDidStart(1);
        for (const auto& g : c.goals) {
            GameModel_ItemGoal goal;
            goal.m_nType = static_cast<uint8_t>(g.first);
            goal.m_nSubType = static_cast<uint8_t>(g.second);
            board.m_goalInfo.m_vItemGoals.push_back(goal);
        }
        board.addCellScore(cell, 0, false, false);
        EXPECT_EQ(cell->m_score.m_nJewelScore, c.jewel) << c.what;
        EXPECT_EQ(cell->m_score.m_nFlatScore, c.flat) << c.what;
    }
    GameModel_Chessboard board;
    board.addCellScore(nullptr, 5, true, true);  // no cell: nothing to score
    EXPECT_EQ(board.m_nScore, 0u);
}

TEST(Score, EverySubmitPostsOnce) {
    // Declared before the board so that it is installed for everything the board does and outlives
    // it.
    round_support::NotifyRecorder recorder;
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "4 5 6\n1 1 1"));
    ASSERT_TRUE(board.piece_check_canRemove());
    board.round_keep_remove();
    board.piece_changeStatusWithRemove();
    board.calculatePieceScore();
    EXPECT_EQ(board.score_submit(0, 0), 30u);
    EXPECT_EQ(board.score_submit(0, 0), 0u) << "a submitted cell's score is spent";
    // This cell is on the board but not part of the run: it scores 0 and still posts. The next one
    // is off the board and posts nothing.
    EXPECT_EQ(board.score_submit(2, 1), 0u);
    EXPECT_EQ(board.score_submit(9, 9), 0u);
    const std::vector<round_support::Posted> posts = recorder.named("notify_chessboard_score_change");
    ASSERT_EQ(posts.size(), 3u) << "one per cell on the board, none off it";
    for (const round_support::Posted& p : posts) {
        EXPECT_EQ(p.payload, "0");
        EXPECT_TRUE(p.immediate);
    }
    // The total equals the count for the one name, so loading, finding and scoring the run posted
    // nothing of their own.
    EXPECT_EQ(recorder.posts.size(), 3u);
    EXPECT_EQ(board.m_nScore, 30u);
}

TEST(Score, ComboGrades) {
    // The grade steps up at 12, 18, 24 and 36 jewels, and the pairs sit on both sides of each
    // step. A count of -1 is expected to give the top grade as well.
    const std::pair<int, int> cases[] = {{0, 0},  {11, 0}, {12, 1}, {17, 1},  {18, 2}, {23, 2},
                                         {24, 3}, {35, 3}, {36, 4}, {500, 4}, {-1, 4}};
    for (const auto& c : cases) {
        GameModel_Chessboard board;
        board.m_nComboCount = c.first;
        EXPECT_EQ(board.getCombInfo(), c.second) << c.first << " jewels";
        // The pet trial flag overrides the count: even 500 jewels then give grade 0.
        board.m_bPetTrial = true;
        EXPECT_EQ(board.getCombInfo(), 0) << c.first << " jewels on the pet trial board";
    }
}

TEST(Score, ACoverCountsForItsGoalByItsLevel) {
    // A cover at level 2 matches the goal of sub-type 1 (its level less one).
    const std::pair<int, int> cases[] = {{1, 500}, {2, 100}, {0, 100}};
    for (const auto& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, "1+k"));
        GameModel_ChessCell* cell = board.getCellInfo(0, 0);
        // Overwrites the level the grid gave the cover. Level 2 less one is 1, so only the first
        // goal matches and gives 500; sub-types 2 and 0 leave the plain 100 of a cover.
        cell->m_sky.m_nLevel = 2;
        cell->m_sky.m_nMax = 3;
        GameModel_ItemGoal goal;
        goal.m_nType = SKY_COVER;
        goal.m_nSubType = static_cast<uint8_t>(c.first);
        board.m_goalInfo.m_vItemGoals.push_back(goal);
        board.addCellScore(cell, 0, false, false);
        EXPECT_EQ(cell->m_score.m_nFlatScore, c.second) << "goal sub-type " << c.first;
        // The jewel under the cover scores nothing, whether or not the goal matches.
        EXPECT_EQ(cell->m_score.m_nJewelScore, 0) << "goal sub-type " << c.first;
    }
}

}  // namespace
