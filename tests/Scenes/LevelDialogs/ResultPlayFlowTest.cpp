// The result screen under the real play screen: a sample level opened as
// the map opens it, played to its end on the scene's own board model by the
// headless player, the end told to the scene as the board widget tells it,
// and the result screen the scene opens. Only the views that follow the
// result (the map, the level's info panel) are recording views.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "ResultScreenFixture.h"
#include "RoundDriver.h"
#include "Scenes/LevelDialogs/BattleScoreLayer.h"
#include "Scenes/LevelDialogs/NoMoreMoves.h"
#include "Vesk/Vesk_App.h"
#include "object/RefPtr.h"
#include "support/RecordingView.h"

namespace {

using orbis::test::RecordingView;

class ResultPlayFlowTest : public ResultScreenTest {
protected:
    void SetUp() override {
        ResultScreenTest::SetUp();
        for (const char* name : {"MapScene", "GameView_LevelInfo"}) {
            RecordingView::registerAs(name);
        }
        DreamComponent::getInstance()->readDreamConfig();
    }

    // The level opened as the map opens it, the goal intro gone and the
    // HUD slid in.
    GameView_Play* startLevel(int level) {
        app()->jumpView(GameView_Play::kViewName, std::to_string(level), 0.0f);
        frames(2);
        auto* play = liveView<GameView_Play>(GameView_Play::kViewName);
        if (play == nullptr) {
            ADD_FAILURE() << "the play screen did not open\n" << log().text();
            return nullptr;
        }
        for (int i = 0; i < 600 && !(play->getUIState() == 1 && play->getStartTipsState() == 1); ++i) {
            frames(1);
        }
        EXPECT_EQ(play->getUIState(), 1);
        EXPECT_EQ(play->getStartTipsState(), 1);
        return play;
    }
};

TEST_F(ResultPlayFlowTest, AWonBossLevelOpensTheResultWithTheBossAndNextLeavesForTheMap) {
    openLevels(21);
    setBalances(10, 500, 0, 0);
    GameView_Play* play = startLevel(21);
    ASSERT_NE(play, nullptr);
    eng::RefPtr<GameView_Play> keep(play);
    GameModel_Chessboard* model = play->getChessboardModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->isBossLevel());
    const int bossId = static_cast<int>(model->getBossID());
    ASSERT_GT(bossId, 0);

    RoundDriver::seedAll(11);
    RoundDriver player(*model, 11);
    ASSERT_EQ(player.playToEnd(300), RoundDriver::Outcome::Won);
    int level = 0, stars = 0, score = 0;
    GameModel_GoalInfo goal;
    ASSERT_TRUE(model->getPlayResult(level, stars, score, goal));
    ASSERT_EQ(level, 21);
    ASSERT_GE(stars, 1);

    nextGiftOffer(21, 1, 0);
    play->getChessboard()->setGameOperatingMode(false);
    app()->postNotify("notify_chessboard_end_play_win", "", true);
    // The goal tip, its slide-out, the boss flying out and the HUD's.
    auto* result = waitForView<BattleScoreLayer>(BattleScoreLayer::kViewName, 6.0);
    ASSERT_NE(result, nullptr) << log().text();
    eng::RefPtr<BattleScoreLayer> keepResult(result);
    EXPECT_EQ(result->getBossId(), bossId);
    EXPECT_TRUE(result->isWon());
    EXPECT_EQ(result->getLevelId(), 21);
    EXPECT_EQ(result->getStars(), stars);
    CheckPoint* record = GameData::getInstance()->getCheckpointFromUserData(21);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_nScore, score);
    EXPECT_EQ(record->m_nStars, stars);
    EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), 22);
    EXPECT_TRUE(LevelComponent::getInstance()->isUnlockPending());
    EXPECT_TRUE(RecordingView::created("MapScene").empty());

    advance(2.0);
    ASSERT_TRUE(tapWidget(result, "NextButton"));
    advance(1.0);
    const std::vector<RecordingView::Entry> maps = RecordingView::created("MapScene");
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].parameter, "");
    EXPECT_EQ(liveView<GameView_Play>(GameView_Play::kViewName), nullptr);
    EXPECT_EQ(liveView<BattleScoreLayer>(BattleScoreLayer::kViewName), nullptr);
    EXPECT_TRUE(RecordingView::created("GameView_LevelInfo").empty());
}

TEST_F(ResultPlayFlowTest, ALostLevelTakesALifeAndRetryStacksTheLevelInfo) {
    openLevels(12);
    setLives(5, 0);
    GameView_Play* play = startLevel(12);
    ASSERT_NE(play, nullptr);
    eng::RefPtr<GameView_Play> keep(play);
    GameModel_Chessboard* model = play->getChessboardModel();
    ASSERT_NE(model, nullptr);
    // One move is too few for the level's goals.
    model->m_nStepLimit = 1;
    RoundDriver::seedAll(5);
    RoundDriver player(*model, 5);
    ASSERT_EQ(player.playToEnd(50), RoundDriver::Outcome::Lost);

    nextGiftOffer(12, 0, 0);
    play->getChessboard()->setGameOperatingMode(false);
    app()->postNotify("notify_chessboard_end_play_failure", "", true);
    frames(2);
    // The out-of-moves offer runs out unanswered and the level is lost.
    auto* offer = liveView<NoMoreMoves>(NoMoreMoves::kViewName);
    ASSERT_NE(offer, nullptr) << log().text();
    EXPECT_EQ(lives(), 5);
    auto* result = waitForView<BattleScoreLayer>(BattleScoreLayer::kViewName, NoMoreMoves::kCountdownSeconds + 4.0);
    ASSERT_NE(result, nullptr) << log().text();
    eng::RefPtr<BattleScoreLayer> keepResult(result);
    EXPECT_FALSE(result->isWon());
    EXPECT_FALSE(result->isQuit());
    EXPECT_EQ(lives(), 4);
    CheckPoint* record = GameData::getInstance()->getCheckpointFromUserData(12);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_nStars, 0);
    EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), 12);

    advance(1.0);
    ASSERT_TRUE(tapWidget(result, "RetryButton"));
    advance(1.0);
    const std::vector<RecordingView::Entry> infos = RecordingView::created("GameView_LevelInfo");
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].parameter, "-12");
    // Stacked: the play screen stays under the level's info panel.
    EXPECT_EQ(liveView<GameView_Play>(GameView_Play::kViewName), play);
    EXPECT_TRUE(RecordingView::created("MapScene").empty());
    EXPECT_EQ(lives(), 4);
}

}  // namespace
