// Dream runs played end to end on the real play screen, entered from the
// entrance as the map shows it: the goal intro on the first level only,
// won levels (the board's cheat win, as the debug button does it),
// Continue into the next level, Get with the settlement and the way back to
// the map with "dream_true"; a loss on level 1; a loss on level 2 bought
// back; the pause panel's Quit cancelled (the level goes on) and
// confirmed. The map itself is a recording view here: it is checked by the
// view and parameter the run leaves for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DreamScreenFixture.h"
#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Scenes/Dream/DreamClearingLayer.h"
#include "Scenes/Dream/DreamEntranceLayer.h"
#include "Scenes/Dream/DreamLoseLayer.h"
#include "Scenes/Dream/DreamOneLevelLoseLayer.h"
#include "Scenes/Dream/DreamQuitLayer.h"
#include "Scenes/Dream/DreamTargetLayer.h"
#include "Scenes/Dream/DreamWinLayer.h"
#include "UI/CustomAlert.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Clock.h"
#include "object/RefPtr.h"
#include "support/RecordingView.h"

namespace {

using orbis::test::RecordingView;

class DreamFlowTest : public DreamScreenTest {
protected:
    using DreamScreenTest::DreamScreenTest;

    void SetUp() override {
        DreamScreenTest::SetUp();
        // The real play screen; the map stays a recording view.
        Vesk_Mgr_DynamicView::registerType<GameView_Play>();
        eng::Clock::setLocalNow(2023, 11, 14, 10, 0, 0);
        storePlays(2);
    }

    // The entrance over the current content (as the map opens it), then
    // Play: the play screen of a dream run, its intro answered when
    // `intro` and the HUD in.
    GameView_Play* enterRun() {
        DreamEntranceLayer* entrance = DreamEntranceLayer::createMe("");
        eng::Node* content = Vesk_App::getInstance()->getGameLayer()->getContentLayer()->getChildren().back();
        content->addChild(entrance, 10);
        frames(1);
        if (!tapWidget(entrance, "PlayButton")) {
            return nullptr;
        }
        frames(2);
        auto* play = liveView<GameView_Play>(GameView_Play::kViewName);
        if (play == nullptr) {
            ADD_FAILURE() << "the play screen did not open\n" << log().text();
            return nullptr;
        }
        m_pPlay = eng::RefPtr<GameView_Play>(play);
        auto* intro = waitForView<DreamTargetLayer>(DreamTargetLayer::kViewName, 5.0);
        EXPECT_NE(intro, nullptr) << "no goal intro on the first level";
        if (intro != nullptr) {
            advance(0.6);
            tapWidget(intro, "ContinueButton");
            advance(0.6);
        }
        waitForHud(play);
        return play;
    }
    void waitForHud(GameView_Play* play) {
        for (int i = 0; i < 600 && !(play->getUIState() == 1 && play->getStartTipsState() == 1); ++i) {
            frames(1);
        }
        EXPECT_EQ(play->getUIState(), 1);
    }
    DreamWinLayer* winLevel(GameView_Play* play) {
        play->cb_menu_cheatWin(nullptr);
        auto* win = waitForView<DreamWinLayer>(DreamWinLayer::kViewName, 8.0);
        EXPECT_NE(win, nullptr) << log().text();
        advance(0.6);
        return win;
    }
    // Continue on the won popup: the next level of the run, without intro.
    void continueRun(GameView_Play* play, DreamWinLayer* win) {
        ASSERT_TRUE(tapWidget(win, "ContinueButton"));
        advance(0.6);
        waitForHud(play);
        EXPECT_EQ(liveView<DreamTargetLayer>(DreamTargetLayer::kViewName), nullptr);
    }
    void loseLevel() {
        m_pPlay->getChessboard()->setGameOperatingMode(false);
        app()->postNotify("notify_chessboard_end_play_failure", "", true);
        frames(2);
    }
    // The map recorded with "dream_true", then the map's part done by hand:
    // the run ended.
    void expectBackOnTheMap() {
        frames(2);
        EXPECT_EQ(opened("MapScene"), std::vector<std::string>{"MapScene dream_true"});
        EXPECT_EQ(liveView<GameView_Play>(GameView_Play::kViewName), nullptr);
        RecordingView::clearJournal();
        m_pPlay = nullptr;
        DreamComponent::getInstance()->finishDreamBattle();
    }
    void TearDown() override {
        m_pPlay = nullptr;
        DreamScreenTest::TearDown();
    }

