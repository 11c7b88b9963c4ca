// The title screen frame by frame on the manual clock: the loading bar and
// its targets, the tips, the turn into the menu, Play, the social buttons
// and their alerts, the back key, the invitation that opens by itself, the
// layout on upright and wide screens, the sample files it reads, and its
// two looks in screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameData/FBComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "Platform/SocialUserData.h"
#include "Scenes/Title/GameSettingLayer.h"
#include "Scenes/Title/GameView_ConnectFB.h"
#include "Scenes/Title/GameView_MainMenu.h"
#include "TitleStartFixture.h"
#include "UI/AlertPanel.h"
#include "UI/CustomAlert.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_RandomStream.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/Director.h"
#include "net/FakeJavaSide.h"
#include "platform/FileUtils.h"
#include "render/Armature.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "support/RecordingView.h"
#include "support/ScreenTest.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"

namespace {

using orbis::test::RecordingView;

// Null when no title is open, so tests assert the result before they use it.
GameView_MainMenu* liveTitle() {
    return dynamic_cast<GameView_MainMenu*>(Vesk_Mgr_DynamicView::getViewWithViewType(GameView_MainMenu::kViewName));
}

// ---- loading mode, as the game starts --------------------------------------

// The host lookup is never answered: no target is set from outside unless
// the test sets it.
class TitleLoadingTest : public TitleStartFixture {
protected:
    void SetUp() override {
        // This has to come before the base SetUp, which starts the game and with it the lookup.
        // The delay outlasts every run below, so the lookup cannot set a target behind a test's
        // back.
        answerHostLookupWith("{\"func\":\"getIpByHostname\",\"info\":{\"code\":0}}", 1000000);
        TitleStartFixture::SetUp();
    }
    GameView_MainMenu* view() const { return title(); }
    float percent() const { return view()->getLoadingBar()->getPercent(); }
};

TEST_F(TitleLoadingTest, WithNoTargetTheBarCreepsFromFiveAtATenthAFrameAndStopsAt95) {
    ASSERT_NE(view(), nullptr);
    const float start = percent();
    // The bar may already have moved during start-up: the margin allows two steps of 0.1 above 5,
    // plus rounding.
    EXPECT_NEAR(start, 5.0f, 0.21f);
    frames(100);
    // 100 frames at 0.1 each make 10.
    EXPECT_NEAR(percent() - start, 10.0f, 0.05f);
    EXPECT_FLOAT_EQ(view()->getStep(), 0.1f);
    // The marker rides on the front of the bar.
    const eng::Size bar = view()->getLoadingBar()->getContentSize();
    // At 15 % of a bar 400 wide, for example, the marker stands at 60.
    EXPECT_NEAR(view()->getProgressMarker()->getPositionX(), bar.width * percent() / 100.0f, 0.01f);
    EXPECT_FLOAT_EQ(view()->getProgressMarker()->getPositionY(), bar.height / 2.0f);

    // A further 1000 steps of 0.1 would add 100 to a bar near 15, so only the stop at 95 can hold
    // it there. The marker still shows because it is hidden only above 95.1.
    frames(1000);
    EXPECT_FLOAT_EQ(percent(), 95.0f);
    EXPECT_TRUE(view()->getProgressMarker()->isVisible());
    EXPECT_TRUE(view()->isLoading());
    EXPECT_TRUE(messages().empty());
}

TEST_F(TitleLoadingTest, EndOfLoadingAt30RunsTheBarFullInFifteenFramesAndTheMenuComes03sLater) {
    ASSERT_NE(view(), nullptr);
    eng::Armature* titleFigure = view()->getTitleArmature();
    ASSERT_NE(titleFigure, nullptr);
    const eng::Vec2 titleAt = titleFigure->getPosition();
    // In steps of 0.1 the loop leaves the bar at 30 or at most a step above it, close enough for
    // the fixed 4.67 expected below.
    while (percent() < 30.0f) {
        frames(1);
    }
    const float at = percent();
    // The command both sets the target and moves the bar one step at once, so the percentage is
    // checked before another frame runs.
    view()->doCommand("end_loading", {});
    EXPECT_FLOAT_EQ(view()->getTarget(), 100.0f);
    EXPECT_NEAR(view()->getStep(), (100.0f - at) / 15.0f, 0.001f);
    // (100 - 30) / 15 = 4.67.
    EXPECT_NEAR(view()->getStep(), 4.67f, 0.01f);
    EXPECT_NEAR(percent(), at + view()->getStep(), 0.001f);

    // Counting starts at 1 for the step taken inside the command. The limit of 30 keeps the loop
    // from hanging if loading never ends.
    int framesToFull = 1;
    while (view()->isLoading() && framesToFull < 30) {
        frames(1);
        ++framesToFull;
        // From 30, thirteen steps reach 90.7 and the fourteenth 95.3, so the marker is hidden
        // before the bar is full.
        if (percent() > 95.1f) {
            EXPECT_FALSE(view()->getProgressMarker()->isVisible()) << "the marker goes past 95.1 %";
        }
    }
    EXPECT_FALSE(view()->isLoading());
    // Fifteen steps are expected; one either way allows for rounding in the added fractions.
    EXPECT_GE(framesToFull, 14);
    EXPECT_LE(framesToFull, 16);
    EXPECT_FLOAT_EQ(percent(), 100.0f);

    // 0.3 s later the same view is the menu; the title does not drop in.
    advance(0.25);
    // At 0.25 s the turn into the menu is still pending; the next 0.1 s takes the time to 0.35 s,
    // past the 0.3 s wait.
    EXPECT_EQ(view()->getButtonLayer(), nullptr);
    EXPECT_TRUE(view()->getProgressPanel()->isVisible());
    advance(0.1);
    ASSERT_NE(view()->getButtonLayer(), nullptr);
    EXPECT_TRUE(view()->getButtonLayer()->isVisible());
    ASSERT_NE(view()->getSettingButton(), nullptr);
    EXPECT_TRUE(view()->getSettingButton()->isVisible());
    EXPECT_FALSE(view()->getProgressPanel()->isVisible());
    // No running action and an unchanged position together rule out the drop-in that a freshly
    // opened menu plays.
    EXPECT_EQ(titleFigure->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(titleFigure->getPosition(), titleAt);
    EXPECT_EQ(liveTitle(), view());
}

TEST_F(TitleLoadingTest, ATargetBelowTheBarKeepsTheStepAtATenth) {
    ASSERT_NE(view(), nullptr);
    while (percent() < 60.0f) {
        frames(1);
    }
    const float at = percent();
    // A plain (40 - 60) / 15 would give -1.33 and pull the bar back; the expected step of 0.1
    // shows that it only moves forward.
    view()->updateLoadingBarProgress(40.0f, true);
    EXPECT_FLOAT_EQ(view()->getStep(), 0.1f);
    // Setting a target moves the bar one step at once. With the 50 frames that follow, that makes
    // 51 steps, or 5.1.
    EXPECT_NEAR(percent(), at + 0.1f, 0.001f);
    frames(50);
    EXPECT_FLOAT_EQ(view()->getStep(), 0.1f);
    EXPECT_NEAR(percent(), at + 5.1f, 0.05f);

    // A target above the bar speeds it up until the bar passes it.
    const float before = percent();
    // The bar is near 65.1 here, so the step becomes about 14.9 / 15 = 0.99.
    view()->updateLoadingBarProgress(80.0f, true);
    EXPECT_NEAR(view()->getStep(), (80.0f - before) / 15.0f, 0.001f);
    EXPECT_GT(view()->getStep(), 0.5f);
    // About fifteen steps, the one in the call included, bring the bar to 80. The remaining frames
    // creep at 0.1 again, which leaves it just above 80 and well short of 95.
    frames(20);
    EXPECT_FLOAT_EQ(view()->getStep(), 0.1f);
    EXPECT_GT(percent(), 80.0f);
    EXPECT_LT(percent(), 95.0f);
}

TEST_F(TitleLoadingTest, TipsComeFromTheLoadingSectionAndStopWithTheLoading) {
    ASSERT_NE(view(), nullptr);
    eng::Label* tip = view()->getTipLabel();
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(tip->getString(), "测试 Test テスト thử ทดสอบ 테스트") << "the first tip replaced the sample";
    EXPECT_FALSE(tip->getString().empty());
    EXPECT_NE(tip->getString(), "tips") << "a missing key shows itself";
    EXPECT_FLOAT_EQ(tip->getSystemFontSize(), 22.0f);
    EXPECT_EQ(tip->getParent(), view()->getProgressPanel());
    EXPECT_FLOAT_EQ(tip->getPositionY(), -20.0f);

    // Every 5 s a tip is set again (the sample pack's tips differ).
    std::vector<std::string> seen{tip->getString()};
    for (int i = 0; i < 10; ++i) {
        // Two draws in a row may give the same tip, so a mark that no tip contains is written over
        // the label; its disappearance shows that a tip was set. Loading goes on through these 50
        // s because the bar waits at 95.
        tip->setString("marked");
        advance(5.0);
        EXPECT_NE(tip->getString(), "marked") << "run " << i + 1;
    }

    // Once loading has ended the schedule shows nothing.
    view()->doCommand("end_loading", {});
    // From 95 the step is 5 / 15 = 0.33, so filling the bar takes fifteen frames again, and 0.6 s
    // leaves room for them.
    advance(0.6);
    ASSERT_FALSE(view()->isLoading());
    tip->setString("marked");
    advance(5.0);
    EXPECT_EQ(tip->getString(), "marked");
}

TEST_F(TitleLoadingTest, TheBackKeyOpensTheQuitBoxWhileLoadingUnlessAnUpdateIsForcedOrAGuideRuns) {
    ASSERT_NE(view(), nullptr);
    // Only direct children of the title are counted, which is where the quit box is added.
    const auto quitBoxes = [this] {
        size_t count = 0;
        for (eng::Node* child : view()->getChildren()) {
            count += dynamic_cast<CustomAlert*>(child) != nullptr ? 1 : 0;
        }
        return count;
    };
    GameData* data = GameData::getInstance();
    // Each of the two conditions is set while the other is off, so that each has to block the key
    // by itself.
    data->m_nForceUpdate = 1;
    pressBack();
    frames(2);
    data->m_nForceUpdate = 0;
    data->m_bGuideRunning = true;
    pressBack();
    frames(2);
    data->m_bGuideRunning = false;
    EXPECT_EQ(quitBoxes(), 0u);
    // With both conditions off, the same key press opens the box, which shows that the earlier
    // presses were blocked and not lost.
    pressBack();
    frames(2);
    EXPECT_EQ(quitBoxes(), 1u);
}

TEST_F(TitleLoadingTest, ScreenshotOfTheLoadingTitle) {
    ASSERT_NE(view(), nullptr);
    advance(1.0);
    screenshot("title_loading");
    // The filled part of the bar is drawn apart from the empty part.
    const eng::Size bar = view()->getLoadingBar()->getContentSize();
    // The bar starts at 5, so 3 % of its width lies in the filled part; after one second of
    // creeping, 80 % is still far ahead of its front.
    const Rgb filled = pixelAt(view()->getLoadingBar(), eng::Vec2(bar.width * 0.03f, bar.height / 2.0f));
    const Rgb empty = pixelAt(view()->getLoadingBar(), eng::Vec2(bar.width * 0.8f, bar.height / 2.0f));
    EXPECT_NE(filled.r + filled.g + filled.b, empty.r + empty.g + empty.b);
}

// ---- menu mode, opened after loading ---------------------------------------

class TitleMenuTest : public orbis::test::ScreenTest {
protected:
    // Opens the menu as the start-up logic does, with the screens' stream seeded
    // so that the invitation opens by itself or not.
    GameView_MainMenu* openMenu(bool withInvitation = false) {
        // seedFor has used up the first draw of the stream while searching, so the stream is
        // seeded again. The screen's own first draw is then the one that was tested.
        Vesk_RandomStream::screens().seed(seedFor(withInvitation));
        app()->jumpView(GameView_MainMenu::kViewName, "", 0.0f);
        frames(2);
        GameView_MainMenu* view = liveTitle();
        EXPECT_NE(view, nullptr);
        return view;
    }
    // A seed whose first draw of 0 to 9 is below 2 (or not).
    static int seedFor(bool below2) {
        // The loop has no upper limit and ends at the first seed that fits. The test of the
        // invitation's draws shows that seeds 1 to 20 hold both outcomes. The screens' stream is
        // left one draw past its seed.
        for (int seed = 1;; ++seed) {
            Vesk_RandomStream::screens().seed(seed);
            if ((Vesk_RandomStream::screens().nextInt(0, 9) < 2) == below2) {
                return seed;
            }
        }
    }
    // Takes the exact ids instead of a highest level, so that a player with no records at all can
    // be set up too.
    static void setLevels(const std::vector<int>& ids) {
        std::vector<CheckPoint> records;
        for (int id : ids) {
            records.emplace_back(id, 0, 0, false, false);
        }
        LevelComponent::getInstance()->setCheckpointList(records);
    }
    static void setLoggedIn(bool loggedIn) {
        // The current platform is copied and only its authorisation answer replaced; login and
        // logout stay as they were.
        FBComponent::SocialPlatform platform = FBComponent::socialPlatform();
        platform.isAuthorized = [loggedIn] { return loggedIn; };
        FBComponent::setSocialPlatform(platform);
    }
    // The view on the screen: the last of the root layer's content.
    Abs_Vesk_UI_View* shownView() const {
        // Later children lie on top, so the last one is the view in front. The result is null when
        // there is no content or the last child is not a view.
        const auto& content = gameLayer()->getContentLayer()->getChildren();
        return content.empty() ? nullptr : dynamic_cast<Abs_Vesk_UI_View*>(content.back());
    }
};

TEST_F(TitleMenuTest, TheMenuDropsTheTitleInAndReadsItsLayoutFilesAndTexts) {
    GameView_MainMenu* view = openMenu();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isLoading());
    // A menu opened directly builds no loading widgets, while a title that has loaded keeps its
    // progress panel and only hides it.
    EXPECT_EQ(view->getProgressPanel(), nullptr);
    EXPECT_EQ(view->getLoadingBar(), nullptr);
    ASSERT_NE(view->getButtonLayer(), nullptr);
    EXPECT_EQ(textOf(view, "Play"), "Play");
    EXPECT_EQ(textOf(view, "FacebookLabel"), "Connect");
    // The drop-in: from above the screen to its place in 0.45 s.
    eng::Armature* figure = view->getTitleArmature();
    ASSERT_NE(figure, nullptr);
    EXPECT_GT(figure->getNumberOfRunningActions(), 0u);
    // This must be read before time is advanced: two frames into the 0.45 s drop, the figure is
    // still above the screen. The 0.5 s below then outlasts the drop.
    EXPECT_GT(figure->getPositionY(), view->getContentSize().height);
    advance(0.5);
    EXPECT_EQ(figure->getNumberOfRunningActions(), 0u);
    EXPECT_LT(figure->getPositionY(), view->getContentSize().height);
    // The settings button in the bottom-left corner.
    ASSERT_NE(view->getSettingButton(), nullptr);
    EXPECT_EQ(view->getSettingButton()->getPosition(), eng::Vec2(0.0f, 0.0f));
    EXPECT_EQ(view->getSettingButton()->getAnchorPoint(), eng::Vec2(0.0f, 0.0f));

    expectLayoutMatchesLookups(GameView_MainMenu::kLayoutFile);
    // The frames and language keys are listed by hand, so a picture or text added to the title is
    // checked only once it is entered here.
    expectFramesExist({"shouye_02.png", "shouye_03.png", "shouye_06.png", "icon_loding1.png", "icon_loding2.png",
                       "icon_loding3.png", "icon_loding4.png", "btn_shezhi.png", "btn_shezhi2.png"});
    expectArmaturesExist({{GameView_MainMenu::kArmatureFile, GameView_MainMenu::kArmatureName}});
    expectLanguageKeys("mainmenu", {"play_button", "connect_button", "quit_tips", "ok_button", "cancel_button",
                                    "new_version", "update_button"});
}

TEST_F(TitleMenuTest, PlayOpensTheFirstLevelOnlyForANewPlayerAndTheMapOtherwise) {
    // Only a single record, for level 1, leads straight into play. An empty list goes to the map
    // like a list of seven, but with -1 as the level underway.
    struct Case {
        std::vector<int> levels;
        const char* view;
        const char* parameter;
        int underway;
    } cases[] = {
        {{1}, "GameView_Play", "1", 1},
        {{1, 2, 3, 4, 5, 6, 7}, "MapScene", "mainmenu", 7},
        {{}, "MapScene", "mainmenu", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view + std::string(" after ") + std::to_string(c.levels.size()) + " levels");
        setLevels(c.levels);
        // No case expects 99, so a value left over from before cannot pass for one that Play has
        // set.
        GameData::getInstance()->setCurUnderwayLevelId(99);
        GameView_MainMenu* view = openMenu();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(tapWidget(view, "PlayButton"));
        frames(2);
        const Abs_Vesk_UI_View* shown = shownView();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getViewType(), c.view);
        EXPECT_EQ(shown->getParameter(), c.parameter);
        EXPECT_EQ(GameData::getInstance()->getCurUnderwayLevelId(), c.underway);
    }
}

