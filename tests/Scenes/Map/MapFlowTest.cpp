// Whole roads of a level through the real screens, starting and ending on
// the map: a level won for the first time (tap, Play, the level played on
// the scene's own board model, the result, Next, the unlock of the next
// level and its dialog), a level lost (out of moves, Close, the lost result
// with a life gone, Retry, Play again in place) and a hidden level (the
// entrance, the bribe, the result, its closing and the rating request).

#include <string>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameData/LifeComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "MapSceneFixture.h"
#include "RoundDriver.h"
#include "Scenes/LevelDialogs/BattleScoreLayer.h"
#include "Scenes/LevelDialogs/NoMoreMoves.h"
#include "Scenes/Map/GameView_LevelInfo.h"
#include "Scenes/Map/HideGameFinishLayer.h"
#include "Scenes/Map/HideLevelEntranceBoxLayer.h"
#include "Scenes/Map/HideLevelEntranceLayer.h"
#include "UI/RatePanel.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "object/RefPtr.h"

namespace {

using orbis::test::RecordingView;

class MapFlowTest : public orbis::test::MapSceneTest {
protected:
    void SetUp() override {
        MapSceneTest::SetUp();
        // The real screens of the road.
        Vesk_Mgr_DynamicView::registerType<GameView_Play>();
        Vesk_Mgr_DynamicView::registerType<GameView_LevelInfo>();
        Vesk_Mgr_DynamicView::registerType<HideLevelEntranceLayer>();
        Vesk_Mgr_DynamicView::registerType<HideGameFinishLayer>();
        DreamComponent::getInstance()->readDreamConfig();
        setLives(5, 0);
        // The level guides of the first levels too: the roads play alone.
        finishGuides({101, 102, 103, 104});
    }

    template <class T>
    static T* live(const char* name) {
        return dynamic_cast<T*>(Vesk_Mgr_DynamicView::getViewWithViewType(name));
    }
    // Frames until the view is on the screen (at most 30 s of wall clock,
    // whatever the machine's load), then the view or null.
    template <class T>
    T* waitFor(const char* name) {
        runUntil([name] { return live<T>(name) != nullptr; });
        return live<T>(name);
    }
    // The level's dialog from a tap on the map, then Play: the play screen
    // with its goal intro gone.
    GameView_Play* playFromTheMap(MapScene* map, int level) {
        tapLevel(map, level);
        advance(0.6);
        const auto dialogs = childrenOf<GameView_LevelInfo>(map);
        if (dialogs.size() != 1u) {
            ADD_FAILURE() << "no level dialog for level " << level;
            return nullptr;
        }
        EXPECT_EQ(dialogs[0]->getLevel(), level);
        if (!tapWidget(dialogs[0], "btnPlay")) {
            return nullptr;
        }
        return waitForPlay();
    }
    GameView_Play* waitForPlay() {
        GameView_Play* play = waitFor<GameView_Play>(GameView_Play::kViewName);
        if (play == nullptr) {
            ADD_FAILURE() << "the play screen did not open\n" << log().text();
            return nullptr;
        }
        for (int i = 0; i < 600 && !(play->getUIState() == 1 && play->getStartTipsState() == 1); ++i) {
            frames(1);
        }
        return play;
    }
};

TEST_F(MapFlowTest, AWonLevelEndsOnTheMapWithTheNextLevelUnlockedAndItsDialog) {
    openLevels(3, 2);
    GameData::getInstance()->setCurUnderwayLevelId(3);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    GameView_Play* play = playFromTheMap(map, 3);
    ASSERT_NE(play, nullptr);
    eng::RefPtr<GameView_Play> keep(play);
    EXPECT_EQ(MapScene::getInstace(), nullptr) << "the play screen replaced the map";
    GameModel_Chessboard* model = play->getChessboardModel();
    ASSERT_NE(model, nullptr);

    RoundDriver::seedAll(7);
    RoundDriver player(*model, 7);
    ASSERT_EQ(player.playToEnd(300), RoundDriver::Outcome::Won);
    play->getChessboard()->setGameOperatingMode(false);
    app()->postNotify("notify_chessboard_end_play_win", "", true);
    auto* result = waitFor<BattleScoreLayer>(BattleScoreLayer::kViewName);
    ASSERT_NE(result, nullptr) << log().text();
    EXPECT_TRUE(result->isWon());
    EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), 4);
    advance(2.0);
    ASSERT_TRUE(tapWidget(result, "NextButton"));

    // The map again: level 4 opens before the eyes, then its dialog.
    ASSERT_TRUE(runUntil([] { return MapScene::getInstace() != nullptr; }));
    map = MapScene::getInstace();
    EXPECT_EQ(map->getCurrentLevel(), 4);
    EXPECT_FALSE(button(map, 4)->isUnlocked());
    const eng::Vec2 three = button(map, 3)->getPosition() + eng::Vec2(0.0f, 100.0f);
    EXPECT_EQ(map->getHeadIcon()->getPosition(), three);
    ASSERT_TRUE(runUntil([&] { return map->getHeadIcon()->getPosition() != three; }));
    const double start = elapsed() - kFrame;
    advance(start + 1.05 - elapsed());
    EXPECT_TRUE(button(map, 4)->isUnlocked());
    advance(start + 2.3 - elapsed());
    EXPECT_TRUE(childrenOf<GameView_LevelInfo>(map).empty());
    advance(0.1);
    const auto dialogs = childrenOf<GameView_LevelInfo>(map);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getLevel(), 4);
}

