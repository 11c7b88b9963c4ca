// The level scene's creation and start sequence on a running game: the
// parameter and its four modes, the start-of-level task event, what makes
// the creation fail, and the per-frame state machine with its slide-in,
// settle, start step, slide-out and the queued view.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameData/PetComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameModel.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_GlassPanel.h"
#include "PlaySceneFixture.h"
#include "core/Action.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"

namespace {

using orbis::test::HeardNotify;
using orbis::test::RecordingView;

// Drives the level scene from creation to removal and reads its progress through two state
// numbers. The HUD state goes from 0 before the slide-in to 3 while it settles and 1 once it is at
// rest, then to 4 when an exit is requested, 5 during the slide-out and 6 when that is over. The
// start step goes 2, 3, 4 and ends at 1, and moves on from 2 only after the HUD rests. Tests
// either call createMe, which builds a scene without showing it, or open followed by settle, which
// runs frames until both states are 1.
class PlaySceneStartTest : public orbis::test::PlaySceneTest {};

TEST_F(PlaySceneStartTest, TheParameterChoosesTheLevelAndTheMode) {
    struct Case {
        const char* parameter;
        int level;
        bool hidden, ladder, dream;
        // What the board model was loaded as.
        bool countDown;
        int mapId;
        int boss;
    };
    // Started before the loop so that the "dream" row is created with a dream battle under way.
    DreamComponent::getInstance()->startDreamBattle();
    // A negative number gives level 0 and ladder mode, and a non-zero suffix hides the level:
    // "-7_3" is level 0, hidden, ladder and count-down, while "12_0" is the same as plain "12".
    // The map id of -1 in the dream row means that the map is not compared.
    const Case cases[] = {
        {"12", 12, false, false, false, false, 12, 0},   {"12_1", 12, true, false, false, true, 12, 0},
        {"12_0", 12, false, false, false, false, 12, 0}, {"-1", 0, false, true, false, true, 0, 0},
        {"-7_3", 0, true, true, false, true, 0, 0},      {"dream", 0, false, false, true, false, -1, 0},
        {"21", 21, false, false, false, false, 21, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        GameView_Play* play = GameView_Play::createMe(c.parameter);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->getViewType(), "GameView_Play");
        EXPECT_EQ(play->getParameter(), c.parameter);
        EXPECT_EQ(play->getLevelId(), c.level);
        EXPECT_EQ(play->isHideLevel(), c.hidden);
        EXPECT_EQ(play->isLadder(), c.ladder);
        EXPECT_EQ(play->isDream(), c.dream);
        EXPECT_EQ(play->getBossId(), c.boss);
        GameModel_Chessboard* model = play->getChessboardModel();
        ASSERT_NE(model, nullptr);
        // Each pass creates another scene, so this also shows that the shared pointer follows the
        // newest model and not the one from the row before.
        EXPECT_EQ(GameModel_Chessboard::csp_instance, model);
        EXPECT_EQ(model->isCountDownLevel(), c.countDown);
        EXPECT_EQ(model->isDreamMode(), c.dream);
        EXPECT_EQ(model->isArenaMode(), c.ladder);
        if (c.mapId >= 0) {
            EXPECT_EQ(model->getMapId(), c.mapId);
        }
        // The level being played: the number, or the newest level.
        const int underway = c.level != 0 ? c.level : GameData::getInstance()->getCurrentCheckpointId();
        EXPECT_EQ(GameData::getInstance()->getCurUnderwayLevelId(), underway);
        // Background, frame under the board, the board hidden until the
        // HUD slides in.
        ASSERT_NE(play->getBackground(), nullptr);
        EXPECT_EQ(play->getBackground()->getParent(), play->getContentNode());
        EXPECT_EQ(play->getBackground()->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
        ASSERT_NE(play->getGlassPanel(), nullptr);
        EXPECT_EQ(play->getGlassPanel()->getLocalZOrder(), 2);
        ASSERT_NE(play->getChessboard(), nullptr);
        EXPECT_EQ(play->getChessboard()->getLocalZOrder(), 3);
        EXPECT_FALSE(play->getChessboard()->isVisible());
        EXPECT_EQ(play->getContentNode()->getContentSize(), play->getContentSize());
        EXPECT_EQ(play->getCornerNode()->getAnchorPoint(), eng::Vec2(1.0f, 0.0f));
        EXPECT_TRUE(play->isUIBusy());
        EXPECT_EQ(play->getUIState(), 0);
    }
}

TEST_F(PlaySceneStartTest, TheStartOfLevelTaskEventNeedsAPetAndIsDeliveredAtTheNextTick) {
    // Listening starts before the scene opens, so a post made during creation would be heard too.
    HeardNotify* heard = listen("notify_task_judge");
    PetComponent::getInstance()->clearCurrentPet();
    GameView_Play* play = open("12");
    ASSERT_NE(play, nullptr);
    // Two logic ticks, so an event queued by the creation would have been delivered by now and the
    // empty list means that none was sent.
    advance(0.5);
    EXPECT_TRUE(heard->payloads.empty());
    EXPECT_EQ(bus().count("notify_task_judge"), 0u);

    ASSERT_TRUE(PetComponent::getInstance()->addNewPet(3));
    ASSERT_TRUE(PetComponent::getInstance()->setCurrentPet(3));
    // Drops what the first scene posted, so the count of one below belongs to the creation on the
    // next line alone.
    bus().clear();
    ASSERT_NE(GameView_Play::createMe("12"), nullptr);
    const std::vector<orbis::test::BusRecorder::Post> posts = bus().postsOf("notify_task_judge");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].payload, "10_3_1");
    // The post is queued, not immediate: the recorder sees it at once, but the listener has
    // nothing until a tick has run.
    EXPECT_FALSE(posts[0].immediate);
    EXPECT_TRUE(heard->payloads.empty());
    advance(0.25);  // one logic tick
    EXPECT_THAT(heard->payloads, testing::ElementsAre("10_3_1"));
}