TEST_F(TitleMenuTest, TheSocialNoticesShowTheirAlertAndTheButtonsFollowTheLogin) {
    GameView_MainMenu* view = openMenu();
    ASSERT_NE(view, nullptr);
    // The order matters: the second case hides the buttons, so the third can show that a
    // disconnect brings them back. The first shows that a failed connect leaves them in place.
    struct Case {
        const char* notice;
        const char* payload;
        int alertType;
        bool buttonsShown;
    } cases[] = {
        {"notify_fb_connect", "0", AlertType_NoNetwork, true},
        {"notify_fb_connect", "1", AlertType_Connected, false},
        {"notify_fb_disconnect", "", AlertType_Disconnected, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice + std::string(" ") + c.payload);
        app()->postNotify(c.notice, c.payload, true);
        frames(1);
        const auto alerts = childrenOf<AlertPanel>(view);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->getAlertType(), c.alertType);
        EXPECT_EQ(alerts[0]->getLocalZOrder(), 1);
        EXPECT_EQ(isShown(view, "FacebookButton"), c.buttonsShown);
        EXPECT_EQ(isShown(view, "QuestionButton"), c.buttonsShown);
        // The alert's own quit does nothing: the back key leaves it and
        // opens no quit box; its button closes it.
        pressBack();
        frames(2);
        EXPECT_EQ(childrenOf<AlertPanel>(view).size(), 1u);
        EXPECT_TRUE(childrenOf<CustomAlert>(view).empty());
        advance(0.5);
        ASSERT_TRUE(tapWidget(alerts[0], "OkButton"));
        // The alert has to be gone before the next case, which expects to find exactly one.
        advance(1.0);
        EXPECT_TRUE(childrenOf<AlertPanel>(view).empty());
    }
}