    eng::RefPtr<GameView_Play> m_pPlay;
};

TEST_F(DreamFlowTest, TwoWonLevelsAndTheRewardTakenLeadBackToTheMap) {
    setBalances(0, 0, 3, 0);
    GameView_Play* play = enterRun();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(GameData::getInstance()->getDreamPlayNum(), 1);
    EXPECT_EQ(DreamComponent::getInstance()->m_nLevelNum, 1);

    DreamWinLayer* win = winLevel(play);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(textOf(win, "AwardNumLabel"), "\u00d75");
    continueRun(play, win);
    EXPECT_EQ(DreamComponent::getInstance()->m_nLevelNum, 2);
    EXPECT_EQ(liveView<GameView_Play>(GameView_Play::kViewName), play);

    win = winLevel(play);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(textOf(win, "AwardNumLabel"), "\u00d710");
    ASSERT_TRUE(tapWidget(win, "GetButton"));
    auto* alert = liveView<CustomAlert>(CustomAlert::kViewName);
    ASSERT_NE(alert, nullptr);
    advance(0.6);
    ASSERT_TRUE(tapWidget(alert, "ActionButton_1"));
    advance(0.6);
    EXPECT_EQ(macarons(), 13);
    auto* settlement = liveView<DreamClearingLayer>(DreamClearingLayer::kViewName);
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(textOf(settlement, "AwardNumLabel"), "\u00d710");
    advance(0.6);
    ASSERT_TRUE(tapWidget(settlement, "OkButton"));
    expectBackOnTheMap();
}

TEST_F(DreamFlowTest, ALossOnLevelOneEndsTheRunAndALossOnLevelTwoIsBoughtBack) {
    setBalances(5, 0, 0, 0);
    GameView_Play* play = enterRun();
    ASSERT_NE(play, nullptr);
    loseLevel();
    auto* first = waitForView<DreamOneLevelLoseLayer>(DreamOneLevelLoseLayer::kViewName, 2.0);
    ASSERT_NE(first, nullptr);
    advance(0.6);
    ASSERT_TRUE(tapWidget(first, "RetryButton"));
    expectBackOnTheMap();
    EXPECT_EQ(macarons(), 0);

    play = enterRun();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(GameData::getInstance()->getDreamPlayNum(), 0);
    DreamWinLayer* win = winLevel(play);
    ASSERT_NE(win, nullptr);
    continueRun(play, win);
    loseLevel();
    auto* lose = waitForView<DreamLoseLayer>(DreamLoseLayer::kViewName, 2.0);
    ASSERT_NE(lose, nullptr);
    advance(0.6);
    ASSERT_TRUE(tapWidget(lose, "GetButton"));
    advance(0.6);
    EXPECT_EQ(gold(), 4);
    EXPECT_EQ(macarons(), 10);
    auto* settlement = liveView<DreamClearingLayer>(DreamClearingLayer::kViewName);
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(textOf(settlement, "AwardNumLabel"), "\u00d710");
    pressBack();
    expectBackOnTheMap();
}

TEST_F(DreamFlowTest, QuitFromThePauseIsCancelledWithTheLevelGoingOnThenConfirmed) {
    GameView_Play* play = enterRun();
    ASSERT_NE(play, nullptr);
    GameModel_Chessboard* board = play->getChessboardModel();
    ASSERT_NE(board, nullptr);
    const int moves = board->getPlaySteps();

    app()->postNotify(DreamQuitLayer::kPauseNotify, "0", true);
    frames(2);
    auto* quit = liveView<DreamQuitLayer>(DreamQuitLayer::kViewName);
    ASSERT_NE(quit, nullptr);
    advance(0.6);
    ASSERT_TRUE(tapWidget(quit, "CancelButton"));
    advance(1.0);
    EXPECT_EQ(liveView<DreamQuitLayer>(DreamQuitLayer::kViewName), nullptr);
    EXPECT_EQ(liveView<GameView_Play>(GameView_Play::kViewName), play);
    EXPECT_EQ(play->getChessboardModel(), board);
    EXPECT_EQ(board->getPlaySteps(), moves);
    EXPECT_EQ(DreamComponent::getInstance()->m_nLevelNum, 1);
    EXPECT_TRUE(RecordingView::created("MapScene").empty());

    app()->postNotify(DreamQuitLayer::kPauseNotify, "0", true);
    frames(2);
    quit = liveView<DreamQuitLayer>(DreamQuitLayer::kViewName);
    ASSERT_NE(quit, nullptr);
    advance(0.6);
    ASSERT_TRUE(tapWidget(quit, "OkButton"));
    expectBackOnTheMap();
}

}  // namespace
