// The level scene's notifications on a running game: every ending of each
// mode with the view that follows, its parameter and how it opens; the win
// with its goal tip; the dream reward; the replay in place; moves, seconds
// and pet energy added; the five-moves badge; the bonus phase. The board's
// own play reaches the scene only through these notifications, which the
// tests post themselves.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameData/PetComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_GlassPanel.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "GameLogic/PlayScene/GameWidget_PlayTips.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"
#include "PlaySceneFixture.h"
#include "UI/CustomAlert.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "object/RefPtr.h"
#include "render/Armature.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"
#include "ui/TextBMFont.h"

namespace {

using orbis::test::RecordingView;

// Adds two helpers to the scene fixture. The tests below enter through started(), so the view
// journal and the record of posts are empty when a test begins to act, and counts such as "exactly
// one step change" hold without subtracting what opening the scene caused.
class PlaySceneEndingsTest : public orbis::test::PlaySceneTest {
protected:
    // The scene of a mode, slid in and started.
    GameView_Play* started(const std::string& parameter, int dreamLevel = 1) {
        // A dream run has to be under way before the scene opens. The level number is written
        // after startDreamBattle(), so the level asked for is the one in force when open() runs.
        if (parameter == "dream") {
            DreamComponent::getInstance()->startDreamBattle();
            DreamComponent::getInstance()->m_nLevelNum = dreamLevel;
        }
        GameView_Play* play = open(parameter);
        // Null is handed on rather than asserted here, because the ASSERT macros cannot be used in
        // a function that returns a value. Callers must check the pointer before using it.
        if (play == nullptr) {
            return nullptr;
        }
        if (parameter == "dream") {
            // A dream scene is told by hand that its start animation has finished, before settle()
            // waits for the scene to come to rest.
            app()->postNotify("notify_dream_start_ani_finish", "", true);
        }
        settle(play);
        // Clearing comes after settle(), since the slide-in and the start step open views and post
        // notifications of their own. Cleared earlier, those would be counted as results of the
        // test.
        RecordingView::clearJournal();
        bus().clear();
        return play;
    }