TEST_F(TitleMenuTest, TheConnectButtonLogsInOrOutThroughTheSocialState) {
    // The kind of request depends on loggedIn alone; platformAnswer matters only when a login is
    // asked for.
    struct Case {
        bool loggedIn;
        bool platformAnswer;  // the login's outcome
        const char* asked;
        int alertType;
    } cases[] = {
        {false, true, "login", AlertType_Connected},
        {false, false, "login", AlertType_NoNetwork},
        {true, false, "logout", AlertType_Disconnected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked + std::string(c.platformAnswer ? " accepted" : ""));
        std::vector<std::string> asked;
        const SocialUserData user("fb-7", "Ann", "");
        FBComponent::SocialPlatform platform = FBComponent::socialPlatform();
        // The answer stays the same for the whole round, even after the login or logout, so this
        // test checks the request and the alert but not the buttons.
        platform.isAuthorized = [&c] { return c.loggedIn; };
        // The callbacks refer to locals of this round, so every round has to install its own
        // platform before it opens the menu.
        platform.login = [&asked, &c, &user](FBComponent::LoginCallback answer) {
            asked.push_back("login");
            // A refused login passes a null user along with false. The answer is given inside the
            // login call, yet the alert is looked for only after the next tick.
            answer(c.platformAnswer ? &user : nullptr, c.platformAnswer);
        };
        platform.logout = [&asked] { asked.push_back("logout"); };
        FBComponent::setSocialPlatform(platform);
        // The connect button shows only to a player who is not logged in;
        // a logged-in one reaches it through the settings panel.
        GameView_MainMenu* view = openMenu();
        ASSERT_NE(view, nullptr);
        advance(0.5);
        if (c.loggedIn) {
            widget(view, "FacebookButton")->setVisible(true);
        }
        ASSERT_TRUE(tapWidget(view, "FacebookButton"));
        // (A login's notice comes at the next logic tick.)
        advance(0.3);
        // Comparing the whole list also catches a second request or one of the wrong kind.
        EXPECT_EQ(asked, std::vector<std::string>{c.asked});
        const auto alerts = childrenOf<AlertPanel>(view);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->getAlertType(), c.alertType);
        advance(0.5);
        ASSERT_TRUE(tapWidget(alerts[0], "OkButton"));
        advance(1.0);
    }
}

