// The ladder match result on a running game with the real ladder state:
// the match recorded at creation, the count-up's 31 steps after 1 s, the
// award panel or the picture, the button's two ways (the wheel, the map),
// one claim per view, the music and the back key.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "LadderScreenTest.h"
#include "Scenes/Social/AwardLayer.h"
#include "Scenes/Social/LadderClearingLayer.h"
#include "Vesk/Vesk_GameLayer.h"
#include "render/AudioEngine.h"
#include "object/RefPtr.h"
#include "ui/Layout.h"
#include "ui/TextBMFont.h"
#include "support/RecordingView.h"

namespace {

using orbis::test::RecordingView;

// Stacks the ladder result on a running game and follows it from the recorded score to the way
// out. A test first sets the day's ranking and the player's score, then opens the result with the
// match score as text; opening already records the match and settles rank and reward, so anything
// that affects them must be set before. After that the tests step frames through the count-up or
// tap the button, and read the outcome from the balances, the stacked views and the recorded map
// openings.
class LadderClearingLayerTest : public orbis::test::LadderScreenTest {
protected:
    void SetUp() override {
        LadderScreenTest::SetUp();
        // The last two values are the macarons the player starts with, 10 and 20, on which the
        // payment checks below build.
        setBalances(50, 0, 10, 20);
    }
    // The result as the play screen stacks it.
    LadderClearingLayer* open(const std::string& score) {
        gameLayer()->addContentView(LadderClearingLayer::kViewName, score, 0.0f);
        // One frame passes before the children are read, so the view has been stacked by then.
        frames(1);
        const auto& stacked = gameLayer()->getContentLayer()->getChildren();
        // The newest child is the last one. The empty check comes first because back() on an empty
        // list is undefined, and the cast gives null if another view is on top.
        auto* made = stacked.empty() ? nullptr : dynamic_cast<LadderClearingLayer*>(stacked.back());
        EXPECT_NE(made, nullptr) << "the result was not stacked";
        return made;
    }
    std::string bmText(eng::Node* root, const std::string& name) {
        auto* label = dynamic_cast<eng::ui::TextBMFont*>(widget(root, name));
        return label != nullptr ? label->getString() : "<none>";
    }
    // Frames until the count-up has this many steps left.
    void countDownTo(LadderClearingLayer* view, int stepsLeft) {
        // The limit of 600 frames turns a count-up that never moves into a failed check instead of
        // an endless loop.
        for (int frame = 0; frame < 600 && view->getStepsLeft() > stepsLeft; ++frame) {
            frames(1);
        }
        // Demands the exact number, so a frame that ran several steps and jumped past the target
        // is noticed. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(view->getStepsLeft(), stepsLeft);
    }
};

TEST_F(LadderClearingLayerTest, TheMatchScoreCountsOverInThirtyOneStepsAfterOneSecond) {
    // The step is score / 31, cut towards zero, and the last step carries the rest. For 100 that
    // is 3: after 30 steps 10 are left and the total is 590, and step 31 moves those 10. For 30
    // the step is 0, so everything moves at the end; for -62 it is -2 and the total falls to 440.
    const struct {
        int score;
        int step;
        const char* after30;
        int totalAfter30;
    } cases[] = {{100, 3, "10", 500 + 90}, {30, 0, "30", 500}, {0, 0, "0", 500}, {-62, -2, "-2", 500 - 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        dayOf({900, 700, 300, 100}, 500);
        LadderClearingLayer* view = open(std::to_string(c.score));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getStep(), c.step);
        // Recorded at creation; the total shown is the one from before.
        EXPECT_EQ(game()->getLadderScore(), 500 + c.score);
        EXPECT_EQ(bmText(view, "TotalScoreLabel"), "500");
        EXPECT_EQ(bmText(view, "CurScoreLabel"), std::to_string(c.score));
        // Stays just under the one second of waiting, together with the frame that open() ran.
        advance(0.95);
        EXPECT_EQ(view->getStepsLeft(), 31) << "nothing counts in the first second";
        countDownTo(view, 1);
        EXPECT_EQ(bmText(view, "CurScoreLabel"), c.after30);
        EXPECT_EQ(bmText(view, "TotalScoreLabel"), std::to_string(c.totalAfter30));
        countDownTo(view, 0);
        EXPECT_EQ(bmText(view, "CurScoreLabel"), "0");
        EXPECT_EQ(bmText(view, "TotalScoreLabel"), std::to_string(500 + c.score));
        advance(0.5);
        EXPECT_EQ(view->getStepsLeft(), 0) << "the tick stopped";
        view->removeFromParent();
        ladder()->reload();
    }
}

TEST_F(LadderClearingLayerTest, ANewRankWithAFixedRewardShowsThePanelAndGetPaysItOnceOnTheWayToTheMap) {
    dayOf({900, 700, 500, 300, 100}, 400);    // fourth
    LadderClearingLayer* view = open("200");  // 600: third, 12 and 3 macarons
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getRank(), 3);
    EXPECT_TRUE(view->isRewardPending());
    EXPECT_TRUE(isShown(view, "AwardLayer"));
    EXPECT_FALSE(isShown(view, "ChaTu"));
    EXPECT_EQ(textOf(view, "AwardNumLabel_1"),
              "\xc3\x97"
              "12");
    EXPECT_EQ(textOf(view, "AwardNumLabel_2"),
              "\xc3\x97"
              "3");
    EXPECT_EQ(textOf(view, "TitleLabel"), "New rank reward!");
    EXPECT_EQ(textOf(view, "GetLabel"), "Get");
    advance(2.0);
    EXPECT_GT(view->getAwardPanel()->getNumberOfRunningActions(), 0u) << "the panel pulses";

