// The overlay's control side over a test screen, on the manual clock with
// injected touches: starting, advancing, hiding and ending guides, the
// touch and swap filters, the free booster and the guided screen going away.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameData/Tool.h"
#include "GameData/ToolComponent.h"
#include "GuideOverlayFixture.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "object/RefPtr.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/Button.h"

namespace {

// Counts a notification and notes whether the overlay showed when it came.
class NotifyRecorder : public eng::Ref {
public:
    // The recorder comes back as an owning pointer; a test keeps it in a local variable and reads
    // the two lists after acting. Listen before the action, since earlier posts are not recorded.
    static eng::RefPtr<NotifyRecorder> listen(const std::string& name) {
        auto recorder = eng::RefPtr<NotifyRecorder>::adopt(new NotifyRecorder());
        Vesk_App::getInstance()->addNotifyListener(name, recorder.get(),
                                                   static_cast<Vesk_NotifyHandler>(&NotifyRecorder::onNotify));
        return recorder;
    }
    void onNotify(const std::string& payload) {
        payloads.push_back(payload);
        GuideScene* overlay = GuideScene::getInstance();
        // Visibility is sampled inside the handler, because the overlay may have changed again by
        // the time a test looks. The null check covers a post made while no overlay exists.
        shownWhenPosted.push_back(overlay != nullptr && overlay->isVisible());
    }
    // Both lists grow by one entry per post, so entry i of one belongs to entry i of the other.
    std::vector<std::string> payloads;
    std::vector<bool> shownWhenPosted;
};

class GuideControlTest : public GuideOverlayTest {
protected:
    // The booster stock sits in a singleton, so it is emptied on both sides of a test: after the
    // base set-up and before the base teardown.
    void SetUp() override {
        GuideOverlayTest::SetUp();
        ToolComponent::getInstance()->setUserToolList({});
    }
    void TearDown() override {
        ToolComponent::getInstance()->setUserToolList({});
        GuideOverlayTest::TearDown();
    }