TEST_F(TitleMenuTest, ALoggedInPlayerSeesNoConnectButtonsAndNoInvitation) {
    setLoggedIn(true);
    // The seed is one that would open the invitation, so its absence is due to the login and not
    // to the draw. The login state has to be set before the menu is built.
    GameView_MainMenu* view = openMenu(true);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(isShown(view, "FacebookButton"));
    EXPECT_FALSE(isShown(view, "QuestionButton"));
    EXPECT_TRUE(isShown(view, "PlayButton"));
    EXPECT_TRUE(childrenOf<GameView_ConnectFB>(view).empty());
}

TEST_F(TitleMenuTest, TheInvitationOpensByItselfOnTwoDrawsInTen) {
    // The first draw decides; each seed is tried twice, so the screen's own
    // draw is the one predicted.
    int opened = 0;
    int notOpened = 0;
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Vesk_RandomStream::screens().seed(seed);
        // Of the ten values 0 to 9, only 0 and 1 open the invitation.
        const bool expected = Vesk_RandomStream::screens().nextInt(0, 9) < 2;
        Vesk_RandomStream::screens().seed(seed);
        // openMenu is not used here because it would replace this seed with one of its own
        // choosing.
        app()->jumpView(GameView_MainMenu::kViewName, "", 0.0f);
        frames(2);
        GameView_MainMenu* view = liveTitle();
        ASSERT_NE(view, nullptr);
        const auto invitations = childrenOf<GameView_ConnectFB>(view);
        EXPECT_EQ(invitations.size(), expected ? 1u : 0u);
        if (!invitations.empty()) {
            EXPECT_EQ(invitations[0]->getLocalZOrder(), 1);
        }
        (expected ? opened : notOpened) += 1;
    }
    // The seeds tried cover both outcomes.
    EXPECT_GT(opened, 0);
    EXPECT_GT(notOpened, 0);
}

