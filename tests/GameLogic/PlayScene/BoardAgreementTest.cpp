// Every sample level played on the board view with seeded swaps, put in
// by touch: after each round every occupied cell shows the model's piece
// in exactly one node of the piece layer, and no other node of that layer
// answers to a cell; a round that ends the level is checked once the
// level's end was posted. The levels are shared out over a few tests so that
// they run side by side.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "QuietStdout.h"
#include "RoundDriver.h"
#include "RoundDriverLevels.h"
#include "RoundPlaybackFixture.h"
#include "render/ArmatureDataManager.h"

namespace {

constexpr int kShares = 8;
constexpr int kRoundsPerLevel = 2;
// Nothing is timed here: frames of 1/30 s.
constexpr double kAgreementFrame = 1.0 / 30.0;
const char* const kDreamFlight = "play_ani.bundle/dream_fly_ani.ExportJson";

class BoardAgreementTest : public RoundPlaybackTest, public ::testing::WithParamInterface<int> {
protected:
    // Loads the level with the levels' databases in place, then puts the
    // test's resource roots back for the board view.
    bool loadLevel(const RoundDriverLevels::Level& level, uint32_t seed) {
        RoundDriverLevels levels(ORBIS_BINARY_DIR, ORBIS_SOURCE_DIR);
        RoundDriver::seedAll(seed);
        QuietStdout quiet;
        return RoundDriverLevels::load(m_board, level);
    }
};

TEST_P(BoardAgreementTest, PieceNodesAgreeWithTheModelAfterEveryRound) {
    std::vector<RoundDriverLevels::Level> all;
    {
        RoundDriverLevels levels(ORBIS_BINARY_DIR, ORBIS_SOURCE_DIR);
        std::string reason;
        ASSERT_TRUE(levels.ready(reason)) << reason;
        all = levels.levels();
    }
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kDreamFlight);
    int rounds = 0;
    for (size_t i = static_cast<size_t>(GetParam()); i < all.size(); i += kShares) {
        const RoundDriverLevels::Level& level = all[i];
        SCOPED_TRACE(level.name());
        if (m_pView) {
            m_pView->removeFromParent();
            m_pView = nullptr;
        }
        const uint32_t seed = static_cast<uint32_t>(level.key) + 11;
        ASSERT_TRUE(loadLevel(level, seed));
        ASSERT_NE(nullptr, makeBoardView());
        m_pView->setBoardTrace(false);
        EXPECT_EQ("", boardDisagreements()) << "as built";
        RoundDriver chooser(m_board, seed);
        for (int round = 0; round < kRoundsPerLevel && !m_board.isEndPlay(); ++round) {
            int x = 0;
            int y = 0;
            int dir = 0;
            if (!chooser.chooseSwap(x, y, dir)) {
                break;
            }
            clearRecords();
            swap(x, y, dir);
            // A round that ends the level keeps input off (a bonus phase
            // plays on to its end).
            ASSERT_TRUE(runUntilInputOrEnd(60.0, kAgreementFrame))
                << "round " << round << " neither gave input back nor ended the level";
            ++rounds;
            EXPECT_EQ("", boardDisagreements())
                << "after round " << round << " (" << x << ", " << y << " dir " << dir << ")";
        }
    }
    EXPECT_GT(rounds, 0);
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kDreamFlight);
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, BoardAgreementTest, ::testing::Range(0, kShares));

}  // namespace