    bool running() const { return data()->m_bGuideRunning; }
    int stepIndex() const { return overlay->getCurrentGuideStepIndex(); }
    int guideId() const { return overlay->getCurrentGuideId(); }
    // Taps a point and tells whether the screen under the overlay got it.
    bool tapReachesScreen(float x, float y) {
        // The screen's record of touches grows over the test, so the size before and after this
        // one tap is compared, not the total. The overlay gets the tap too: calling this can
        // advance the step.
        const size_t before = view->touches.size();
        input()->tap(x, y);
        return view->touches.size() > before;
    }
    // Counts log entries that contain the text, so two hits in one entry count once. Entries from
    // earlier actions count as well until log().clear() is called.
    int logLines(const std::string& text) {
        int n = 0;
        for (const eng::LogCapture::Entry& e : log().entries()) {
            n += e.line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

TEST_F(GuideControlTest, TheStaticOperationsDoNothingBeforeTheOverlayExists) {
    auto stepChanges = NotifyRecorder::listen("notify_guide_step_change");
    auto hides = NotifyRecorder::listen("notify_guide_hide");
    // With the flag set, the silence below cannot be put down to no guide running; the absent
    // overlay has to be what stops the calls.
    data()->m_bGuideRunning = true;
    EXPECT_EQ(GuideScene::getInstance(), nullptr);
    EXPECT_FALSE(GuideScene::showGuideScene(nullptr, 1, GuideObjEnum_Map));
    EXPECT_FALSE(GuideScene::showGuideSceneOnBattle(nullptr, 1));
    GuideScene::changeStepGuide();
    GuideScene::hideGuideScene();
    EXPECT_TRUE(stepChanges->payloads.empty());
    EXPECT_TRUE(hides->payloads.empty());
}

TEST_F(GuideControlTest, ACreatedOverlayIsIdleOnGuideOneStepOne) {
    makeOverlay();
    EXPECT_EQ(GuideScene::getInstance(), overlay);
    EXPECT_EQ(overlay->getViewType(), "GuideScene");
    // An idle overlay already reports guide 1, step 1, so the id does not tell whether a guide
    // runs; m_bGuideRunning does. After a guide has ended the id is 0 instead.
    EXPECT_EQ(guideId(), 1);
    EXPECT_EQ(stepIndex(), 1);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(overlay->isTouchEnable());
    EXPECT_FALSE(running());
    EXPECT_EQ(overlay->getLocalZOrder(), 16);
    EXPECT_EQ(overlay->getGuides().size(), 13u);
}

TEST_F(GuideControlTest, AGuideStartsWhenItExistsIsNotFinishedAndItsCheckpointFits) {
    struct Case {
        const char* what;
        bool onBattle;
        // With onBattle false this is a guide id, with true a level, whose guide has its own
        // number: level 1 starts guide 20.
        int idOrLevel;
        std::vector<int> finished;
        std::vector<int> levels;  // the level list; the newest is the last
        bool starts;
        // The guide id expected afterwards. A refused start leaves the idle value 1, so for guide
        // 1 it is the running flag and the visibility that separate success from refusal.
        int current;
    };
    const Case cases[] = {
        {"no such guide", false, 99, {}, {}, false, 1},
        {"finished", false, 1, {1}, {}, false, 1},
        {"another guide finished", false, 1, {2}, {}, true, 1},
        {"checkpoint 0 at any level", false, 1, {}, {1, 2, 30}, true, 1},
        {"checkpoint 12 at level 12", false, 2, {}, {11, 12}, true, 2},
        {"checkpoint 12 at level 11", false, 2, {}, {11}, false, 1},
        {"checkpoint 12 without levels", false, 2, {}, {}, false, 1},
        {"the level guide of level 1", true, 1, {}, {1}, true, 20},
        {"a level guide at another level", true, 1, {}, {2}, false, 1},
        {"a level without a level guide", true, 2, {}, {2}, false, 1},
        {"a screen guide's checkpoint is no level guide", true, 12, {}, {12}, false, 1},
        {"a finished level guide", true, 1, {20}, {1}, false, 1},
    };
    makeOverlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remake(c.finished, c.levels);
        const bool started = c.onBattle ? GuideScene::showGuideSceneOnBattle(view, c.idOrLevel) : start(c.idOrLevel);
        EXPECT_EQ(started, c.starts);
        EXPECT_EQ(running(), c.starts);
        EXPECT_EQ(overlay->isVisible(), c.starts);
        EXPECT_EQ(guideId(), c.current);
        EXPECT_EQ(stepIndex(), 1);
    }
}

TEST_F(GuideControlTest, AdvancingPastTheLastStepRecordsTheGuideOnceAndEndsIt) {
    makeOverlay();
    auto hideface = NotifyRecorder::listen("notify_guide_hideface");
    auto stepChanges = NotifyRecorder::listen("notify_guide_step_change");
    ASSERT_TRUE(start(1));
    // Posted at once, empty, after the step was put on the screen.
    EXPECT_EQ(hideface->payloads, std::vector<std::string>{""});
    EXPECT_EQ(hideface->shownWhenPosted, std::vector<bool>{true});
    EXPECT_EQ(holes(), 1u);

    // Step 1 does not wait: a tap outside its hole advances it.
    EXPECT_FALSE(tapReachesScreen(700, 700));
    EXPECT_EQ(stepIndex(), 2);
    EXPECT_EQ(holes(), 2u);
    EXPECT_EQ(logLines("changeStepGuide "), 1);

    // Step 2 waits: only the screen's signal advances it, and that ends the guide.
    EXPECT_FALSE(tapReachesScreen(700, 700));
    EXPECT_EQ(stepIndex(), 2);
    GuideScene::changeStepGuide();
    // Two advances have happened but one post is recorded, so the tap and the static call do not
    // both announce a step change.
    EXPECT_EQ(stepChanges->payloads, std::vector<std::string>{""});
    EXPECT_EQ(guideId(), 0);
    EXPECT_EQ(stepIndex(), 1);
    EXPECT_FALSE(running());
    // The finished guide has to appear in two places: the overlay's own list and the player's
    // data, from which a later overlay gets its list.
    EXPECT_EQ(overlay->getFinishedGuides(), std::vector<int>{1});
    EXPECT_EQ(data()->getGuideIndex(), std::vector<int>{1});
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(overlay->isTouchEnable());
    EXPECT_EQ(overlay->getCurrentNode(), nullptr);
    EXPECT_EQ(holes(), 0u);
    EXPECT_EQ(overlay->getTopLayer()->getChildrenCount(), 0u);

    // No guide runs: the signal is not posted, and a finished guide stays finished.
    GuideScene::changeStepGuide();
    EXPECT_EQ(stepChanges->payloads.size(), 1u);
    EXPECT_FALSE(start(1));
    // The same point was swallowed while the guide ran, so reaching the screen now shows that the
    // filter went off with the guide.
    EXPECT_TRUE(tapReachesScreen(700, 700));
}

TEST_F(GuideControlTest, AGuideDoneOnStartIsRecordedAtOnceAndNeverOfferedAgain) {
    makeOverlay();
    ASSERT_TRUE(start(3));
    EXPECT_EQ(overlay->getFinishedGuides(), std::vector<int>{3});
    EXPECT_EQ(data()->getGuideIndex(), std::vector<int>{3});
    // Interrupted after its first step, the player's list keeps it finished:
    // a new overlay (the next run) does not offer it.
    GuideScene::hideGuideScene();
    overlay->removeFromParent();
    view->removeFromParent();
    step();
    makeOverlay();
    EXPECT_EQ(overlay->getFinishedGuides(), std::vector<int>{3});
    EXPECT_FALSE(start(3));

    // Played to its end it is not recorded twice.
    data()->clearGuideData();
    // Clearing the player's data leaves the overlay's copy as it was, so the overlay has to take
    // over the emptied list too; with 3 still listed, start(3) would be refused as it was above.
    overlay->overWriteData("");
    ASSERT_TRUE(start(3));
    GuideScene::changeStepGuide();
    GuideScene::changeStepGuide();
    EXPECT_FALSE(running());
    EXPECT_EQ(overlay->getFinishedGuides(), std::vector<int>{3});
    EXPECT_EQ(data()->getGuideIndex(), std::vector<int>{3});
}

TEST_F(GuideControlTest, HidingTakesTheStepOffAndChangesNoState) {
    makeOverlay();
    auto hides = NotifyRecorder::listen("notify_guide_hide");
    GuideScene::hideGuideScene();  // no guide runs: nothing is posted
    EXPECT_TRUE(hides->payloads.empty());

    ASSERT_TRUE(start(1));
    GuideScene::hideGuideScene();
    EXPECT_EQ(hides->payloads, std::vector<std::string>{""});
    EXPECT_EQ(logLines("hideGuide "), 1);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(overlay->isTouchEnable());
    EXPECT_EQ(overlay->getCurrentNode(), nullptr);
    EXPECT_EQ(holes(), 0u);
    EXPECT_TRUE(running());
    EXPECT_EQ(guideId(), 1);
    EXPECT_EQ(stepIndex(), 1);
    // Hidden, the board refuses every swap; the next signal shows step 2.
    EXPECT_FALSE(overlay->canSwapPiece(0, 0, 0, 0));
    // The guide still runs while hidden, so the signal is accepted. It goes straight from step 1
    // to step 2, and the holes counted below are the two of step 2.
    GuideScene::changeStepGuide();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(stepIndex(), 2);
    EXPECT_EQ(holes(), 2u);
}

// Whether the screen gets a tap and whether the step advances are separate results, so both are
// checked. The point (150, 150) lies in btn_a: guide 1 passes it on and stays, guide 4 swallows it
// and advances, guide 5 swallows it and stays, because its target is btn_c.
TEST_F(GuideControlTest, TheTouchFilterPassesOnlyWhatTheStepHighlights) {
    struct Row {
        const char* what;
        int guide;  // 0: none runs
        float x, y;
        bool reachesScreen;
        int stepAfter;
    };
    // btn_a (100..300, 100..200), btn_b (500..700), btn_c (900..1100).
    const Row rows[] = {
        {"filtering off", 0, 700, 700, true, 1},
        {"a tap step, outside its hole: swallowed, advances", 1, 700, 700, false, 2},
        {"a tap step, inside its hole: reaches the screen", 1, 150, 150, true, 1},
        {"a waiting step, outside: swallowed, nothing happens", 6, 700, 700, false, 1},
        {"a waiting step, inside a hole", 6, 550, 150, true, 1},
        {"a panel button: a hole is swallowed too, and the step advances", 4, 150, 150, false, 2},
        {"one narrowing image: inside its target", 5, 950, 150, true, 1},
        {"one narrowing image: another hole is swallowed", 5, 150, 150, false, 1},
        {"one narrowing image: elsewhere", 5, 700, 700, false, 1},
    };
    makeOverlay();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The expected stepAfter is counted from step 1, so the overlay is set up anew for every
        // row; otherwise an advance in one row would shift the next.
        remake();
        if (row.guide != 0) {
            ASSERT_TRUE(start(row.guide));
        }
        EXPECT_EQ(tapReachesScreen(row.x, row.y), row.reachesScreen);
        EXPECT_EQ(stepIndex(), row.stepAfter);
    }
}

TEST_F(GuideControlTest, ThePanelButtonHearsItsTouchBeforeTheOverlayAndAsksTheScreenAfterTheSlide) {
    makeOverlay();
    ASSERT_TRUE(start(4));
    advance(0.6);  // the panel has slid in
    eng::ui::Button* button = overlay->getButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(input()->tapNode(button));
    // The button took the touch: the overlay did not advance on it.
    EXPECT_EQ(stepIndex(), 1);
    EXPECT_EQ(view->buttonPresses, 0);
    // The screen is asked with a delay: not yet 0.2 s after the press, but by 0.3 s. The step
    // advances with that answer, not with the press.
    advance(0.2);
    EXPECT_EQ(view->buttonPresses, 0);
    advance(0.1);
    EXPECT_EQ(view->buttonPresses, 1);
    EXPECT_EQ(stepIndex(), 2);
    EXPECT_TRUE(view->touches.empty());
}

TEST_F(GuideControlTest, AScreenThatRefusesTheButtonKeepsTheStep) {
    makeOverlay();
    // The screen's answer decides what the press does. With false the screen is still asked once
    // after the delay, but the guide stays at step 1.
    view->buttonAnswer = false;
    ASSERT_TRUE(start(4));
    advance(0.6);
    // Taken before the press, to show later that the overlay kept this very panel and did not
    // build a new one.
    eng::Sprite* panel = overlay->getPanel();
    ASSERT_TRUE(input()->tapNode(overlay->getButton()));
    advance(0.3);
    EXPECT_EQ(view->buttonPresses, 1);
    EXPECT_EQ(stepIndex(), 1);
    EXPECT_TRUE(running());
    EXPECT_EQ(overlay->getPanel(), panel);
    EXPECT_FLOAT_EQ(panel->getPositionY(), -300.0f);
}

TEST_F(GuideControlTest, SwapsAreAllowedOnlyOntoTheStepsRectangles) {
    makeOverlay();
    EXPECT_FALSE(overlay->canSwapPiece(0, 0, 0, 0)) << "no step";
    ASSERT_TRUE(start(1));
    EXPECT_FALSE(overlay->canSwapPiece(0, 0, 0, 0)) << "a step without a board part";

    struct Row {
        // Only the destination counts. (9, 9) to (3, 3) passes although the cells are far apart,
        // and (2, 3) to (2, 4) fails although it starts inside the rectangle. So direction
        // matters: (1, 0) to (0, 0) is allowed, the reverse is not.
        int fromX, fromY, toX, toY;
        bool allowed;
    };
    // Level 1's first step: columns 2 to 5 of row 3, and cell (0, 0).
    const Row rows[] = {
        {2, 2, 2, 3, true},  {4, 4, 5, 3, true}, {5, 3, 6, 3, false}, {1, 3, 1, 3, false}, {2, 3, 2, 4, false},
        {2, 3, 2, 2, false}, {9, 9, 3, 3, true}, {1, 0, 0, 0, true},  {0, 0, 1, 0, false}, {0, 0, 0, 1, false},
    };
    // Level 1 has to be the newest level, or its guide would not start.
    remake({}, {1});
    ASSERT_TRUE(GuideScene::showGuideSceneOnBattle(view, 1));
    for (const Row& row : rows) {
        EXPECT_EQ(overlay->canSwapPiece(row.fromX, row.fromY, row.toX, row.toY), row.allowed)
            << "(" << row.fromX << ", " << row.fromY << ") to (" << row.toX << ", " << row.toY << ")";
    }
    // The next step has a board part without rectangles.
    GuideScene::changeStepGuide();
    // This very swap is the first row of the table and was allowed one step earlier. Its refusal
    // here shows that a board part without rectangles does not mean a free board.
    EXPECT_FALSE(overlay->canSwapPiece(2, 2, 2, 3));
}

TEST_F(GuideControlTest, TheLevelGuidesBoosterIsGivenWhateverTheFinishedList) {
    struct Case {
        const char* what;
        int level;
        // The sole entry of the row's level list. Asking for level 1 while the newest is 2 gives
        // no booster, because the guide's checkpoint does not fit.
        int newestLevel;
        std::vector<int> finished;
        bool given;
        int tool;
    };
    const Case cases[] = {
        {"booster 3 of level 1", 1, 1, {}, true, 3},         {"the finished list is not read", 1, 1, {20}, true, 3},
        {"the checkpoint does not fit", 1, 2, {}, false, 0}, {"step 1 names no booster", 5, 5, {}, false, 0},
        {"booster 4 of level 9", 9, 9, {}, true, 4},         {"no level guide", 3, 3, {}, false, 0},
    };
    makeOverlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remake(c.finished, {c.newestLevel});
        // The first two rows both give booster 3, so the stock is emptied per row; leftovers would
        // blur the count of 2 expected below.
        ToolComponent::getInstance()->setUserToolList({});
        EXPECT_EQ(overlay->addGuideTools(view, c.level), c.given);
        std::vector<int> stock;
        for (int tool = 1; tool <= 4; ++tool) {
            // A booster the player does not own may have no record at all; that counts as 0.
            const Tool* record = data()->getToolFromUserData(tool);
            stock.push_back(record != nullptr ? record->m_nCount : 0);
        }
        std::vector<int> expected(4, 0);
        if (c.given) {
            // A gift is two pieces of one booster. Tools count from 1 and the vector from 0, so
            // booster 3 gives {0, 0, 2, 0}. Comparing the whole vector also catches a gift of the
            // wrong booster.
            expected[static_cast<size_t>(c.tool - 1)] = 2;
        }
        EXPECT_EQ(stock, expected);
    }
}

TEST_F(GuideControlTest, ReplacedLevelRecordsBringTheFinishedListOfThePlayerRecord) {
    data()->setGuideIndex(1);
    data()->setGuideIndex(2);
    makeOverlay();
    EXPECT_EQ(overlay->getFinishedGuides(), (std::vector<int>{1, 2}));
    // The record now lists 2 and 5: guide 1 was dropped.
    data()->clearGuideData();
    // The overlay works on its own copy of the list. It stays at {1, 2} until the notification
    // makes it take the record's list, which replaces the copy and is not merged into it: 1 goes,
    // 5 comes.
    data()->setGuideIndex(2);
    data()->setGuideIndex(5);
    EXPECT_EQ(overlay->getFinishedGuides(), (std::vector<int>{1, 2}));
    app->postNotify("notify_get_overwrite_checkpoint", "", true);
    EXPECT_EQ(overlay->getFinishedGuides(), (std::vector<int>{2, 5}));
    EXPECT_TRUE(start(1));
}

TEST_F(GuideControlTest, AGuideStartedOverAnUnfinishedOneGoesOnAtItsStepAndAddsToTheScreen) {
    makeOverlay();
    ASSERT_TRUE(start(1));
    ASSERT_EQ(holes(), 1u);
    ASSERT_TRUE(start(6));  // two holes, not dimmed
    EXPECT_EQ(guideId(), 6);
    EXPECT_EQ(stepIndex(), 1);
    // The hole of guide 1 is not taken off when guide 6 starts: 1 + 2 = 3.
    EXPECT_EQ(holes(), 3u);

    remake();
    ASSERT_TRUE(start(1));
    input()->tap(700, 700);
    ASSERT_EQ(stepIndex(), 2);
    ASSERT_TRUE(start(3));  // shown from step 2
    // The step number is carried over from guide 1, so guide 3 skips its first step.
    EXPECT_EQ(overlay->getCurrentNode(), overlay->getGuideNode(3, 2));
}

TEST_F(GuideControlTest, AStepThatCannotBeBuiltEndsItsGuideWithoutRecordingIt) {
    struct Case {
        const char* what;
        // The second row uses this to reach step 2 with guide 1. Guide 2 then takes over at the
        // current step number, and it has no step 2 to show.
        int first;  // a guide shown first and advanced once (0: none)
        int guide;
        bool overPlainNode;
        const char* line;
    };
    const Case cases[] = {
        {"its screen is no framework view", 0, 1, true, "guide 1 ends at step 1: its step cannot be shown"},
        {"the step number is missing", 1, 2, false, "guide 2 ends at step 2: its step cannot be shown"},
    };
    makeOverlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level 12 is there for the checkpoint of guide 2; guide 1 starts at any level.
        remake({}, {12});
        if (c.first != 0) {
            ASSERT_TRUE(start(c.first));
            input()->tap(700, 700);
        }
        log().clear();
        eng::Node* plain = eng::Node::create();
        eng::Node* screen = c.overPlainNode ? plain : view;
        // True means here that the guide was accepted, not that it is still running: the failure
        // to build its step has already ended it when the call returns.
        EXPECT_TRUE(GuideScene::showGuideScene(screen, c.guide, GuideObjEnum_Map));
        EXPECT_FALSE(running());
        EXPECT_EQ(guideId(), 0);
        EXPECT_EQ(stepIndex(), 1);
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_FALSE(overlay->isTouchEnable());
        EXPECT_EQ(holes(), 0u);
        EXPECT_TRUE(data()->getGuideIndex().empty());
        EXPECT_EQ(logLines(c.line), 1) << log().text();
    }
}