    // The posts that turn every booster button's animation off.
    size_t propAnimationsOff() {
        // Counts posts with the exact payload "0,0"; other payloads of the same notification add
        // nothing. The result is a count and not a flag, so a test can tell one switch-off from a
        // repeated one.
        size_t n = 0;
        for (const auto& post : bus().postsOf("notify_chessboard_prop_do_ani")) {
            n += post.payload == "0,0" ? 1u : 0u;
        }
        return n;
    }
};

TEST_F(PlaySceneEndingsTest, EachEndingOfEachModeOpensItsViewWithItsParameter) {
    // One row is one ending. The field how names the way the view opens: "stack", "queue" or
    // "jump". boostersStop says whether the ending must also turn the booster animations off,
    // exactly once.
    struct Case {
        const char* mode;
        int dreamLevel;
        const char* notification;
        const char* payload;
        const char* view;
        const char* parameter;
        const char* how;
        bool boostersStop;
    };
    // The expected parameters are built from the running level. A retry of level 12 passes "-12",
    // the hidden level 12_1 quits with "hide_12_0", where a win gives "hide_12_1", and the
    // ladder's failure passes the score set in the loop. Boss level 21 passes "1" where level 12
    // passes "0".
    const Case cases[] = {
        // A normal level.
        {"12", 1, "notify_chessboard_end_play_failure", "", "NoMoreMoves", "0", "stack", true},
        {"12", 1, "notify_chessboard_play_ani_exit", "0", "BattleScoreLayer", "0", "queue", true},
        {"12", 1, "notify_chessboard_show_pause", "0", "QuitLevelDialog", "", "stack", false},
        {"12", 1, "notify_chessboard_show_pause", "1", "BattleScoreLayer", "-1", "queue", true},
        {"12", 1, "notify_chessboard_end_play_retry", "", "GameView_LevelInfo", "-12", "stack", false},
        {"12", 1, "notify_chessboard_end_play_quit", "", "MapScene", "", "jump", false},
        {"12", 1, "notify_chessboard_end_play_quit", "hide_3_1", "MapScene", "hide_3_1", "jump", false},
        // A boss level.
        {"21", 1, "notify_chessboard_end_play_failure", "", "NoMoreMoves", "1", "stack", true},
        {"21", 1, "notify_chessboard_play_ani_exit", "1", "BattleScoreLayer", "1", "queue", true},
        // A hidden level.
        {"12_1", 1, "notify_chessboard_end_play_failure", "", "CountdownEndLayer", "0", "stack", true},
        {"12_1", 1, "notify_chessboard_play_ani_exit", "0", "MapScene", "hide_12_0", "jump", true},
        {"12_1", 1, "notify_chessboard_show_pause", "0", "QuitLevelDialog", "1", "stack", false},
        {"12_1", 1, "notify_chessboard_show_pause", "1", "MapScene", "hide_12_0", "jump", true},
        // The ladder.
        {"-1", 1, "notify_chessboard_end_play_failure", "", "LadderClearingLayer", "1234", "stack", true},
        {"-1", 1, "notify_chessboard_show_pause", "0", "QuitLevelDialog", "-1", "stack", false},
        {"-1", 1, "notify_chessboard_show_pause", "1", "MapScene", "isGoRankingListScene_1", "jump", true},
        // A dream run.
        {"dream", 1, "notify_chessboard_end_play_failure", "", "DreamOneLevelLoseLayer", "", "stack", true},
        {"dream", 2, "notify_chessboard_end_play_failure", "", "DreamLoseLayer", "", "stack", true},
        {"dream", 1, "notify_chessboard_show_pause", "0", "DreamQuitLayer", "", "stack", false},
        {"dream", 1, "notify_chessboard_show_pause", "1", "BattleScoreLayer", "-1", "queue", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.notification + " [" + c.payload + "]");
        // A new scene is opened for every row, because an ending leaves the previous one covered,
        // queued for leaving or replaced.
        GameView_Play* play = started(c.mode, c.dreamLevel);
        ASSERT_NE(play, nullptr);
        // The score must be in the model before the post: the ladder's failure row expects it back
        // as the parameter "1234".
        play->getChessboardModel()->m_nScore = 1234;
        app()->postNotify(c.notification, c.payload, true);
        // Zero is checked as strictly as one, so a pause prompt, a retry or a plain quit that
        // stopped the boosters would fail here.
        EXPECT_EQ(propAnimationsOff(), c.boostersStop ? 1u : 0u);
        const Opened opened = howOpened(play, c.view);
        EXPECT_EQ(opened.how, c.how);
        EXPECT_EQ(opened.parameter, c.parameter);
    }
}

TEST_F(PlaySceneEndingsTest, AQuitCancelledClosesTheDialogsAndAnUnknownPauseWordDoesNothing) {
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    // A bare layer stands for an open dialog. Whether it still has a parent tells if the scene
    // closed the dialogs.
    auto* dialog = eng::LayerColor::create();
    gameLayer()->addDialog(dialog, true);
    // The unknown word goes first, while the dialog is still open. After "2" has closed it, there
    // would be nothing left to show that "7" did no harm.
    app()->postNotify("notify_chessboard_show_pause", "7", true);
    EXPECT_NE(dialog->getParent(), nullptr);
    app()->postNotify("notify_chessboard_show_pause", "2", true);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // A queued view appears with a delay, so the journal is read after a second has passed. Read
    // at once, it would be empty even if a view were on its way.
    advance(1.0);
    EXPECT_TRUE(RecordingView::journal().empty());
    EXPECT_EQ(play->getUIState(), 1);
}

TEST_F(PlaySceneEndingsTest, AWinShowsTheGoalTipAndQueuesTheResultWhenTheTipHasGone) {
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    // effectPlays() is a running count that may already be above zero, so the test compares
    // against the value taken before the win.
    const int tipSounds = effectPlays("fx_9");
    app()->postNotify("notify_chessboard_end_play_win", "", true);
    EXPECT_EQ(propAnimationsOff(), 1u);
    GameWidget_PlayTips* tips = play->getPlayTips();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getParent(), play->getContentNode());
    EXPECT_EQ(tips->getLocalZOrder(), 132);
    EXPECT_EQ(tips->getContentSize(), play->getContentSize());
    EXPECT_EQ(tips->getMinimumTime(), 0.8f);
    EXPECT_EQ(tips->getAutoCloseTime(), 1.8f);
    EXPECT_EQ(effectPlays("fx_9"), tipSounds + 1);
    const double won = elapsed();
    // Steps one frame at a time so that the moment of creation is known to within a frame. The 5 s
    // cap ends the loop if the view never comes, and the size check below then reports it.
    while (RecordingView::created("BattleScoreLayer").empty() && elapsed() - won < 5.0) {
        frames(1);
    }
    ASSERT_EQ(RecordingView::created("BattleScoreLayer").size(), 1u);
    EXPECT_EQ(RecordingView::created("BattleScoreLayer")[0].parameter, "0");
    // 1.8 s of tip, 0.5 s of its slide-out, 0.4 s of the HUD's.
    EXPECT_NEAR(elapsed() - won, 1.8 + 0.5 + 0.4, 0.1);
    // The scene has let go of the tip by now, so the local pointer tips must not be used from here
    // on.
    EXPECT_EQ(play->getPlayTips(), nullptr);
    EXPECT_TRUE(onScreen(play));
}

TEST_F(PlaySceneEndingsTest, AWinOnAHiddenLevelGoesBackToTheMapAsWon) {
    GameView_Play* play = started("12_1");
    ASSERT_NE(play, nullptr);
    app()->postNotify("notify_chessboard_end_play_win", "", true);
    // The clock stops with the win itself and not when the tip has gone; otherwise time could run
    // out during the tip.
    EXPECT_FALSE(play->isLevelCountDownRunning());
    // The tip's 1.8 s and 0.5 s, then the top bar's 1.5 s boss exit.
    advance(3.6);
    // The delays add up to 1.8 + 0.5 + 1.5 = 3.8 s. The checks at 3.6 s and 4.0 s stand on either
    // side of it, so both an early and a late jump fail.
    EXPECT_TRUE(RecordingView::created("MapScene").empty());
    advance(0.4);
    ASSERT_EQ(RecordingView::created("MapScene").size(), 1u);
    EXPECT_EQ(RecordingView::created("MapScene")[0].parameter, "hide_12_1");
}

