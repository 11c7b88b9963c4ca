// The root layer: queued screen changes, dialogs, the system dialog's timer
// and the back key, on the engine's manual frames and injected keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkHarness.h"
#include "TestViews.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "base/Log.h"

namespace {

// Tests of the root layer's queues, driven by hand without a real clock. The fixture registers the
// test views and starts the app, so a test begins with the main menu as the sole content child. A
// test then asks for a change through Vesk_App or the root layer, steps frames of a fixed length
// so that delays run down, and compares the layer's children with what it expects. Views and
// popups also write to one shared journal, which shows what the children cannot: views built and
// dropped again, destruction, and who received a key.
constexpr float kFrame = 1.0f / 60.0f;

class GameLayerTest : public ::testing::Test {
protected:
    // The names must be registered before the app starts, because the start itself already creates
    // the first view. The journal is cleared last, so that the line of this creation does not
    // enter the exact comparisons in the tests.
    void SetUp() override {
        for (const char* name : {"GameView_MainMenu", "Map", "Play", "Shop", "Tip"}) {
            TestView::registerAs(name);
        }
        harness.startApp();
        root = Vesk_App::getInstance()->getGameLayer();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use root
        // without checking it.
        ASSERT_NE(root, nullptr);
        testJournal().clear();
    }

    // Lists the content from bottom to top as "name(parameter)"; a child that is not a TestView
    // appears as "node".
    std::vector<std::string> contentIds() const {
        std::vector<std::string> ids;
        for (eng::Node* child : root->getContentLayer()->getChildren()) {
            auto* view = dynamic_cast<TestView*>(child);
            ids.push_back(view != nullptr ? view->id() : "node");
        }
        return ids;
    }

    // Needs a content layer with at least one child, since back() on an empty list is undefined.
    // The result is null when the top child is not a TestView.
    TestView* top() const { return dynamic_cast<TestView*>(root->getContentLayer()->getChildren().back()); }