TEST_F(PlaySceneStartTest, AMissingBackgroundPictureFailsTheCreationAndTheScreenStays) {
    GameModel* config = GameModel::csp_instance;
    ASSERT_NE(config, nullptr);
    // The battle scene list is shared configuration, so a copy is kept and put back below. The
    // checks in between are EXPECT, which go on after a failure; an ASSERT there would return
    // early and leave the changed list behind for later code.
    const std::vector<int> saved = config->m_vBattleSceneIds;
    // Levels up to 99 in battle scene 9, which has no picture.
    config->m_vBattleSceneIds = {99, 9};
    EXPECT_EQ(GameView_Play::createMe("12"), nullptr);
    app()->jumpView(GameView_Play::kViewName, "12", 0.0f);
    frames(3);
    EXPECT_EQ(Vesk_Mgr_DynamicView::getViewWithViewType(GameView_Play::kViewName), nullptr);
    EXPECT_NE(home(), nullptr) << "the home view should still be the screen";
    // The failed scene keeps no listener (it would stay alive through them).
    const size_t posted = bus().count("notify_chessboard_step_change");
    app()->postNotify("notify_chessboard_add_steps_5", "", true);
    EXPECT_EQ(bus().count("notify_chessboard_step_change"), posted);
    config->m_vBattleSceneIds = saved;
    // With the list restored the same parameter works, which ties the failure to the picture and
    // not to the level.
    EXPECT_NE(GameView_Play::createMe("12"), nullptr);
}