TEST_F(PlaySceneEndingsTest, AWinOnABossLevelNamesTheBossToTheResult) {
    GameView_Play* play = started("21");
    ASSERT_NE(play, nullptr);
    app()->postNotify("notify_chessboard_end_play_win", "", true);
    // The boss's exit comes before the queued view: 1.8 + 0.5 + 1.5 + 0.4 = 4.2 s, so 4.5 s leaves
    // a small margin.
    advance(4.5);
    ASSERT_EQ(RecordingView::created("BattleScoreLayer").size(), 1u);
    EXPECT_EQ(RecordingView::created("BattleScoreLayer")[0].parameter, "1");
}

TEST_F(PlaySceneEndingsTest, ADreamWinAddsTheCollectedCountOfAFirstGoalOfType25) {
    struct Case {
        uint8_t firstType;
        int added;
    };
    // Both rows have a second goal of type 25 with 4 collected. With type 25 first, 7 is added and
    // not 7 + 4 = 11; with type 3 first, 0 is added and not 4. So the first goal alone decides.
    for (const Case& c : {Case{25, 7}, Case{3, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.firstType));
        GameView_Play* play = started("dream");
        ASSERT_NE(play, nullptr);
        GameModel_ItemGoal first;
        first.m_nType = c.firstType;
        first.m_nTarget = 7;
        first.m_nCollected = 7;
        GameModel_ItemGoal second;
        second.m_nType = 25;
        second.m_nTarget = 4;
        second.m_nCollected = 4;
        // The goals are replaced after the scene has started, since loading the level fills them
        // in. They must be in place before the win is posted.
        play->getChessboardModel()->m_goalInfo.m_vItemGoals = {first, second};
        // Read afresh in each round, because the expected value is the change and not a total.
        const int reward = DreamComponent::getInstance()->getCurRewardCount();
        app()->postNotify("notify_chessboard_end_play_win", "", true);
        // At 2.4 s the tip is just gone (1.8 + 0.5 = 2.3 s), and the reward must already be
        // counted. The result view is checked later, at 2.9 s, so it finds the new count when it
        // opens.
        advance(2.4);
        EXPECT_EQ(DreamComponent::getInstance()->getCurRewardCount(), reward + c.added);
        advance(0.5);
        ASSERT_EQ(RecordingView::created("DreamWinLayer").size(), 1u);
        EXPECT_EQ(RecordingView::created("DreamWinLayer")[0].parameter, "");
    }
}

TEST_F(PlaySceneEndingsTest, AReplayInPlaceLoadsTheLevelAgainAndStartsOver) {
    ASSERT_TRUE(PetComponent::getInstance()->addNewPet(3));
    ASSERT_TRUE(PetComponent::getInstance()->setCurrentPet(3));
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    GameModel_Chessboard* model = play->getChessboardModel();
    // Taken before the model is touched, so it is the move count of a freshly loaded level and the
    // value the replay must restore.
    const int fresh = model->getPlaySteps();
    // Three values are changed so that a reload can be seen. A replay that reset the score but
    // kept the added or used moves would fail on the move count.
    model->add_playSteps(4);
    model->m_nStepsUsed = 9;
    model->m_nScore = 777;
    auto* dialog = eng::LayerColor::create();
    gameLayer()->addDialog(dialog, true);
    app()->postNotify("notify_chessboard_end_play_continue", "12", true);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The model is reloaded in place and not replaced. Pointers to it, such as the one the board
    // holds, stay good across a replay.
    EXPECT_EQ(play->getChessboardModel(), model);
    EXPECT_EQ(model->getPlaySteps(), fresh);
    EXPECT_EQ(model->m_nScore, 0u);
    EXPECT_EQ(model->getMapId(), 12);
    EXPECT_EQ(play->getChessboard()->getChessModel(), model);
    // The goal, then the moves are posted again; the task event again.
    std::vector<std::string> order;
    // Picks out two names from all posts and keeps their order. The match below is exact, so
    // swapped posts, a missing one or a repeated one would all fail.
    for (const auto& post : bus().posts()) {
        if (post.name == "notify_chessboard_goal_change" || post.name == "notify_chessboard_step_change") {
            order.push_back(post.name);
        }
    }
    EXPECT_THAT(order, testing::ElementsAre("notify_chessboard_goal_change", "notify_chessboard_step_change"));
    ASSERT_EQ(bus().count("notify_task_judge"), 1u);
    EXPECT_EQ(bus().postsOf("notify_task_judge")[0].payload, "10_3_1");
    // The HUD slides in again and the start step runs again.
    EXPECT_EQ(play->getUIState(), 2);
    EXPECT_EQ(play->getStartTipsState(), 2);
    settle(play);
    // The journal was cleared after the first start, so this one goals view comes from the replay.
    EXPECT_EQ(RecordingView::created("BattleGoalsLayer").size(), 1u);
    EXPECT_TRUE(onScreen(play));
}