TEST_F(TitleMenuTest, TheQuestionAndSettingsButtonsOpenTheirViewsAndTheBackKeyClosesTheTopmostFirst) {
    GameView_MainMenu* view = openMenu();
    ASSERT_NE(view, nullptr);
    advance(0.5);

    // The question button: the invitation, closed by the back key.
    ASSERT_TRUE(tapWidget(view, "QuestionButton"));
    frames(1);
    ASSERT_EQ(childrenOf<GameView_ConnectFB>(view).size(), 1u);
    EXPECT_EQ(childrenOf<GameView_ConnectFB>(view)[0]->getLocalZOrder(), 1);
    // One press closes the invitation only; the quit box must not open from the same press.
    pressBack();
    advance(0.8);  // the remove animation
    EXPECT_TRUE(childrenOf<GameView_ConnectFB>(view).empty());
    EXPECT_TRUE(childrenOf<CustomAlert>(view).empty());

    // The settings button: the panel from the title, whose main-menu action
    // writes to support.
    eng::ui::Button* settings = view->getSettingButton();
    ASSERT_NE(settings, nullptr);
    // The button is held by pointer instead of being looked up by name, so its centre is worked
    // out from its size and turned into a world position for the tap.
    const eng::Size size = settings->getContentSize();
    tapAt(settings->convertToWorldSpace(eng::Vec2(size.width / 2.0f, size.height / 2.0f)));
    frames(1);
    const auto panels = childrenOf<GameSettingLayer>(view);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->getMode(), 0);
    EXPECT_EQ(panels[0]->getLocalZOrder(), 1);
    ASSERT_TRUE(panels[0]->getMainMenuCallback());
    // Emptied first, so that the one message counted below comes from this callback.
    eng::FakeJavaSide::instance().clearSent();
    // Calling the action directly leaves the panel open for the back key to close next.
    panels[0]->getMainMenuCallback()(panels[0]);
    EXPECT_EQ(eng::FakeJavaSide::instance().sent(3).size(), 1u) << "the support mail";

    // Back: the panel closes; back again: the quit box; back: it closes.
    pressBack();
    advance(0.8);  // the remove animation
    EXPECT_TRUE(childrenOf<GameSettingLayer>(view).empty());
    EXPECT_TRUE(childrenOf<CustomAlert>(view).empty());
    pressBack();
    frames(2);
    auto boxes = childrenOf<CustomAlert>(view);
    ASSERT_EQ(boxes.size(), 1u);
    // One above the invitation and the settings panel, which both open at 1.
    EXPECT_EQ(boxes[0]->getLocalZOrder(), 2);
    EXPECT_EQ(textOf(boxes[0], "Message"), "Do you really want\nto leave the game?");
    pressBack();
    advance(1.0);
    EXPECT_TRUE(childrenOf<CustomAlert>(view).empty());
    // Closing the box with the back key counts as a refusal to quit.
    EXPECT_FALSE(director()->isEndRequested());

    // The quit box's first button ends the game.
    pressBack();
    frames(2);
    // The earlier box has been removed, so the list is read again instead of using its old
    // pointer.
    boxes = childrenOf<CustomAlert>(view);
    ASSERT_EQ(boxes.size(), 1u);
    advance(0.5);
    ASSERT_TRUE(tapWidget(boxes[0], "ActionButton_1"));
    advance(1.0);
    EXPECT_TRUE(director()->isEndRequested());
}