    FrameworkHarness harness;
    // A plain pointer that holds no reference; it is valid only while the app keeps its game
    // layer.
    Vesk_GameLayer* root = nullptr;
};

TEST_F(GameLayerTest, FirstViewIsCreatedAtOnceOnTheEmptyContent) {
    EXPECT_EQ(contentIds(), std::vector<std::string>{"GameView_MainMenu(loading)"});
}

TEST_F(GameLayerTest, StackingOnAnEmptyContentIgnoresTheDelay) {
    // The start left the main menu here; only with the content empty is the 2 s delay skipped. No
    // frame is stepped before the check.
    root->getContentLayer()->removeAllChildren();
    root->addContentView("Map", "now", 2.0f);
    EXPECT_EQ(contentIds(), std::vector<std::string>{"Map(now)"});
    EXPECT_EQ(root->getPendingStacked(), 0u);
}

TEST_F(GameLayerTest, JumpViewReplacesAtTheNextUpdateAndClearsListenersAndDialogs) {
    TestView* old = top();
    Vesk_App* app = Vesk_App::getInstance();
    app->addNotifyListener("n", old, vesk_notify_selector(TestView::onBus));
    root->addDialog(TestPopup::create("d1"), true);
    ASSERT_TRUE(root->getDialogLayer()->isVisible());

    app->jumpView("Map", "mainmenu", 0.0f);
    // Even with a delay of zero the jump is only queued: the old view stays until a frame runs.
    EXPECT_EQ(contentIds(), std::vector<std::string>{"GameView_MainMenu(loading)"});
    harness.stepFrames(1, kFrame);
    EXPECT_EQ(contentIds(), std::vector<std::string>{"Map(mainmenu)"});
    EXPECT_TRUE(root->getDialogLayer()->getChildren().empty());
    EXPECT_FALSE(root->getDialogLayer()->isVisible());
    testJournal().clear();
    // The old view's handler would write a "bus" line at once, so an empty journal shows that its
    // listener went with the replacement.
    app->postNotify("n", "", true);
    EXPECT_TRUE(testJournal().empty());
}

TEST_F(GameLayerTest, ReplacementWaitsForItsDelay) {
    Vesk_App::getInstance()->jumpView("Map", "", 0.5f);
    // 0.5 s is 30 frames. The checks stand at 29 (0.483 s) and 31 (0.517 s), so float rounding on
    // the 30th frame cannot decide the result.
    harness.stepFrames(29, kFrame);
    EXPECT_EQ(contentIds(), std::vector<std::string>{"GameView_MainMenu(loading)"});
    harness.stepFrames(2, kFrame);
    EXPECT_EQ(contentIds(), std::vector<std::string>{"Map()"});
}

TEST_F(GameLayerTest, PendingReplacementDropsStackedViews) {
    root->addContentView("Shop", "", 0.5f);
    harness.stepFrames(10, kFrame);
    Vesk_App::getInstance()->jumpView("Map", "", 1.0f);
    // Shop would have been due 20 frames after the jump, well before Map at 60; 120 frames pass
    // both times.
    harness.stepFrames(120, kFrame);
    EXPECT_EQ(contentIds(), std::vector<std::string>{"Map()"});
    // The content alone would not reveal a Shop that was built and then replaced by Map, so the
    // journal is searched too.
    for (const auto& line : testJournal()) {
        EXPECT_EQ(line.find("Shop"), std::string::npos) << line;
    }
}

TEST_F(GameLayerTest, StackedViewGoesOnTopOfTheContent) {
    root->addContentView("Shop", "a", 0.0f);
    root->addContentView("Tip", "b", 0.25f);
    harness.stepFrames(1, kFrame);
    EXPECT_EQ(contentIds(), (std::vector<std::string>{"GameView_MainMenu(loading)", "Shop(a)"}));
    // With the frame above this makes 16 frames, 0.267 s, just past Tip's 0.25 s.
    harness.stepFrames(15, kFrame);
    EXPECT_EQ(contentIds(), (std::vector<std::string>{"GameView_MainMenu(loading)", "Shop(a)", "Tip(b)"}));
}

TEST_F(GameLayerTest, TwoReplacementsDueInOneFrameLeaveTheFirstQueued) {
    Vesk_App::getInstance()->jumpView("Map", "first", 0.0f);
    Vesk_App::getInstance()->jumpView("Play", "second", 0.0f);
    harness.stepFrames(1, kFrame);
    // The queue is worked from the newest entry to the oldest, so Map is placed last and replaces
    // Play within the same frame.
    EXPECT_EQ(contentIds(), std::vector<std::string>{"Map(first)"});
    // Both were built, the newest first.
    EXPECT_EQ(testJournal(), (std::vector<std::string>{"create Play(second)", "create Map(first)"}));
}

TEST_F(GameLayerTest, UnknownViewNameLeavesTheContent) {
    Vesk_App::getInstance()->jumpView("NoSuchView", "", 0.0f);
    harness.stepFrames(1, kFrame);
    EXPECT_EQ(contentIds(), std::vector<std::string>{"GameView_MainMenu(loading)"});
    // The request leaves the queue although no view could be made, so it is not tried again on
    // later frames.
    EXPECT_EQ(root->getPendingReplacements(), 0u);
}

TEST_F(GameLayerTest, SystemDialogTimerStandsStillWhileAReplacementIsPending) {
    root->addSystemDialog(TestPopup::create("wait"), 3.0f, true);
    EXPECT_TRUE(root->getSystemDialogLayer()->isVisible());
    Vesk_App::getInstance()->jumpView("Map", "", 1.0f);
    harness.stepFrames(150, kFrame);  // 1 s frozen, then 1.5 s counted
    EXPECT_EQ(root->getSystemDialogLayer()->getChildrenCount(), 1u);
    // 90 frames were counted after the freeze; 88 more make 178 (2.967 s), still short of 3 s. The
    // next 4 make 182 (3.033 s) and the dialog goes.
    harness.stepFrames(88, kFrame);
    EXPECT_EQ(root->getSystemDialogLayer()->getChildrenCount(), 1u);
    harness.stepFrames(4, kFrame);
    EXPECT_EQ(root->getSystemDialogLayer()->getChildrenCount(), 0u);
    EXPECT_FALSE(root->getSystemDialogLayer()->isVisible());
}

TEST_F(GameLayerTest, SystemDialogWithoutTimeStaysUntilRemoved) {
    // A time of 0 means no timer, not an immediate end: the dialog outlasts 10 s of frames.
    root->addSystemDialog(TestPopup::create("wait"), 0.0f, false);
    harness.stepFrames(600, kFrame);
    EXPECT_EQ(root->getSystemDialogLayer()->getChildrenCount(), 1u);
    root->removeSystemDialog();
    EXPECT_EQ(root->getSystemDialogLayer()->getChildrenCount(), 0u);
}

TEST_F(GameLayerTest, CentredPopupIsPlacedAndResizedToTheVisibleArea) {
    TestPopup* popup = TestPopup::create("c", 200.0f, 100.0f);
    root->addDialog(popup, true);
    const eng::Size area = root->getDialogLayer()->getContentSize();
    // Half of the free space lies on either side: on a layer 640 wide, x would be (640 - 200) / 2
    // = 220.
    EXPECT_FLOAT_EQ(popup->getPosition().x, (area.width - 200.0f) / 2.0f);
    EXPECT_FLOAT_EQ(popup->getPosition().y, (area.height - 100.0f) / 2.0f);
    const auto& visible = Abs_Vesk_UI_View::m_csVisibleArea;
    // The popup is told the size of the whole visible area, not its own 200 x 100; the journal
    // writes it in whole units.
    EXPECT_EQ(testJournal().back(), "popup size c " + std::to_string(static_cast<int>(visible.width)) + "x" +
                                        std::to_string(static_cast<int>(visible.height)));
}

TEST_F(GameLayerTest, BackKeyClosesOnlyTheTopmostPopup) {
    root->addDialog(TestPopup::create("lower"), false);
    root->addDialog(TestPopup::create("upper"), false);
    testJournal().clear();
    eng::LogCapture log;
    harness.pressBack();
    EXPECT_TRUE(log.contains("on key back: dlg"));
    harness.stepFrames(1, kFrame);  // the pool lets go of it too
    EXPECT_EQ(testJournal(), std::vector<std::string>{"~popup upper"});
    ASSERT_EQ(root->getDialogLayer()->getChildrenCount(), 1u);
    EXPECT_TRUE(root->getDialogLayer()->isVisible());
    // This press closes "lower", and the emptied layer hides itself. Only then does the next press
    // get through to the screen.
    harness.pressBack();
    EXPECT_FALSE(root->getDialogLayer()->isVisible());
    harness.pressBack();
    EXPECT_EQ(testJournal().back(), "back GameView_MainMenu(loading)");
}

TEST_F(GameLayerTest, BackKeyIsIgnoredWhileASystemDialogShows) {
    root->addDialog(TestPopup::create("d"), false);
    root->addSystemDialog(TestPopup::create("wait"), 0.0f, false);
    harness.pressBack();
    EXPECT_EQ(root->getDialogLayer()->getChildrenCount(), 1u);
    EXPECT_TRUE(testJournal().empty() || testJournal().back().find("back") == std::string::npos);

    // Without a dialog the screen does not get the key either, until the
    // system dialog has gone.
    root->removeAllDialog();
    testJournal().clear();
    harness.pressBack();
    EXPECT_TRUE(testJournal().empty());
    root->removeSystemDialog();
    harness.pressBack();
    // No frame has been stepped in this test, so the pool still holds the removed popups and no
    // "~popup" line joins this exact comparison.
    EXPECT_EQ(testJournal(), std::vector<std::string>{"back GameView_MainMenu(loading)"});
}

TEST_F(GameLayerTest, BackKeyReachesTheTopScreen) {
    // With this flag set the screen gets a "quit" call after its "back"; Shop below leaves it
    // unset and journals "back" alone.
    top()->m_bDefaultKeyBack = true;
    eng::LogCapture log;
    harness.pressBack();
    EXPECT_EQ(testJournal(),
              (std::vector<std::string>{"back GameView_MainMenu(loading)", "quit GameView_MainMenu(loading)"}));
    EXPECT_TRUE(log.contains("on key back: this view"));

    root->addContentView("Shop", "s", 0.0f);
    // The content is not empty, so Shop is queued even without a delay and needs a frame to
    // appear.
    harness.stepFrames(1, kFrame);
    testJournal().clear();
    harness.pressBack();
    EXPECT_EQ(testJournal(), std::vector<std::string>{"back Shop(s)"});
    EXPECT_TRUE(log.contains("on key back: other view: Shop"));

    // A plain node on top of two or more children is removed instead.
    root->getContentLayer()->addChild(eng::Node::create());
    harness.pressBack();
    EXPECT_EQ(contentIds(), (std::vector<std::string>{"GameView_MainMenu(loading)", "Shop(s)"}));
}

TEST_F(GameLayerTest, BackKeyRemovesAPlainNodeOnTheDialogLayer) {
    root->addDialog(eng::Node::create(), false);
    ASSERT_TRUE(root->getDialogLayer()->isVisible());
    eng::LogCapture log;
    harness.pressBack();
    EXPECT_EQ(root->getDialogLayer()->getChildrenCount(), 0u);
    EXPECT_FALSE(root->getDialogLayer()->isVisible());
    // This log line belongs to popups; a plain node is removed without it.
    EXPECT_FALSE(log.contains("on key back: dlg"));
    EXPECT_TRUE(testJournal().empty());  // the screen did not see the key
}

TEST_F(GameLayerTest, DialogByViewNameShowsAtOnceOrAfterItsDelay) {
    // An unknown name gives null and must not show the empty dialog layer, which would otherwise
    // cover the screen with nothing on it.
    EXPECT_EQ(root->addDialogWithViewClass("Unknown", "", 0.0f), nullptr);
    EXPECT_FALSE(root->getDialogLayer()->isVisible());

    // Alone on the dialog layer: the whole layer waits.
    Abs_Vesk_UI_View* first = root->addDialogWithViewClass("Tip", "a", 0.5f);
    ASSERT_NE(first, nullptr);
    // The view is created and attached at once; the delay only holds back its showing.
    EXPECT_EQ(first->getParent(), root->getDialogLayer());
    EXPECT_EQ(first->getViewType(), "Tip");
    harness.stepFrames(24, kFrame);  // 0.4 s
    EXPECT_FALSE(root->getDialogLayer()->isVisible());
    harness.stepFrames(12, kFrame);  // 0.6 s
    EXPECT_TRUE(root->getDialogLayer()->isVisible());
    EXPECT_TRUE(first->isVisible());

    // Above another dialog: only the new view waits.
    Abs_Vesk_UI_View* second = root->addDialogWithViewClass("Tip", "b", 0.5f);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(root->getDialogLayer()->isVisible());
    EXPECT_FALSE(second->isVisible());
    // 36 frames are 0.6 s, past the 0.5 s delay.
    harness.stepFrames(36, kFrame);
    EXPECT_TRUE(second->isVisible());

    // Without a delay the layer shows at once.
    root->removeAllDialog();
    // Emptying the layer hides it again, so the visibility checked below can only come from the
    // new dialog.
    ASSERT_FALSE(root->getDialogLayer()->isVisible());
    ASSERT_NE(root->addDialogWithViewClass("Tip", "c", 0.0f), nullptr);
    EXPECT_TRUE(root->getDialogLayer()->isVisible());
}

TEST_F(GameLayerTest, OtherKeysAreIgnored) {
    // The open popup is the witness: a key wrongly taken for the back key would close it.
    root->addDialog(TestPopup::create("d"), false);
    eng::LogCapture log;
    harness.pressKey(7);
    EXPECT_EQ(root->getDialogLayer()->getChildrenCount(), 1u);
    EXPECT_TRUE(log.contains("7"));
}

}  // namespace