TEST_F(PlaySceneStartTest, TheHudSlidesInSettlesAndOnlyThenRunsTheStartStep) {
    GameView_Play* play = open("12");
    ASSERT_NE(play, nullptr);
    GameWidget_Chessboard* board = play->getChessboard();
    // Input is off on entering; the slide-in is requested 0.1 s later.
    EXPECT_FALSE(board->isPlayerOperatingMode());
    EXPECT_EQ(play->getUIState(), 0);
    EXPECT_EQ(play->getStartTipsState(), 0);
    int frame = 0;
    // The limit of 30 frames ends the loop if the slide-in never starts, and the ASSERT after it
    // then reports the state reached.
    while (play->getUIState() != 3 && frame < 30) {
        frames(1);
        ++frame;
    }
    ASSERT_EQ(play->getUIState(), 3);
    EXPECT_GE(elapsed(), 0.1);
    EXPECT_FALSE(play->isUIBusy());
    // While the HUD settles the start step waits in its first state.
    std::vector<float> settleTimes;
    // The time is stored before each frame runs, so the last entry is the latest time at which the
    // HUD was still settling.
    while (play->getUIState() == 3) {
        EXPECT_EQ(play->getStartTipsState(), 2);
        EXPECT_FALSE(board->isPlayerOperatingMode());
        settleTimes.push_back(play->getStateTime());
        frames(1);
    }
    ASSERT_EQ(play->getUIState(), 1);
    ASSERT_GE(settleTimes.size(), 2u);
    // It settled on the first frame the timer went past 0.8 s.
    EXPECT_LE(settleTimes.back(), 0.8f);
    // Together with the check above this pins the change to one frame. For example, with a last
    // time of 0.79 and a frame of 0.02, 0.79 is not past 0.8 but 0.81 is.
    EXPECT_GT(settleTimes.back() + ScreenTest::kFrame, 0.8f);
    EXPECT_TRUE(board->isPlayerOperatingMode());
    EXPECT_EQ(bus().postsOf("notify_chessboard_player_op_enable").back().payload, "true");

    // The start step: the goal intro, then two waits of 0.4 s.
    frames(1);
    EXPECT_EQ(play->getStartTipsState(), 3);
    ASSERT_EQ(RecordingView::created("BattleGoalsLayer").size(), 1u);
    // An ordinary level passes "0" to the goal intro; the boss level 21 passes "1" in a later
    // test.
    EXPECT_EQ(RecordingView::created("BattleGoalsLayer")[0].parameter, "0");
    RecordingView* intro = RecordingView::findLive("BattleGoalsLayer");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getParent(), play->getContentNode());
    EXPECT_EQ(intro->getLocalZOrder(), 32);
    const double startStep = elapsed();
    while (play->getStartTipsState() == 3) {
        frames(1);
    }
    EXPECT_EQ(play->getStartTipsState(), 4);
    EXPECT_NEAR(elapsed() - startStep, GameConfig_Play::s_fTime_dropTipsAni, 0.02);
    while (play->getStartTipsState() == 4) {
        frames(1);
    }
    EXPECT_EQ(play->getStartTipsState(), 1);
    // The tolerance is twice that of the first wait, because each of the two waits can overrun by
    // part of a frame and the overruns add up.
    EXPECT_NEAR(elapsed() - startStep, GameConfig_Play::s_fTime_dropTipsAni + GameConfig_Play::s_fTime_removeTipsAni,
                0.04);
}

TEST_F(PlaySceneStartTest, TheQueuedViewOpensOnTheFirstFramePastTheSlideOutWait) {
    GameView_Play* play = open("12");
    ASSERT_NE(play, nullptr);
    settle(play);
    // The call only records the request, which is why the state is 4 at once and becomes 5 when
    // the next frame starts the slide.
    play->setGameUIAni_exit("BattleScoreLayer", "7");
    EXPECT_EQ(play->getUIState(), 4);
    frames(1);
    EXPECT_EQ(play->getUIState(), 5);
    EXPECT_TRUE(play->isUIBusy());
    EXPECT_FALSE(play->getChessboard()->isPlayerOperatingMode());
    float lastTime = 0.0f;
    while (play->getUIState() == 5) {
        EXPECT_TRUE(RecordingView::created("BattleScoreLayer").empty());
        // Read before the frame, so after the loop it holds the last time within the slide-out, to
        // be set against the time in state 6.
        lastTime = play->getStateTime();
        frames(1);
    }
    EXPECT_EQ(play->getUIState(), 6);
    EXPECT_LE(lastTime, 0.4f);
    EXPECT_GT(play->getStateTime(), 0.4f);
    // Passing the wait and opening the view are separate steps: state 6 comes first, and the view
    // is expected one frame later.
    frames(1);
    ASSERT_EQ(RecordingView::created("BattleScoreLayer").size(), 1u);
    EXPECT_EQ(RecordingView::created("BattleScoreLayer")[0].parameter, "7");
    EXPECT_TRUE(onScreen(play));
    // The start step does not run again once the scene has left.
    EXPECT_EQ(play->getStartTipsState(), 1);
}