    // Holds the view through the jump to the map, since it is tapped again and may be removed on
    // the way.
    eng::RefPtr<LadderClearingLayer> keep(view);
    ASSERT_TRUE(tapWidget(view, "GetButton"));
    advance(0.3);
    // Makes the content visible for the second tap, so that a repeated claim isn't prevented
    // merely by a hidden button. The tap's result is ignored, as it may or may not land.
    view->getContentLayer()->setVisible(true);
    tapWidget(view, "GetButton");  // a second tap during the jump
    advance(0.5);
    // Paid once this is 22; a second payment would make it 34. The single map entry below shows in
    // the same way that the jump ran once.
    EXPECT_EQ(game()->getMacaron1(), 10 + 12);
    EXPECT_EQ(game()->getMacaron2(), 20 + 3);
    EXPECT_EQ(RecordingView::parametersOf("MapScene"), std::vector<std::string>{"isGoRankingListScene_1"});
}

TEST_F(LadderClearingLayerTest, NoRewardShowsThePictureAndContinueGoesToTheMapPayingNothing) {
    dayOf({900, 700, 500, 300, 100}, 400);
    // 400 + 50 = 450 stays between 500 and 300, so the rank doesn't change and nothing is due.
    LadderClearingLayer* view = open("50");  // still fourth
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isRewardPending());
    EXPECT_FALSE(isShown(view, "AwardLayer"));
    EXPECT_TRUE(isShown(view, "ChaTu"));
    EXPECT_EQ(textOf(view, "TitleLabel"), "Match over");
    EXPECT_EQ(textOf(view, "GetLabel"), "Continue");
    advance(2.0);
    EXPECT_EQ(view->getAwardPanel()->getNumberOfRunningActions(), 0u) << "no pulse without a reward";
    ASSERT_TRUE(tapWidget(view, "GetButton"));
    advance(0.5);
    EXPECT_EQ(game()->getMacaron1(), 10);
    EXPECT_EQ(RecordingView::parametersOf("MapScene"), std::vector<std::string>{"isGoRankingListScene_1"});
}

TEST_F(LadderClearingLayerTest, AnUnrankedPlayerSeesNoReward) {
    dayOf({900, 800}, 0);
    // A score of 10 is below both entries and the rank is 0, so the award texts must show zero
    // amounts and not those of some rank.
    LadderClearingLayer* view = open("10");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getRank(), 0);
    EXPECT_EQ(textOf(view, "AwardNumLabel_1"),
              "\xc3\x97"
              "0");
    EXPECT_EQ(textOf(view, "AwardNumLabel_2"),
              "\xc3\x97"
              "0");
}

TEST_F(LadderClearingLayerTest, AnEarlierUnclaimedRewardIsPendingThoughTheRankStays) {
    dayOf({900, 700, 500, 300, 100}, 600);  // third
    // Has to come before open(). With a match score of 0 the rank stays third, so only this
    // earlier claim can make the reward pending.
    pendingReward(true, 0);
    LadderClearingLayer* view = open("0");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getRank(), 3);
    EXPECT_TRUE(view->isRewardPending());
    EXPECT_EQ(textOf(view, "AwardNumLabel_1"),
              "\xc3\x97"
              "12");
    ASSERT_TRUE(tapWidget(view, "GetButton"));
    advance(0.5);
    EXPECT_EQ(game()->getMacaron1(), 22);
}

TEST_F(LadderClearingLayerTest, AWheelRankOpensTheWheelInPlaceOfTheResult) {
    dayOf({900, 700, 500, 300, 100}, 800);    // second
    LadderClearingLayer* view = open("200");  // 1000: first, a wheel
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getRank(), 1);
    EXPECT_EQ(game()->getTurntableNum(), 1);
    // Read before the tap, because the result is gone afterwards and the wheel must stand one
    // above its place.
    const int z = view->getLocalZOrder();
    // Keeps the removed result alive for the check that it has no parent.
    eng::RefPtr<LadderClearingLayer> keep(view);
    ASSERT_TRUE(tapWidget(view, "GetButton"));
    advance(1.0);
    EXPECT_EQ(view->getParent(), nullptr);
    const auto wheels = childrenOf<AwardLayer>(gameLayer()->getContentLayer());
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0]->getParameter(), "1");
    EXPECT_EQ(wheels[0]->getLocalZOrder(), z + 1);
    EXPECT_TRUE(RecordingView::parametersOf("MapScene").empty());
    EXPECT_EQ(game()->getMacaron1(), 10) << "the wheel pays, not the result";
}

TEST_F(LadderClearingLayerTest, ItPlaysItsMusicAndIgnoresTheBackKey) {
    dayOf({900, 700}, 800);
    LadderClearingLayer* view = open("5");
    ASSERT_NE(view, nullptr);
    EXPECT_THAT(eng::AudioEngine::recorder().currentMusic(), testing::HasSubstr(LadderClearingLayer::kMusic));
    pressBack();
    // Gives a wrongly started close a full second to finish before the parent is checked.
    advance(1.0);
    EXPECT_EQ(view->getParent(), gameLayer()->getContentLayer());
    EXPECT_TRUE(RecordingView::parametersOf("MapScene").empty());
}

TEST_F(LadderClearingLayerTest, TheLayoutAndTextsAreThere) {
    dayOf({900, 700, 500, 300, 100}, 400);
    // Uses the case with a new rank, so the picture taken later shows the award panel.
    open("200");
    expectLayoutMatchesLookups(LadderClearingLayer::kLayoutFile);
    expectLanguageKeys("jjc_clearing", {"title", "tips_1", "tips_2", "tips_3", "get_button", "continue_button"});
    // Lets the first second and all count-up steps pass, so the picture shows the final numbers.
    advance(3.0);
    screenshot("ladder_result");
}

}  // namespace