TEST_F(PlaySceneEndingsTest, TheNextDreamLevelCarriesTheMovesLeftOver) {
    GameView_Play* play = started("dream");
    ASSERT_NE(play, nullptr);
    GameModel_Chessboard* model = play->getChessboardModel();
    DreamComponent* dream = DreamComponent::getInstance();
    // Must be read before the post, because loading the next level overwrites the model's count.
    const int left = model->getPlaySteps();
    // With no moves left, a carry-over that did nothing would pass unseen.
    ASSERT_GT(left, 0);
    app()->postNotify("notify_chessboard_end_play_continue", "dream_next_level", true);
    EXPECT_EQ(dream->m_nLevelNum, 2);
    EXPECT_EQ(dream->getLastLevelLeftSteps(), left);
    EXPECT_TRUE(model->isDreamMode());
    // The next level's own moves and those left over.
    EXPECT_EQ(model->getPlaySteps(), model->m_nStepLimit + left);
    EXPECT_TRUE(play->isDream());
}

TEST_F(PlaySceneEndingsTest, NoPossibleMoveOffersARetryThatReplaysTheLevelInPlace) {
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    play->getChessboardModel()->m_nStepsUsed = 5;
    app()->postNotify("notify_chessboard_end_nochess", "", true);
    CustomAlert* box = nullptr;
    // The box is looked up by type among the scene's direct children; it is not on the dialog
    // layer that the other tests use.
    for (eng::Node* child : play->getChildren()) {
        if (auto* alert = dynamic_cast<CustomAlert*>(child)) {
            box = alert;
        }
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), 1);
    // Gives the box time to open before its texts are read and its button is tapped.
    advance(0.5);
    EXPECT_EQ(textOf(box, "Message"), "No possible move!");
    EXPECT_EQ(textOf(box, "Retry"), "Retry");
    // The second button is hidden, so the player has no choice but to retry.
    EXPECT_FALSE(isShown(box, "ActionButton_2"));
    // Cleared just before the tap, so that the one goal change counted below can come from the
    // retry and from nothing earlier.
    bus().clear();
    ASSERT_TRUE(tapWidget(box, "ActionButton_1"));
    advance(0.6);
    EXPECT_EQ(bus().count("notify_chessboard_goal_change"), 1u);
    // It was set to 5 above, so zero shows that the level was really loaded again and the box not
    // merely closed.
    EXPECT_EQ(play->getChessboardModel()->m_nStepsUsed, 0);
    EXPECT_TRUE(onScreen(play));
    EXPECT_EQ(play->getLevelId(), 12);
}

TEST_F(PlaySceneEndingsTest, AddedMovesDefaultToFiveAndGiveInputBack) {
    struct Case {
        const char* payload;
        int added;
    };
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    GameModel_Chessboard* model = play->getChessboardModel();
    // An empty payload, a zero and a word that is no number fall back to five; "3" is taken as it
    // is.
    for (const Case& c : {Case{"", 5}, Case{"3", 3}, Case{"0", 5}, Case{"three", 5}}) {
        SCOPED_TRACE(c.payload);
        // Input is switched off in every round, so the last check proves that this very post gave
        // it back and not an earlier one.
        play->getChessboard()->setGameOperatingMode(false);
        bus().clear();
        // The rounds share one model and the moves pile up (5, 8, 13, then 18 in all), so each
        // round measures from its own start.
        const int before = model->getPlaySteps();
        app()->postNotify("notify_chessboard_add_steps_5", c.payload, true);
        EXPECT_EQ(model->getPlaySteps(), before + c.added);
        EXPECT_EQ(bus().count("notify_chessboard_step_change"), 1u);
        EXPECT_TRUE(play->getChessboard()->isPlayerOperatingMode());
    }
}

TEST_F(PlaySceneEndingsTest, AddedSecondsRestartTheCountdownAndPauseStopsIt) {
    GameView_Play* play = started("12_1");
    ASSERT_NE(play, nullptr);
    GameModel_Chessboard* model = play->getChessboardModel();
    ASSERT_TRUE(model->isCountDownLevel());
    // The countdown is stopped first, so that a running one later can only mean that the post
    // restarted it.
    play->stopLevelCountDown();
    // Unlike added moves, added seconds have no default: zero, empty, negative and unreadable
    // payloads change neither the clock nor its stopped state.
    for (const char* nothing : {"0", "", "-4", "ten"}) {
        SCOPED_TRACE(nothing);
        const int16_t before = model->m_nSecondsLeft;
        app()->postNotify("notify_chessboard_add_time", nothing, true);
        EXPECT_EQ(model->m_nSecondsLeft, before);
        EXPECT_FALSE(play->isLevelCountDownRunning());
    }
    // The earlier posts are cleared and input is switched off, so that the single step change and
    // the returned input belong to the 15 seconds.
    play->getChessboard()->setGameOperatingMode(false);
    bus().clear();
    const int16_t before = model->m_nSecondsLeft;
    app()->postNotify("notify_chessboard_add_time", "15", true);
    EXPECT_EQ(model->m_nSecondsLeft, before + 15);
    EXPECT_TRUE(play->isLevelCountDownRunning());
    EXPECT_TRUE(play->getChessboard()->isPlayerOperatingMode());
    EXPECT_EQ(bus().count("notify_chessboard_step_change"), 1u);
    // One second a second while it runs, the first a second after the start.
    advance(2.05);
    // In 2.05 s the clock ticks at 1 s and at 2 s, so 15 - 2 = 13 of the added seconds remain. The
    // extra 0.05 s keeps the second tick clear of frame rounding.
    EXPECT_EQ(model->m_nSecondsLeft, before + 15 - 2);

    // Pausing is a state of its own beside the stopped clock. It is this state that keeps bought
    // seconds from starting the countdown, and resuming clears it and starts the clock.
    app()->postNotify("notify_chessboard_game_pause", "", true);
    EXPECT_TRUE(play->isCountDownPaused());
    EXPECT_FALSE(play->isLevelCountDownRunning());
    // Seconds bought while paused do not restart it.
    app()->postNotify("notify_chessboard_add_time", "10", true);
    EXPECT_FALSE(play->isLevelCountDownRunning());
    app()->postNotify("notify_chessboard_game_resume", "", true);
    EXPECT_FALSE(play->isCountDownPaused());
    EXPECT_TRUE(play->isLevelCountDownRunning());
}

