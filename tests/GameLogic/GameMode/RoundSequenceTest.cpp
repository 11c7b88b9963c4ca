// The round sequence's steps on small boards: which step follows which,
// the round stage it moves on, and the automatic actions only in the first
// will-end of a player round. (Whole levels played through it are the
// round driver's tests.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_RoundSequence.h"
#include "support/TestSupport.h"

namespace {

using Sequence = GameModel_RoundSequence;

const char* stepName(Sequence::Step step) {
    static const char* const names[] = {"frame",     "remove",         "remove_end", "drop_begin",
                                        "drop",      "drop_end",       "will_end",   "will_end_check",
                                        "frame_end", "round_will_end", "reshuffle"};
    return names[step];
}

class RoundSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    // Loads the grid with no feeder above the top row (no new piece enters),
    // a goal out of reach, and the runs of the grid found.
    void load(const std::string& grid) {
        ASSERT_TRUE(board_fixture::load(m_board, grid));
        m_board.clearPlayerStepInfo();
        m_board.m_goalInfo.m_nTargetScore = 1000000;
        for (int x = 0; x < m_board.getCols(); ++x) {
            m_board.getCellInfo(x, m_board.getRows() - 1)->m_terrain.m_nDirs[0] = DIR_NONE;
        }
        ASSERT_TRUE(m_board.piece_check_canRemove());
    }

    // Advances from the frame begin until the sequence stops, the caller's
    // steps doing nothing but the removal step's close; the steps run, by
    // name, joined by blanks.
    std::string play(int32_t& stage) {
        Sequence sequence(m_board);
        std::string trace;
        Sequence::Step step = Sequence::STEP_FRAME_BEGIN;
        for (int guard = 0; guard < 100; ++guard) {
            trace += std::string(trace.empty() ? "" : " ") + stepName(step);
            if (step == Sequence::STEP_ROUND_WILL_END || step == Sequence::STEP_RESHUFFLE) {
                break;
            }
            if (step == Sequence::STEP_REMOVE) {
                sequence.finishRemoval();
            }
            if (step == Sequence::STEP_WILL_END) {
                spreadBeforeCheck = false;
            }
            step = sequence.advance(step, stage);
            if (step == Sequence::STEP_WILL_END_CHECK) {
                spreadBeforeCheck = !m_board.m_vAutoActionUpdates.empty();
            }
        }
        return trace;
    }

    GameModel_Chessboard m_board;
    bool spreadBeforeCheck = false;
};

TEST_F(RoundSequenceTest, StepsOfOneFrameWithAndWithoutADrop) {
    struct Case {
        const char* what;
        const char* grid;
        const char* trace;
    };
    const Case cases[] = {
        {"the run's cells have pieces above them", "4 5 6\n1 1 1\n2 3 2\n3 2 3",
         "frame remove remove_end drop_begin drop drop_end will_end will_end_check frame_end round_will_end"},
        {"nothing falls: the will-end follows the drop begin at once", "1 1 1\n2 3 2\n3 2 3",
         "frame remove remove_end drop_begin will_end will_end_check frame_end round_will_end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.grid);
        int32_t stage = Sequence::STAGE_PLAYER_MOVE;
        EXPECT_EQ(c.trace, play(stage));
        EXPECT_EQ(Sequence::STAGE_AUTO_ACTIONS_DONE, stage);
        EXPECT_EQ(1, m_board.m_nCascade);
    }
}

TEST_F(RoundSequenceTest, AFallThatMakesARunStartsTheNextFrameAndTheCascadeGrows) {
    // Once the 1s go, the top row's 2 falls onto the two 2s below it; the
    // column they leave has nothing above it, and no move is left.
    load("4 2 5\n1 1 1\n3 2 4\n4 2 3");
    int32_t stage = Sequence::STAGE_PLAYER_MOVE;
    EXPECT_EQ(
        "frame remove remove_end drop_begin drop drop_end frame remove remove_end drop_begin "
        "will_end will_end_check frame_end reshuffle",
        play(stage));
    EXPECT_EQ(2, m_board.m_nCascade);
}

TEST_F(RoundSequenceTest, AutomaticActionsOnlyInThePlayerRoundsFirstWillEnd) {
    // A spreader beside a jewel, away from the run.
    const char* grid = "4 5 6 9\n1 1 1 5\n2 3 2 6\n3 2 3 4";
    struct Case {
        const char* what;
        int32_t stage;
        int32_t stageAfter;
        bool spreads;
    };
    const Case cases[] = {
        {"a player round", Sequence::STAGE_PLAYER_MOVE, Sequence::STAGE_AUTO_ACTIONS_DONE, true},
        {"its actions ran already", Sequence::STAGE_AUTO_ACTIONS_DONE, Sequence::STAGE_AUTO_ACTIONS_DONE, false},
        {"a booster or pet round", Sequence::STAGE_ACTIVE, Sequence::STAGE_ACTIVE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(grid);
        int32_t stage = c.stage;
        EXPECT_EQ(c.stage == Sequence::STAGE_PLAYER_MOVE, Sequence::runsAutoActions(c.stage));
        play(stage);
        EXPECT_EQ(c.stageAfter, stage);
        EXPECT_EQ(c.spreads, spreadBeforeCheck);
    }
}

TEST_F(RoundSequenceTest, BoardTraceOnlyWhenAsked) {
    for (const bool trace : {false, true}) {
        load("4 5 6\n1 1 1\n2 3 2\n3 2 3");
        Sequence sequence(m_board);
        sequence.setBoardTrace(trace);
        int32_t stage = Sequence::STAGE_PLAYER_MOVE;
        Sequence::Step step = Sequence::STEP_FRAME_BEGIN;
        while (step != Sequence::STEP_DROP_END) {
            step = sequence.advance(step, stage);
        }
        ::testing::internal::CaptureStdout();
        sequence.advance(step, stage);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(trace, printed.find("-----") != std::string::npos) << printed;
    }
}

}  // namespace