TEST_F(TitleMenuTest, TheBackKeyDoesNothingWhileAnUpdateIsForcedOrAGuideRuns) {
    GameView_MainMenu* view = openMenu();
    ASSERT_NE(view, nullptr);
    // With the invitation open, a back key that worked would close it, so its staying open shows
    // that the key was ignored.
    ASSERT_TRUE(tapWidget(view, "QuestionButton"));
    frames(1);
    GameData* data = GameData::getInstance();
    for (int forced : {0, 1}) {
        SCOPED_TRACE(forced);
        data->m_nForceUpdate = forced;
        // The two conditions take turns: with forced at 0 the guide runs, and with forced at 1 it
        // does not.
        data->m_bGuideRunning = forced == 0;
        pressBack();
        frames(2);
        EXPECT_EQ(childrenOf<GameView_ConnectFB>(view).size(), 1u);
        EXPECT_TRUE(childrenOf<CustomAlert>(view).empty());
    }
}

TEST_F(TitleMenuTest, AMissingLayoutLeavesTheMenuWithoutButtons) {
    // The layout has to be emptied before the menu opens, since the title reads it while it is
    // being built.
    writeFile(std::string("layouts/") + GameView_MainMenu::kLayoutFile, "");
    GameView_MainMenu* view = openMenu();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getButtonLayer(), nullptr);
    EXPECT_EQ(view->getSettingButton(), nullptr);
    EXPECT_EQ(view->getRewardIcon(), nullptr);
    // The notices find no buttons to change.
    app()->postNotify("notify_fb_connect", "1", true);
    frames(1);
    // The background does not come from the layout, so it shows that the rest of the title was
    // still built.
    EXPECT_NE(view->getBackground(), nullptr);
}