TEST_F(GuideControlTest, TheGuidedScreenGoneMidGuideEndsTheGuideInsteadOfBeingCalled) {
    // Occasions on which the overlay would turn to its screen after the start. ButtonPress is
    // paired with guide 4, which has a panel button.
    enum class Then { Advance, Rebuild, ButtonPress, Touch };
    struct Case {
        const char* what;
        int guide;
        bool destroyed;  // else it only left the scene
        Then then;
    };
    const Case cases[] = {
        {"an advance after it was destroyed", 7, true, Then::Advance},
        {"a rebuild after it was destroyed", 1, true, Then::Rebuild},
        {"a button press after it was destroyed", 4, true, Then::ButtonPress},
        {"a touch after it was destroyed", 1, true, Then::Touch},
        {"an advance after it left the scene", 7, false, Then::Advance},
        {"a button press after it left the scene", 4, false, Then::ButtonPress},
    };
    makeOverlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remake();
        ASSERT_TRUE(start(c.guide));
        advance(0.6);
        // A weak pointer does not keep the screen alive, so its expiry proves that the screen is
        // gone.
        const std::weak_ptr<const void> token = view->getLifeToken();
        // Where the screen merely leaves the scene, something has to own it after the removal. In
        // the destroyed rows this pointer is null, so the test itself does not hold the screen
        // back.
        eng::RefPtr<GuideTestView> kept(c.destroyed ? nullptr : view);
        view->removeFromParent();
        step();
        step();
        // Without this check a row could pass while testing the wrong situation. In the destroyed
        // rows view dangles from here on and must not be used until it is replaced at the end of
        // the loop.
        ASSERT_EQ(token.expired(), c.destroyed);
        log().clear();
        switch (c.then) {
        case Then::Advance:
            GuideScene::changeStepGuide();
            break;
        case Then::Rebuild:
            // The size change makes the overlay build its step again, which needs the screen.
            Vesk_Mgr_DynamicView::autoChangeSize(1280, 1280, false, 1.0f);
            advance(0.1);
            break;
        case Then::ButtonPress:
            // The button belongs to the overlay, so it can still be pressed. The 0.3 s cover the
            // delay after which the screen would be asked.
            ASSERT_TRUE(input()->tapNode(overlay->getButton()));
            advance(0.3);
            break;
        case Then::Touch:
            // This point is outside guide 1's hole, where a tap would otherwise advance the step.
            input()->tap(700, 700);
            break;
        }
        EXPECT_FALSE(running());
        EXPECT_EQ(guideId(), 0);
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_EQ(holes(), 0u);
        EXPECT_TRUE(data()->getGuideIndex().empty());
        // One line means that the guide was ended once. The log was cleared after the removal,
        // which ties the end to the action above and not to the removal itself.
        EXPECT_EQ(logLines("ends at step"), 1) << log().text();
        if (!c.destroyed) {
            // The screen is alive but off the scene, and even so it must not be asked.
            EXPECT_EQ(kept->buttonPresses, 0);
        }
        // A new screen for the next row.
        view = GuideTestView::create();
        gameLayer()->addView(view);
        step();
    }
}

}  // namespace