TEST_F(PlaySceneStartTest, AnEmptyQueuedNameOpensNothing) {
    GameView_Play* play = open("12");
    ASSERT_NE(play, nullptr);
    settle(play);
    // Opening the scene has already recorded the goal intro, so the journal must be emptied for
    // the check below to see only what the exit opens.
    RecordingView::clearJournal();
    play->setGameUIAni_exit("", "7");
    // Well past the 0.4 s slide-out wait, so a queued view would have opened by now. The exit
    // still runs through to state 6 without one.
    advance(1.0);
    EXPECT_EQ(play->getUIState(), 6);
    EXPECT_TRUE(RecordingView::journal().empty());
    EXPECT_TRUE(onScreen(play));
}

TEST_F(PlaySceneStartTest, TheStartStepIsFrozenWhileTheHudSlides) {
    GameView_Play* play = open("12");
    ASSERT_NE(play, nullptr);
    settle(play);
    // A new start (as a replay in place sets it) while the HUD slides out.
    play->setGameUIAni_exit("", "");
    play->fun_topbox_dream_ani_finish("");  // slide in again, start step 2
    // No frame runs between these three calls, so the second exit replaces the slide-in request
    // before it takes effect. What remains is a start step at 2 with the HUD on its way out, the
    // combination under test.
    play->setGameUIAni_exit("", "");
    for (int i = 0; i < 20; ++i) {
        frames(1);
        EXPECT_EQ(play->getStartTipsState(), 2) << "frame " << i << ", state " << play->getUIState();
    }
}

TEST_F(PlaySceneStartTest, TheWideLayoutSlidesTheFrameAndBoardInFromAboveAndOutUpwards) {
    GameView_Play* play = open("12");
    ASSERT_NE(play, nullptr);
    settle(play);
    // A wide screen: the content width is not below its height.
    const float side = play->getContentSize().width;
    // Equal width and height is the edge case of the wide layout, since the width only has to be
    // not below the height.
    play->changeSize(side, side, false, 1.0f);
    GameWidget_GlassPanel* frame = play->getGlassPanel();
    GameWidget_Chessboard* board = play->getChessboard();
    // The resting places are read after the new layout and before the slide moves anything; both
    // the slide-in and the slide-out are measured against them.
    const eng::Vec2 framePlace = frame->getPosition();
    const eng::Vec2 boardPlace = board->getPosition();
    play->setGameUIAni_enter();
    frames(1);
    ASSERT_EQ(play->getUIState(), 3);
    for (eng::Node* node : {static_cast<eng::Node*>(frame), static_cast<eng::Node*>(board)}) {
        EXPECT_NE(node->getActionByTag(GameView_Play::kSlideTag), nullptr);
    }
    // The slide begins about one side length above the resting place, and the lower factor of 0.85
    // leaves room for the movement of the frame that has already run.
    EXPECT_GT(frame->getPositionY(), framePlace.y + side * 0.85f);
    advance(0.45);
    // Compared exactly, not within a tolerance: the slide has to end on the layout position
    // itself, or the frame and the board would drift apart.
    EXPECT_EQ(frame->getPosition(), framePlace);
    EXPECT_EQ(board->getPosition(), boardPlace);

    // The slide is over but the HUD may still be in its 0.8 s settling state, so the exit is
    // requested only after both states are back at 1.
    settle(play);
    play->setGameUIAni_exit("", "");
    frames(1);
    EXPECT_NE(board->getActionByTag(GameView_Play::kSlideTag), nullptr);
    advance(0.45);
    // Out means one full side length plus 2 units above the resting place: with a side of 640 the
    // board ends 642 higher.
    EXPECT_FLOAT_EQ(board->getPositionY(), boardPlace.y + side + 2.0f);
    EXPECT_FLOAT_EQ(frame->getPositionY(), framePlace.y + side + 2.0f);
}