// The buy-tool-packs dialog opened by name, as the booster bar opens it,
// pauses a countdown level while it is open and resumes it when it leaves.
TEST_F(PlaySceneEndingsTest, TheToolDialogPausesTheCountdownUntilItLeaves) {
    GameView_Play* play = started("12_1");
    ASSERT_NE(play, nullptr);
    play->starLevelCountDown();
    ASSERT_TRUE(play->isLevelCountDownRunning());
    // The reference keeps the dialog alive after it leaves the tree, so that its parent can still
    // be asked for at the end.
    eng::RefPtr<Abs_Vesk_UI_View> dialog(Vesk_Mgr_DynamicView::createView("GameView_BuyTools", "2,2"));
    ASSERT_NE(dialog.get(), nullptr);
    // No pause is posted by the test itself. Entering the tree is enough to make the dialog post
    // it, exactly once.
    gameLayer()->getContentLayer()->addChild(dialog.get());
    EXPECT_TRUE(play->isCountDownPaused());
    EXPECT_FALSE(play->isLevelCountDownRunning());
    EXPECT_EQ(bus().count("notify_chessboard_game_pause"), 1u);
    dialog->doQuitEvent();
    // Leaving takes time, so the resume is looked for after the dialog has had a second to go.
    advance(1.0);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(bus().count("notify_chessboard_game_resume"), 1u);
    EXPECT_FALSE(play->isCountDownPaused());
    EXPECT_TRUE(play->isLevelCountDownRunning());
}

TEST_F(PlaySceneEndingsTest, TimeUpOnAHiddenLevelShowsTheBannerThenTheTimeUpOffer) {
    GameView_Play* play = started("12_1");
    ASSERT_NE(play, nullptr);
    play->starLevelCountDown();
    const int sounds = effectPlays("fx_1007");
    app()->postNotify("notify_arena_end_play", "", true);
    EXPECT_EQ(effectPlays("fx_1007"), sounds + 1);
    EXPECT_FALSE(play->getChessboard()->isPlayerOperatingMode());
    EXPECT_FALSE(play->isLevelCountDownRunning());
    // The failure must not be posted together with the time-up: the banner is shown first, while
    // input and clock are already off.
    EXPECT_EQ(bus().count("notify_chessboard_end_play_failure"), 0u);
    advance(5.0);
    ASSERT_EQ(bus().count("notify_chessboard_end_play_failure"), 1u);
    // The times recorded with the two posts are compared, since after the 5 s wait the count alone
    // would not show that there was a gap between them.
    EXPECT_GT(bus().postsOf("notify_chessboard_end_play_failure")[0].time,
              bus().postsOf("notify_arena_end_play")[0].time + 0.3);
    ASSERT_EQ(RecordingView::created("CountdownEndLayer").size(), 1u);
    EXPECT_EQ(RecordingView::created("CountdownEndLayer")[0].parameter, "0");
}

TEST_F(PlaySceneEndingsTest, PetEnergyAndAnimationPayloadsReachTheFiguresOfThatPet) {
    // The scene class with HUD helpers has to be registered before started() opens the scene;
    // otherwise the cast below gives null.
    orbis::test::PlayWithHud::registerAsPlayScene();
    auto* play = dynamic_cast<orbis::test::PlayWithHud*>(started("12"));
    ASSERT_NE(play, nullptr);
    GameWidget_PetAni* pet = play->putPet(3);
    ASSERT_NE(pet, nullptr);
    // Starts from zero, so that the first row's 12.5 is the whole energy.
    pet->clearPetSp();
    struct Case {
        const char* payload;
        float energy;
    };
    const float full = static_cast<float>(pet->getPetSpMax());
    // The rows run in order on one pet and build on each other: 12.5 for pet 3, no change for pet
    // 4 or for unreadable text, 12.5 + 2.5 = 15, then an empty payload fills it up.
    for (const Case& c :
         {Case{"3,12.5", 12.5f}, Case{"4,10", 12.5f}, Case{"x,y", 12.5f}, Case{"3,2.5", 15.0f}, Case{"", full}}) {
        SCOPED_TRACE(c.payload);
        app()->postNotify("notify_chessboard_add_pet_energy", c.payload, true);
        EXPECT_FLOAT_EQ(pet->getPetSp(), c.energy);
    }
    // Emptied again, because the last row left the pet full and the next post could not show its
    // effect. An id without an amount also fills the pet.
    pet->clearPetSp();
    app()->postNotify("notify_chessboard_add_pet_energy", "3", true);
    EXPECT_FLOAT_EQ(pet->getPetSp(), full);

    const int shown = pet->getCurrentAni();
    // An id without an animation number changes nothing here, unlike the energy post, where a
    // missing amount means full.
    app()->postNotify("notify_chessboard_update_pet_status", "3", true);
    EXPECT_EQ(pet->getCurrentAni(), shown);
    app()->postNotify("notify_chessboard_update_pet_status", "4,2", true);
    EXPECT_EQ(pet->getCurrentAni(), shown);
    // Picks an animation that differs from the current one, so that the switch can be seen
    // whatever the pet was showing.
    const int other = shown == 2 ? 1 : 2;
    app()->postNotify("notify_chessboard_update_pet_status", "3," + std::to_string(other), true);
    EXPECT_EQ(pet->getCurrentAni(), other);
}

