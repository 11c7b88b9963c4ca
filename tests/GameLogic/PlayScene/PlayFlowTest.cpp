// A sample level played end to end as a player plays it: the game started
// headless on a fresh writable folder and loaded, the level opened by name
// as the map opens it, the real goal intro tapped away, swaps chosen from
// the board model's possible moves and dragged by finger at the cells'
// points on the screen whenever the board takes input, until the level
// ends and the real result screen opens with the parameter the level's end
// gives it. Only the screens after the result are recording views.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "RoundDriver.h"
#include "Scenes/LevelDialogs/BattleGoalsLayer.h"
#include "Scenes/LevelDialogs/BattleScoreLayer.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"
#include "core/Director.h"
#include "object/RefPtr.h"
#include "support/BoardDrag.h"
#include "support/RecordingView.h"
#include "support/ScreenTest.h"

namespace {

using orbis::test::RecordingView;

constexpr const char* kOpEnable = "notify_chessboard_player_op_enable";
constexpr const char* kGoalsGone = "notify_goals_view_disappear";
constexpr const char* kEndWin = "notify_chessboard_end_play_win";
constexpr const char* kEndFailure = "notify_chessboard_end_play_failure";

struct FlowCase {
    const char* name;
    int level;
    uint32_t seed;
    bool bossSkills;  // the boss's skills change the board on the way
};

class PlayFlowTest : public orbis::test::ScreenTest, public ::testing::WithParamInterface<FlowCase> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* name : {"MapScene", "GameView_LevelInfo"}) {
            RecordingView::registerAs(name);
        }
        DreamComponent::getInstance()->readDreamConfig();
    }

    // Frames until `done` holds, at most `seconds` of frames.
    bool framesUntil(const std::function<bool()>& done, double seconds) {
        for (int left = static_cast<int>(seconds / kFrame); !done() && left > 0; --left) {
            frames(1);
        }
        return done();
    }

    // Every level before `level` won with one star, `level` the newest.
    static void openLevels(int level) {
        std::vector<CheckPoint> records;
        for (int id = 1; id < level; ++id) {
            records.emplace_back(id, 1000, 1, false, false);
        }
        records.emplace_back(level, 0, 0, false, false);
        LevelComponent::getInstance()->setCheckpointList(records);
    }
};

