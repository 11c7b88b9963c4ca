// Sample levels played on the board view from the first swap to their
// end: each swap is chosen from the model's possible moves with a seed and
// put in as a drag whenever the board takes input. Every level ends with
// exactly one end notification, input off and the pieces agreeing with the
// model; level 1 is won through its bonus phase and level 21's boss uses
// its skills on the way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameMode/ConfigData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "QuietStdout.h"
#include "RoundDriver.h"
#include "RoundDriverLevels.h"
#include "RoundPlaybackFixture.h"
#include "render/ArmatureDataManager.h"

namespace {

using View = GameWidget_Chessboard;

// Nothing is timed here: frames of 1/30 s.
constexpr double kFlowFrame = 1.0 / 30.0;
// What the screens register for the board: the dream flight and the boss
// skill's hit.
const char* const kScreenFiles[] = {"play_ani.bundle/dream_fly_ani.ExportJson",
                                    "play_ani.bundle/witch_fx_1.ExportJson"};

struct FlowCase {
    const char* name;
    bool dream;
    int key;
    const char* end;  // the end notification
    bool bonus;       // a bonus phase plays before the win
    bool bossSkills;  // boss or dream-block skills change the board
};

class LevelFlowTest : public RoundPlaybackTest, public ::testing::WithParamInterface<FlowCase> {
protected:
    void SetUp() override {
        RoundPlaybackTest::SetUp();
        for (const char* file : kScreenFiles) eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
    void TearDown() override {
        for (const char* file : kScreenFiles) eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
        ConfigData::getInstance()->m_mapBoss.clear();
        RoundPlaybackTest::TearDown();
    }
};

TEST_P(LevelFlowTest, ALevelPlaysByDragsToExactlyOneEnd) {
    const FlowCase& c = GetParam();
    const uint32_t seed = static_cast<uint32_t>(c.key) + 5;
    {
        RoundDriverLevels levels(ORBIS_BINARY_DIR, ORBIS_SOURCE_DIR);
        std::string reason;
        ASSERT_TRUE(levels.ready(reason)) << reason;
        RoundDriver::seedAll(seed);
        QuietStdout quiet;
        RoundDriverLevels::Level level;
        level.dream = c.dream;
        level.key = c.key;
        ASSERT_TRUE(RoundDriverLevels::load(m_board, level));
    }
    // The boss table, read at every round end, outlives the levels' set-up.
    ConfigData::ReadBossConfigFile(ConfigData::getInstance()->m_mapBoss,
                                   std::string(ORBIS_SOURCE_DIR) + "/Resources/boss.txt");
    ASSERT_NE(nullptr, makeBoardView());
    m_pView->setBoardTrace(false);
    m_pView->setBossSkillDelay(0.5f);
    clearRecords();

    RoundDriver chooser(m_board, seed);
    int swaps = 0;
    while (levelEnds().empty() && swaps < 200) {
        ASSERT_TRUE(m_pView->isPlayerOperatingMode()) << "after " << swaps << " swaps";
        int x = 0;
        int y = 0;
        int dir = 0;
        ASSERT_TRUE(chooser.chooseSwap(x, y, dir)) << "no move after " << swaps << " swaps";
        swap(x, y, dir);
        ++swaps;
        ASSERT_TRUE(runUntilInputOrEnd(120.0, kFlowFrame)) << "swap " << swaps << " never came back";
    }
    // Whatever was still to play has played: still one end.
    runFor(3.0, kFlowFrame);
    const std::vector<Post> ends = levelEnds();
    ASSERT_EQ(1u, ends.size()) << swaps << " swaps";
    EXPECT_EQ(c.end, ends[0].name);
    EXPECT_FALSE(m_pView->isPlayerOperatingMode());
    EXPECT_EQ("false", payloads(View::s_szPlayerOpEnable).back());
    EXPECT_TRUE(m_board.isEndPlay());
    EXPECT_EQ(c.bonus ? 1u : 0u, posts(View::s_szEnterHeroMode).size());
    if (c.bonus) {
        // The bonus phase spent every move and said it was over.
        EXPECT_EQ(m_board.m_nStepLimit + m_board.m_nExtraSteps, m_board.m_nStepsUsed);
        EXPECT_EQ("-1", payloads(View::s_szDoRoleAni).back());
    }
    EXPECT_EQ(c.bossSkills, !posts(View::s_szDoBossSkill).empty());
    EXPECT_EQ("", boardDisagreements());
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, LevelFlowTest,
                         ::testing::Values(FlowCase{"Level1", false, 1, View::s_szEndPlayWin, true, false},
                                           FlowCase{"Level2", false, 2, View::s_szEndPlayWin, true, false},
                                           FlowCase{"Level21", false, 21, View::s_szEndPlayWin, true, true},
                                           FlowCase{"Dream302", true, 302, View::s_szEndPlayWin, false, false}),
                         [](const ::testing::TestParamInfo<FlowCase>& param) { return std::string(param.param.name); });

}  // namespace