TEST_F(PlaySceneEndingsTest, TheFiveMovesBadgeShowsWhenFiveAreLeftAndOnlyAfterAnotherCount) {
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    GameModel_Chessboard* model = play->getChessboardModel();
    // Sets the moves left exactly. With the extra moves at zero, the count is the limit less those
    // used: for a limit of 20, leave(6) writes 14 used moves. The argument must not exceed the
    // limit, or the unsigned field would wrap.
    const auto leave = [model](int moves) {
        model->m_nExtraSteps = 0;
        model->m_nStepsUsed = static_cast<uint16_t>(model->m_nStepLimit - moves);
    };
    const auto roundEnd = [this]() { app()->postNotify("notify_chessboard_round_end", "", true); };
    leave(6);
    roundEnd();
    EXPECT_EQ(play->getFiveMovesIcon(), nullptr);
    leave(5);
    roundEnd();
    eng::Sprite* badge = play->getFiveMovesIcon();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getParent(), play);
    const float width = badge->getContentSize().width;
    // The badge starts half its width left of the scene's edge. For a width of 100, it goes from x
    // = -50 to 75 in the first quarter second, and later returns to -50.
    EXPECT_FLOAT_EQ(badge->getPositionX(), -width / 2);
    EXPECT_FLOAT_EQ(badge->getPositionY(), play->getContentSize().height / 2);
    advance(0.25);
    EXPECT_NEAR(badge->getPositionX(), width / 2 + 25.0f, 0.5f);
    EXPECT_NEAR(badge->getRotation(), 30.0f, 0.5f);
    advance(1.5);
    EXPECT_NEAR(badge->getPositionX(), -width / 2, 0.5f);
    EXPECT_EQ(badge->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(play->getLastSteps(), 5);
    // Still five at the next round end: nothing new.
    roundEnd();
    // The badge object is kept after its first show, so from here on running actions, and not a
    // null pointer, tell whether it is shown again.
    EXPECT_EQ(badge->getNumberOfRunningActions(), 0u);
    // A round end at another count is what allows the badge to show again at five.
    leave(4);
    roundEnd();
    leave(5);
    roundEnd();
    EXPECT_GT(badge->getNumberOfRunningActions(), 0u);
    // Lets the second show finish; its running actions would otherwise spoil the zero expected in
    // the last check.
    advance(2.0);
    // Never once the goals are met.
    leave(4);
    roundEnd();
    // The moves go from 4 to 5 again, which showed the badge a moment ago, so the met goals are
    // the one thing that can hold it back.
    model->cheat_win(nullptr);
    leave(5);
    roundEnd();
    EXPECT_EQ(badge->getNumberOfRunningActions(), 0u);
}

TEST_F(PlaySceneEndingsTest, TheFiveMovesBadgeNeverShowsOnATimedBoard) {
    GameView_Play* play = started("12_1");
    ASSERT_NE(play, nullptr);
    GameModel_Chessboard* model = play->getChessboardModel();
    // 10 + 0 - 5 leaves exactly five moves, the count that brings the badge on a board with moves.
    // The assertion below makes sure that the missing badge is due to the timed board.
    model->m_nStepLimit = 10;
    model->m_nExtraSteps = 0;
    model->m_nStepsUsed = 5;
    ASSERT_EQ(model->getPlaySteps(), 5);
    app()->postNotify("notify_chessboard_round_end", "", true);
    EXPECT_EQ(play->getFiveMovesIcon(), nullptr);
}