TEST_P(PlayFlowTest, ALevelPlayedByDragsEndsOnTheResultScreen) {
    const FlowCase& c = GetParam();
    openLevels(c.level);
    setLives(5, 0);
    // The board's streams seeded before the level deals, so that the deal
    // follows from the case's seed alone.
    Vesk_Helper::rndSeed(static_cast<int>(c.seed));
    Vesk_DefaultEngine::seed(c.seed);
    app()->jumpView(GameView_Play::kViewName, std::to_string(c.level), 0.0f);
    ASSERT_TRUE(framesUntil([&] { return liveView<BattleGoalsLayer>(BattleGoalsLayer::kViewName) != nullptr; }, 3.0))
        << log().text();
    auto* play = liveView<GameView_Play>(GameView_Play::kViewName);
    ASSERT_NE(play, nullptr);
    eng::RefPtr<GameView_Play> keep(play);
    GameModel_Chessboard* model = play->getChessboardModel();
    GameWidget_Chessboard* board = play->getChessboard();
    ASSERT_TRUE(model != nullptr && board != nullptr);
    const int bossId = model->isBossLevel() ? static_cast<int>(model->getBossID()) : 0;

    // The goal intro, tapped away before its own time runs out: it switches
    // input off, says it is gone once it has slid out, then gives input
    // back to the board.
    advance(1.0);
    bus().clear();
    const eng::Size screen = director()->getWinSize();
    tapAt(eng::Vec2(screen.width / 2, screen.height / 2));
    ASSERT_EQ(bus().count(kOpEnable), 1u) << "the tap did not close the intro";
    EXPECT_EQ(bus().postsOf(kOpEnable)[0].payload, "false");
    ASSERT_TRUE(framesUntil(
        [&] { return bus().count(kGoalsGone) > 0 && bus().count(kOpEnable) > 1 && board->isPlayerOperatingMode(); },
        5.0));
    EXPECT_EQ(bus().count(kGoalsGone), 1u);
    EXPECT_EQ(bus().postsOf(kOpEnable).back().payload, "true");
    EXPECT_LT(bus().postsOf(kOpEnable)[0].time, BattleGoalsLayer::kTimeout) << "closed by its time-out";
    EXPECT_EQ(liveView<BattleGoalsLayer>(BattleGoalsLayer::kViewName), nullptr);

    RoundDriver::seedAll(c.seed);
    RoundDriver chooser(*model, c.seed);
    int swaps = 0;
    eng::InputInjector* finger = director()->getInputInjector();
    while (!model->isEndPlay() && swaps < 100) {
        int x = 0;
        int y = 0;
        int dir = 0;
        ASSERT_TRUE(chooser.chooseSwap(x, y, dir)) << "no move after " << swaps << " swaps";
        const int movesBefore = model->m_nStepsUsed;
        orbis::test::dragSwap(finger, board, x, y, dir);
        ++swaps;
        // The drag was a move of the player's, not a tap on the HUD.
        EXPECT_FALSE(board->isPlayerOperatingMode()) << "swap " << swaps << " at (" << x << ", " << y << ")";
        ASSERT_TRUE(framesUntil([&] { return model->isEndPlay() || board->isPlayerOperatingMode(); }, 60.0))
            << "swap " << swaps << " never came back";
        EXPECT_GT(model->m_nStepsUsed, movesBefore) << "swap " << swaps;
    }
    ASSERT_TRUE(model->isEndPlay()) << swaps << " swaps";

    // The bonus phase, the HUD's slide-out and the boss flying out.
    auto* result = [&]() -> BattleScoreLayer* {
        framesUntil([&] { return liveView<BattleScoreLayer>(BattleScoreLayer::kViewName) != nullptr; }, 120.0);
        return liveView<BattleScoreLayer>(BattleScoreLayer::kViewName);
    }();
    ASSERT_NE(result, nullptr) << swaps << " swaps\n" << log().text();
    EXPECT_EQ(bus().count(kEndWin), 1u);
    EXPECT_EQ(bus().count(kEndFailure), 0u);
    EXPECT_EQ(bus().count(GameWidget_Chessboard::s_szEnterHeroMode), 1u) << "no bonus phase";
    EXPECT_EQ(bus().count(GameWidget_Chessboard::s_szDoBossSkill) > 0, c.bossSkills);
    EXPECT_EQ(result->getParameter(), std::to_string(bossId));
    EXPECT_TRUE(result->isWon());
    EXPECT_EQ(result->getLevelId(), c.level);
    EXPECT_GE(result->getStars(), 1);
    EXPECT_EQ(result->getBossId(), bossId);
    const CheckPoint* record = GameData::getInstance()->getCheckpointFromUserData(c.level);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_nStars, result->getStars());
    EXPECT_EQ(record->m_nScore, static_cast<int>(model->m_nScore));
    EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), c.level + 1);
    EXPECT_TRUE(RecordingView::created("MapScene").empty());
}

// Level 12 (iron blocks) wins through its bonus phase; level 21's boss
// uses its skills on the way and flies out before the result. (The first
// levels run a tutorial that holds the board, so they are not played here.)
INSTANTIATE_TEST_SUITE_P(SampleLevels, PlayFlowTest,
                         ::testing::Values(FlowCase{"Level12", 12, 9, false}, FlowCase{"BossLevel21", 21, 26, true}),
                         [](const ::testing::TestParamInfo<FlowCase>& param) { return std::string(param.param.name); });

}  // namespace