TEST_F(MapFlowTest, ALostLevelCostsALifeAndRetryPlaysItAgainInPlace) {
    openLevels(3);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    GameView_Play* play = playFromTheMap(map, 3);
    ASSERT_NE(play, nullptr);
    eng::RefPtr<GameView_Play> keep(play);
    GameModel_Chessboard* model = play->getChessboardModel();
    ASSERT_NE(model, nullptr);
    model->m_nStepLimit = 1;  // too few for the goal
    RoundDriver::seedAll(5);
    RoundDriver player(*model, 5);
    ASSERT_EQ(player.playToEnd(50), RoundDriver::Outcome::Lost);
    play->getChessboard()->setGameOperatingMode(false);
    app()->postNotify("notify_chessboard_end_play_failure", "", true);

    auto* offer = waitFor<NoMoreMoves>(NoMoreMoves::kViewName);
    ASSERT_NE(offer, nullptr) << log().text();
    advance(1.0);
    ASSERT_TRUE(tapWidget(offer, "CloseButton"));
    auto* result = waitFor<BattleScoreLayer>(BattleScoreLayer::kViewName);
    ASSERT_NE(result, nullptr) << log().text();
    EXPECT_FALSE(result->isWon());
    EXPECT_EQ(LifeComponent::getInstance()->getLife(), 4);
    advance(1.0);
    ASSERT_TRUE(tapWidget(result, "RetryButton"));
    auto* dialog = waitFor<GameView_LevelInfo>(GameView_LevelInfo::kViewName);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParameter(), "-3");
    EXPECT_EQ(live<GameView_Play>(GameView_Play::kViewName), play) << "stacked over the play screen";
    advance(0.6);
    ASSERT_TRUE(tapWidget(dialog, "btnPlay"));
    advance(2.0);
    EXPECT_EQ(live<GameView_Play>(GameView_Play::kViewName), play) << "the same screen plays the level again";
    EXPECT_EQ(live<GameView_LevelInfo>(GameView_LevelInfo::kViewName), nullptr);
    EXPECT_EQ(MapScene::getInstace(), nullptr);
    EXPECT_EQ(LifeComponent::getInstance()->getLife(), 4);
}

TEST_F(MapFlowTest, AHiddenLevelBribedFromTheMapEndsWithTheRatingRequest) {
    openLevels(13);
    setBalances(10, 450, 0, 0);
    GameData::getInstance()->m_nRateOpen = 1;
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    tapLevel(map, 12);
    frames(1);
    const auto entrances = childrenOf<HideLevelEntranceLayer>(map);
    ASSERT_EQ(entrances.size(), 1u);
    EXPECT_EQ(entrances[0]->getParameter(), "12_2");
    advance(3.6);
    HideLevelEntranceBoxLayer* box = entrances[0]->getButtonPanel();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(tapWidget(box, "BribeButton"));
    EXPECT_TRUE(record(12)->m_bHideDone);
    advance(6.5);
    const auto results = childrenOf<HideGameFinishLayer>(map);
    ASSERT_EQ(results.size(), 1u) << "the result stands on the map";
    advance(2.0);
    ASSERT_TRUE(tapWidget(results[0], "ContinueButton"));
    advance(1.0);
    EXPECT_TRUE(childrenOf<HideGameFinishLayer>(map).empty());
    EXPECT_EQ(childrenOf<RatePanel>(gameLayer()).size(), 1u) << "guide 23 is done: the rating request";
    // The same tap now opens the level's own dialog.
    childrenOf<RatePanel>(gameLayer())[0]->removeFromParent();
    advance(0.5);
    tapLevel(map, 12);
    advance(0.6);
    EXPECT_EQ(childrenOf<GameView_LevelInfo>(map).size(), 1u);
}

}  // namespace