TEST_F(PlaySceneEndingsTest, TheBonusPhaseFadesItsDecorationInAndTheWinFadesItOut) {
    GameView_Play* play = started("12_1");
    ASSERT_NE(play, nullptr);
    play->starLevelCountDown();
    app()->postNotify("notify_chessboard_enter_hero_mode", "2", true);
    EXPECT_EQ(propAnimationsOff(), 1u);
    EXPECT_FALSE(play->isLevelCountDownRunning());
    GameWidget_GlassPanel* frame = play->getGlassPanel();
    // The bands, the hero picture and the stars must exist straight after the post, though they
    // fade in or appear later.
    ASSERT_NE(frame->getTopBand(), nullptr);
    ASSERT_NE(frame->getBottomBand(), nullptr);
    eng::Sprite* hero = play->getHeroBackground();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getParent(), play->getBackground());
    const eng::Size bg = play->getBackground()->getContentSize();
    EXPECT_EQ(hero->getPosition(), eng::Vec2(bg.width / 2, bg.height / 2));
    eng::ParticleSystemQuad* top = play->getBonusStars(0);
    eng::ParticleSystemQuad* bottom = play->getBonusStars(1);
    ASSERT_TRUE(top != nullptr && bottom != nullptr);
    EXPECT_EQ(top->getParent(), play->getContentNode());
    EXPECT_EQ(top->getChildrenCount(), 1u);
    const float w = play->getContentSize().width;
    const eng::Size content = play->getContentNode()->getContentSize();
    EXPECT_EQ(top->getPosition(), eng::Vec2(content.width / 2, content.height - 20.0f));
    // The stars are scaled by the scene's width over 320, so a width of 640 gives 2.
    EXPECT_FLOAT_EQ(top->getScale(), w / 320.0f);
    EXPECT_EQ(bottom->getPosition(), eng::Vec2(content.width / 2, 20.0f));
    EXPECT_FLOAT_EQ(bottom->getScaleX(), w / 320.0f);
    // The negative height scale turns the lower stars upside down, making them the mirror image of
    // the upper ones.
    EXPECT_FLOAT_EQ(bottom->getScaleY(), -w / 320.0f);
    EXPECT_FALSE(top->isVisible());
    advance(0.9);
    // The stars are still hidden at 0.9 s and must be visible at 2.1 s, by which time the hero
    // picture is fully opaque.
    EXPECT_FALSE(top->isVisible());
    EXPECT_LT(hero->getOpacity(), 255);
    advance(1.2);
    EXPECT_TRUE(top->isVisible());
    EXPECT_TRUE(bottom->isVisible());
    EXPECT_EQ(hero->getOpacity(), 255);
    EXPECT_EQ(frame->getTopBand()->getOpacity(), 255);

    // The win ends the decoration over 1 s.
    app()->postNotify("notify_chessboard_end_play_win", "", true);
    // The stars are gone by 0.6 s, before the 1 s fade is over; the picture and the bands are
    // checked at 1.1 s. That is well short of the 3.8 s after which this level's win leaves for
    // the map.
    advance(0.6);
    EXPECT_FALSE(top->isVisible());
    advance(0.5);
    EXPECT_EQ(hero->getOpacity(), 0);
    EXPECT_FALSE(frame->getTopBand()->isVisible());

    // A second bonus phase reuses what the first made.
    eng::Armature* band = frame->getTopBand();
    app()->postNotify("notify_chessboard_enter_hero_mode", "1", true);
    EXPECT_EQ(frame->getTopBand(), band);
    EXPECT_EQ(play->getHeroBackground(), hero);
    EXPECT_EQ(play->getBonusStars(0), top);
}

TEST_F(PlaySceneEndingsTest, WithATopBarTheWinWaitsForTheBossToFlyOutOnBossAndHiddenLevels) {
    struct Case {
        const char* mode;
        const char* view;
        const char* parameter;
        // From the win: the tip's 1.8 s and its 0.5 s slide-out, the boss's
        // 1.5 s, and for a queued view the HUD's 0.4 s.
        double seconds;
    };
    const Case cases[] = {
        {"12", "BattleScoreLayer", "0", 1.8 + 0.5 + 0.4},
        {"21", "BattleScoreLayer", "1", 1.8 + 0.5 + 1.5 + 0.4},
        {"12_1", "MapScene", "hide_12_1", 1.8 + 0.5 + 1.5},
    };
    orbis::test::PlayWithHud::registerAsPlayScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto* play = dynamic_cast<orbis::test::PlayWithHud*>(started(c.mode));
        ASSERT_NE(play, nullptr);
        GameWidget_TopBox* bar = play->putTopBox();
        ASSERT_NE(bar, nullptr);
        // The hidden level's win jumps to the map, which may drop the scene. Holding a reference
        // keeps the scene and its bar readable after the loop; the release at the end of the round
        // pairs with it.
        play->retain();
        app()->postNotify("notify_chessboard_end_play_win", "", true);
        const double won = elapsed();
        int raised = 1;
        // The raised order lasts only while the boss leaves, so it is sampled every frame and the
        // highest value is kept. The 6 s cap lies above the longest expected wait of 4.2 s.
        while (RecordingView::created(c.view).empty() && elapsed() - won < 6.0) {
            raised = std::max(raised, bar->getLocalZOrder());
            frames(1);
        }
        ASSERT_EQ(RecordingView::created(c.view).size(), 1u);
        EXPECT_EQ(RecordingView::created(c.view)[0].parameter, c.parameter);
        EXPECT_NEAR(elapsed() - won, c.seconds, 0.1);
        // Raised above the board while the boss leaves, then back, under
        // the pause strip again.
        EXPECT_EQ(raised, c.seconds > 3.0 ? 10 : GameView_Play::kZTopBar);
        EXPECT_EQ(bar->getLocalZOrder(), GameView_Play::kZTopBar);
        // Siblings of equal order are drawn by arrival, so bringing the bar back down is not
        // enough: the pause strip must also have arrived after it.
        EXPECT_GT(play->getBarLayout()->getOrderOfArrival(), bar->getOrderOfArrival());
        play->release();
    }
}