TEST_F(PlaySceneStartTest, LevelOneStartsItsGuideAndTheGoalIntroWaitsForIt) {
    GameView_Play* play = open("1");
    ASSERT_NE(play, nullptr);
    settle(play);
    // Level 1 finishes its start step with the guide running and no goal intro, unlike level 12,
    // where the intro is opened in that step.
    EXPECT_TRUE(GameData::getInstance()->m_bGuideRunning);
    EXPECT_TRUE(RecordingView::created("BattleGoalsLayer").empty());
    // The tutorial's button brings the intro only on a hidden level.
    play->showStartGameTips(true);
    EXPECT_TRUE(RecordingView::created("BattleGoalsLayer").empty());
}

TEST_F(PlaySceneStartTest, EachModeShowsItsOwnGoalIntro) {
    {
        GameView_Play* play = open("21");
        ASSERT_NE(play, nullptr);
        settle(play);
        ASSERT_EQ(RecordingView::created("BattleGoalsLayer").size(), 1u);
        EXPECT_EQ(RecordingView::created("BattleGoalsLayer")[0].parameter, "1");
    }
    {
        // The journal still holds the intro of the block before, which would make the check for an
        // empty list fail.
        RecordingView::clearJournal();
        // Plays of the effect are counted from a baseline, so earlier ones do not matter and
        // exactly one more is expected.
        const int banners = effectPlays("fx_1006");
        GameView_Play* play = open("-1");
        ASSERT_NE(play, nullptr);
        settle(play);
        EXPECT_TRUE(RecordingView::created("BattleGoalsLayer").empty());
        EXPECT_EQ(effectPlays("fx_1006"), banners + 1);
        // The countdown starts after the banner.
        advance(3.0);
        EXPECT_TRUE(play->isLevelCountDownRunning());
    }
    {
        RecordingView::clearJournal();
        DreamComponent::getInstance()->startDreamBattle();
        GameView_Play* play = open("dream");
        ASSERT_NE(play, nullptr);
        // Dream levels wait for the top bar's start animation.
        advance(0.5);
        EXPECT_EQ(play->getUIState(), 0);
        app()->postNotify("notify_dream_start_ani_finish", "", true);
        settle(play);
        EXPECT_EQ(RecordingView::created("DreamTargetLayer").size(), 1u);
        EXPECT_TRUE(RecordingView::created("BattleGoalsLayer").empty());
    }
    {
        RecordingView::clearJournal();
        // At dream level number 2 the same start sequence completes without the target layer,
        // which the block before saw once after a fresh battle start.
        DreamComponent::getInstance()->m_nLevelNum = 2;
        GameView_Play* play = open("dream");
        ASSERT_NE(play, nullptr);
        app()->postNotify("notify_dream_start_ani_finish", "", true);
        settle(play);
        EXPECT_TRUE(RecordingView::created("DreamTargetLayer").empty());
    }
}

TEST_F(PlaySceneStartTest, TheSceneOwnsItsSheetAndItsModel) {
    GameView_Play* play = open("12");
    ASSERT_NE(play, nullptr);
    // These checks run while the scene is open, because its sheet is loaded only for as long as
    // the scene lives.
    expectFramesExist({"icon_5moveszs.png", "btn_zdzhanting1.png", "btn_zdzhanting2.png", "panel_huabian2.png",
                       "panel_zdmbzhu.png", "panel_zdmbzhu_01.png", "panel_jsbhb1.jpg", "panel_tishimianban.png",
                       "panel_mubiaochahua.png"});
    expectArmaturesExist({{"play_ani.bundle/play_fx_ex_5.ExportJson", "play_fx_ex_5"},
                          {"play_ani.bundle/pet_fx_ex_1.ExportJson", "pet_fx_ex_1"},
                          {"play_ani.bundle/dream_fly_ani.ExportJson", "dream_fly_ani"}});
    expectEffectsExist({"fx_1006", "fx_1007", "fx_9"});
    expectLanguageKeys("battle", {"tips"});
    EXPECT_EQ(GameModel_Chessboard::csp_instance, play->getChessboardModel());
    // When the scene goes, its model and its sheet go with it.
    app()->jumpView(kHomeView, "", 0.0f);
    frames(3);
    EXPECT_EQ(GameModel_Chessboard::csp_instance, nullptr);
    // The same frame name was found while the scene was open, so a null result here means that the
    // sheet was unloaded, not that the name is unknown.
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("btn_zdzhanting1.png"), nullptr);
}

}  // namespace