TEST_F(TitleMenuTest, AMissingPictureOrTitleFigureIsSkippedAndTheMenuStillWorks) {
    // The recording view stands in for the map, so that no real map has to be built when Play is
    // tapped.
    RecordingView::registerAs("MapScene");  // Play is checked only by what it opens
    struct Case {
        const char* file;
        bool backgroundShown, figureShown;
    } cases[] = {
        {GameView_MainMenu::kBackground, false, true},
        {GameView_MainMenu::kArmatureFile, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file, "not a picture nor an armature");
        // Two records make Play open the map; with level 1 alone it would go into the level.
        setLevels({1, 2});
        GameView_MainMenu* view = openMenu();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getBackground() != nullptr, c.backgroundShown);
        EXPECT_EQ(view->getTitleArmature() != nullptr, c.figureShown);
        EXPECT_NE(view->getDecoration(2), nullptr);
        ASSERT_NE(view->getButtonLayer(), nullptr);
        advance(0.5);
        // Cleared in each case, so that the single view counted below belongs to this tap.
        RecordingView::clearJournal();
        ASSERT_TRUE(tapWidget(view, "PlayButton"));
        frames(2);
        EXPECT_EQ(RecordingView::created("MapScene").size(), 1u);
        // The spoiled file is removed so that the next case runs with only its own file broken.
        std::filesystem::remove(eng::FileUtils::getInstance()->getWritablePath() + c.file);
    }
}

TEST_F(TitleMenuTest, TheTitleKeepsItsScaleOnAWideScreenBelow15AndIsFullSizeAbove) {
    GameView_MainMenu* view = openMenu();
    ASSERT_NE(view, nullptr);
    advance(0.5);
    eng::Armature* figure = view->getTitleArmature();
    ASSERT_NE(figure, nullptr);
    eng::Sprite* background = view->getBackground();
    ASSERT_NE(background, nullptr);
    const eng::Size picture = background->getContentSize();

    // The ratios are 1.4 and 1.6, one on each side of the limit of 1.5.
    struct Case {
        float width, height;
        float expectedScale;  // < 0: the upright scale is kept
    } cases[] = {
        {1400.0f, 1000.0f, -1.0f},
        {1600.0f, 1000.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width / c.height);
        // Each case starts upright again, because the kept scale is whatever the last upright
        // layout set, and a full-size title from another case must not carry over.
        view->changeSize(640.0f, 1136.0f, true, 1.0f);
        const float uprightScale = figure->getScale();
        // The larger of the two ratios makes the picture cover the screen in both directions.
        const float uprightBackground = std::max(640.0f / picture.width, 1136.0f / picture.height);
        EXPECT_FLOAT_EQ(uprightScale, uprightBackground / 1.1f);
        // 568 - 110 = 458.
        EXPECT_FLOAT_EQ(view->getButtonLayer()->getPositionY(), 1136.0f / 2.0f - 110.0f);

        view->changeSize(c.width, c.height, false, 1.0f);
        const float s = std::max(c.width / picture.width, c.height / picture.height);
        EXPECT_FLOAT_EQ(background->getScale(), s);
        // On a screen 1000 high, a scaled picture of 1050 gives -50, while one of 1300 would give
        // -300 and is held at -100.
        EXPECT_FLOAT_EQ(background->getPositionY(), std::max(c.height - picture.height * s, -100.0f));
        const float titleScale = c.expectedScale < 0 ? uprightScale : c.expectedScale;
        EXPECT_FLOAT_EQ(figure->getScale(), titleScale);
        // 720 on the screen 1400 wide, 820 on the one 1600 wide.
        EXPECT_FLOAT_EQ(figure->getPositionX(), c.width / 2.0f + 20.0f);
        // Against the top edge: raised further, the title would be cut.
        EXPECT_FLOAT_EQ(figure->getPositionY(), c.height - figure->getContentSize().height * titleScale / 2.0f);
        EXPECT_FLOAT_EQ(view->getButtonLayer()->getPositionY(), c.height / 3.0f);
        // The second decoration against the left edge, at the title's scale.
        eng::Sprite* left = view->getDecoration(2);
        ASSERT_NE(left, nullptr);
        EXPECT_FLOAT_EQ(left->getScale(), titleScale);
        EXPECT_FLOAT_EQ(left->getPositionX(), left->getContentSize().width / 2.0f);
        EXPECT_FLOAT_EQ(view->getDecoration(3)->getPositionX(), c.width / 2.0f + 350.0f);
    }
}