TEST_F(PlaySceneEndingsTest, TheTopBarShowsTheMovesTheSceneAdds) {
    orbis::test::PlayWithHud::registerAsPlayScene();
    auto* play = dynamic_cast<orbis::test::PlayWithHud*>(started("12"));
    ASSERT_NE(play, nullptr);
    GameWidget_TopBox* bar = play->putTopBox();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getMovesLabel(), nullptr);
    app()->postNotify("notify_chessboard_add_steps_5", "3", true);
    advance(0.5);
    // Compared with the model's own count and not with a fixed number, so the check does not
    // depend on the level's move limit.
    EXPECT_EQ(bar->getMovesLabel()->getString(), std::to_string(play->getChessboardModel()->getPlaySteps()));
    // The board aims at the bar's points, in its own space.
    app()->postNotify("notify_update_item_point_chessboard", "", true);
    GameWidget_Chessboard* board = play->getChessboard();
    // The bar's points are converted into the board's space before comparing. Taken over
    // unconverted, the board would aim at the wrong place whenever it is not at the origin.
    EXPECT_EQ(board->getMoveStepLabelPoint(), board->convertToNodeSpace(bar->getMoveStepLabelPoint()));
    EXPECT_EQ(board->getProgressLightPoint(), board->convertToNodeSpace(bar->getProgressLightPoint()));
    EXPECT_EQ(board->getChessGoalPoints().size(), bar->getAllGoalPiecePoints().size());
}

TEST_F(PlaySceneEndingsTest, ARetryOfALadderMatchWithoutMovesDealsTheArenaBoardAgain) {
    GameView_Play* play = started("-1");
    ASSERT_NE(play, nullptr);
    GameModel_Chessboard* model = play->getChessboardModel();
    const int16_t seconds = model->m_nSecondsLeft;
    // Makes sure that the 5 written below is a real change; on a shorter match the restored time
    // would prove nothing.
    ASSERT_GT(seconds, 5);
    model->m_nScore = 300;
    model->m_nSecondsLeft = 5;
    // The stuck board: every cell's piece taken away.
    for (int x = 0; x < model->getCols(); ++x) {
        for (int y = 0; y < model->getRows(); ++y) {
            // Type 0 marks a cell without a piece, so the count after the retry starts from an
            // empty board.
            model->getCellInfo(x, y)->m_item.m_nType = 0;
        }
    }
    // The continue step is called directly with "-1", the same parameter that opened the ladder,
    // and must lead back to the arena board and not to a numbered level.
    play->fun_game_end_continue("-1");
    EXPECT_EQ(model->m_nSecondsLeft, seconds);
    int pieces = 0;
    for (int x = 0; x < model->getCols(); ++x) {
        for (int y = 0; y < model->getRows(); ++y) {
            pieces += model->getCellInfo(x, y)->m_item.m_nType != 0 ? 1 : 0;
        }
    }
    // More than half is enough, as cells may rightly be empty. On a board of 9 by 9, 81 / 2 is cut
    // to 40, so at least 41 pieces are needed.
    EXPECT_GT(pieces, model->getCols() * model->getRows() / 2) << "the arena board was not dealt again";
    EXPECT_TRUE(model->isArenaMode());
    EXPECT_TRUE(model->isCountDownLevel());
    EXPECT_EQ(model->m_nScore, 0u);
    // A ladder match has the level id 0, although it is opened and replayed with "-1".
    EXPECT_EQ(play->getLevelId(), 0);
    EXPECT_TRUE(play->isLadder());
}

TEST_F(PlaySceneEndingsTest, OneFullEnergyEffectPlaysAtATimeOnAVisiblePlacedFigure) {
    orbis::test::PlayWithHud::registerAsPlayScene();
    auto* play = dynamic_cast<orbis::test::PlayWithHud*>(started("12"));
    ASSERT_NE(play, nullptr);
    GameWidget_PetAni* pet = play->putPet(3);
    ASSERT_NE(pet, nullptr);
    // Counts the effects by what can be seen of them: armatures placed directly on the content
    // node with local order 10.
    const auto effects = [play]() {
        int n = 0;
        for (eng::Node* child : play->getContentNode()->getChildren()) {
            auto* armature = dynamic_cast<eng::Armature*>(child);
            n += armature != nullptr && armature->getLocalZOrder() == 10 ? 1 : 0;
        }
        return n;
    };
    // Still at the origin (not laid out): nothing.
    app()->postNotify("notify_pet_sp_full", "3", true);
    EXPECT_EQ(effects(), 0);
    // Moved off the origin, the figure counts as placed. The post for pet 4 that follows must
    // still do nothing, as the figure shown is pet 3.
    pet->setPosition(eng::Vec2(200.0f, 100.0f));
    app()->postNotify("notify_pet_sp_full", "4", true);
    EXPECT_EQ(effects(), 0);
    app()->postNotify("notify_pet_sp_full", "3", true);
    ASSERT_EQ(effects(), 1);
    // Posted again with no time passed, so the first effect is still playing and the second must
    // be dropped.
    app()->postNotify("notify_pet_sp_full", "3", true);
    EXPECT_EQ(effects(), 1);
    // It goes when its movement completes; then another may play.
    advance(3.0);
    EXPECT_EQ(effects(), 0);
    // No effect is playing now and the figure is still placed, so its being hidden is the one
    // reason left for none to appear.
    pet->setVisible(false);
    app()->postNotify("notify_pet_sp_full", "3", true);
    EXPECT_EQ(effects(), 0);
}

}  // namespace