// A wide screen takes the wide form of the buttons: Play and Connect in a
// row under the title, all on the screen; turned upright the screen
// rebuilds the upright form, with one settings button either way, and
// turned wide again its Play button acts.
TEST_F(TitleMenuTest, OnAWideScreenTheButtonsStandInARowUnderTheTitleAndTurnBackUpright) {
    RecordingView::registerAs("MapScene");
    setLevels({1, 2});
    GameView_MainMenu* view = openMenu();
    ASSERT_NE(view, nullptr);
    const auto settingButtons = [view] {
        return std::count_if(view->getChildren().begin(), view->getChildren().end(),
                             [view](const eng::Node* child) { return child == view->getSettingButton(); });
    };
    // The second screen is lower still, 295 instead of 360, which leaves the row less room under
    // the title.
    for (const eng::Size& screen : {eng::Size(640.0f, 360.0f), eng::Size(640.0f, 295.0f)}) {
        SCOPED_TRACE(screen.height);
        view->changeSize(screen.width, screen.height, true, 1.0f);
        advance(0.5);
        ASSERT_NE(view->getButtonLayer(), nullptr);
        // The buttons sit in nested nodes, so their boxes go through world space into the title's
        // own, where they can be compared with the screen size and the title's edge.
        const eng::Rect play =
            Vesk_UI_Helper::getWorldToNodeBox(view, Vesk_UI_Helper::getNodeToWorldBox(widget(view, "PlayButton")));
        const eng::Rect connect =
            Vesk_UI_Helper::getWorldToNodeBox(view, Vesk_UI_Helper::getNodeToWorldBox(widget(view, "FacebookButton")));
        const eng::Rect question =
            Vesk_UI_Helper::getWorldToNodeBox(view, Vesk_UI_Helper::getNodeToWorldBox(widget(view, "QuestionButton")));
        EXPECT_FLOAT_EQ(play.getMidY(), connect.getMidY()) << "side by side";
        EXPECT_LT(play.getMaxX(), connect.getMinX());
        eng::Armature* title = view->getTitleArmature();
        ASSERT_NE(title, nullptr);
        // The position is the figure's centre, so half the scaled height below it is the lower
        // edge, and half above it has to meet the top of the screen.
        const float titleBottom = title->getPositionY() - title->getContentSize().height * title->getScaleY() / 2.0f;
        EXPECT_FLOAT_EQ(title->getPositionY() + title->getContentSize().height * title->getScaleY() / 2.0f,
                        screen.height);
        for (const eng::Rect& box : {play, connect, question}) {
            EXPECT_LE(box.getMaxY(), titleBottom);
            EXPECT_GE(box.getMinY(), 0.0f);
            EXPECT_GE(box.getMinX(), 0.0f);
            EXPECT_LE(box.getMaxX(), screen.width);
        }
        EXPECT_EQ(settingButtons(), 1);
    }
    // Checked while the wide form is still up, before the screen is turned upright.
    expectLayoutMatchesLookups(GameView_MainMenu::kLayoutFileWide);

    view->changeSize(640.0f, 1136.0f, true, 1.0f);
    advance(0.5);
    // World boxes are enough here, as the two are compared only with each other.
    const eng::Rect play = Vesk_UI_Helper::getNodeToWorldBox(widget(view, "PlayButton"));
    const eng::Rect connect = Vesk_UI_Helper::getNodeToWorldBox(widget(view, "FacebookButton"));
    EXPECT_GT(play.getMinY(), connect.getMaxY()) << "Play above Connect";
    EXPECT_EQ(settingButtons(), 1);
    // Wide again: the rebuilt Play button acts.
    view->changeSize(640.0f, 360.0f, true, 1.0f);
    advance(0.5);
    RecordingView::clearJournal();
    ASSERT_TRUE(tapWidget(view, "PlayButton"));
    frames(2);
    EXPECT_EQ(RecordingView::created("MapScene").size(), 1u);
}

TEST_F(TitleMenuTest, ScreenshotOfTheMenu) {
    GameView_MainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // The drop-in takes 0.45 s, so the picture is taken with the title at rest. openMenu has
    // picked a seed that keeps the invitation closed.
    advance(0.6);
    screenshot("title_menu");
    // The Play caption is drawn light on the button's colour.
    const Rgb play = pixelAt(widget(menu, "PlayButton"), eng::Vec2(10.0f, 60.0f));
    EXPECT_GT(play.g, 100);
}

}  // namespace
