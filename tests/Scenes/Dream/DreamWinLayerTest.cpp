// The dream level won: the reward over a run's Continues (5, 10, 20, 40),
// an amount past the cap shown as it is and capped by the next Continue,
// the continue notification delivered while the popup is still in the
// tree, Get with Cancel and then OK (paid once, the settlement in its
// place), the back key, and the standing scene figure.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DreamScreenFixture.h"
#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "Scenes/Dream/DreamClearingLayer.h"
#include "Scenes/Dream/DreamWinLayer.h"
#include "UI/CustomAlert.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "object/RefPtr.h"
#include "ui/Layout.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/Sprite.h"

namespace {

// Lets a run pass through several wins without a play screen. The probe set up here answers the
// continue notification and notes whether the popup was still in the tree at that moment. The
// tests open the popup through openWin, because that check looks at m_pWin.
class DreamWinLayerTest : public DreamScreenTest {
protected:
    using DreamScreenTest::DreamScreenTest;

    void SetUp() override {
        DreamScreenTest::SetUp();
        // The play screen's part: the run moves on to its next level.
        onDelivery(DreamWinLayer::kContinueNotify, [this](const std::string& payload) {
            // Other payloads are ignored, so the vector gets one entry per accepted Continue and
            // the run moves on once for each.
            if (payload == DreamWinLayer::kContinuePayload) {
                m_bWinInTree.push_back(m_pWin && m_pWin->getParent() != nullptr);
                DreamComponent::getInstance()->goToNextLevel(3);
            }
        });
    }
    void TearDown() override {
        // The popup's reference is given up before the base fixture takes the game down, so the
        // popup does not outlive it through this member.
        m_pWin = nullptr;
        DreamScreenTest::TearDown();
    }

    DreamWinLayer* openWin() {
        DreamWinLayer* win = open<DreamWinLayer>(DreamWinLayer::kViewName);
        // Keeps the popup alive after it closes, which lets a test read its parent through the
        // plain pointer. The next openWin replaces the reference.
        m_pWin = eng::RefPtr<DreamWinLayer>(win);
        return win;
    }
    // The top alert over the popup, found by its view name.
    CustomAlert* alert() {
        // Null when no such view is open, since the cast of a null pointer is null.
        return dynamic_cast<CustomAlert*>(Vesk_Mgr_DynamicView::getViewWithViewType(CustomAlert::kViewName));
    }

    eng::RefPtr<DreamWinLayer> m_pWin;
    std::vector<bool> m_bWinInTree;
};

TEST_F(DreamWinLayerTest, TheRewardDoublesOverTheContinuesOfARun) {
    startRun(5);
    // The run starts at 5 and each Continue doubles it: 5, 10, 20, 40. The fourth round also taps
    // Continue, which makes four in all.
    for (const char* shown : {"\u00d75", "\u00d710", "\u00d720", "\u00d740"}) {
        SCOPED_TRACE(shown);
        DreamWinLayer* win = openWin();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(textOf(win, "AwardNumLabel"), shown);
        ASSERT_TRUE(tapWidget(win, "ContinueButton"));
        // A second tap on the popup while it is closing. Its result is not checked here; the count
        // of four posts after the loop shows that it added none.
        tapWidget(win, "ContinueButton");
        advance(0.6);
        EXPECT_EQ(win->getParent(), nullptr);
    }
    EXPECT_EQ(m_bWinInTree, std::vector<bool>(4, true));
    // One goToNextLevel for each Continue; a second tap that counted would take the number past 5.
    EXPECT_EQ(DreamComponent::getInstance()->m_nLevelNum, 5);
    const auto posts = bus().postsOf(DreamWinLayer::kContinueNotify);
    ASSERT_EQ(posts.size(), 4u);
    // An immediate post is what lets the delivery find the popup still in the tree, as the four
    // true entries above show.
    EXPECT_TRUE(posts[0].immediate);
    EXPECT_EQ(posts[0].payload, "dream_next_level");
}

TEST_F(DreamWinLayerTest, AnAmountPastTheCapShowsAsItIsAndTheNextContinueCapsIt) {
    startRun(9990);
    // 9990 and 20 make 10010, and adding the reward leaves the sum above the cap.
    DreamComponent::getInstance()->addBattleReward(20);
    DreamWinLayer* win = openWin();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(textOf(win, "AwardNumLabel"), "\u00d710010");
    ASSERT_TRUE(tapWidget(win, "ContinueButton"));
    advance(0.6);
    // Doubling 10010 would give 20020; the stored count stops at 9999.
    EXPECT_EQ(GameData::getInstance()->getCurRewardCount(), 9999);
}

TEST_F(DreamWinLayerTest, GetAsksFirstCancelChangesNothingAndOkPaysOnceAndOpensTheSettlement) {
    // The third balance is the macarons. Starting from 7 rather than 0 shows that the reward of 40
    // is added to them and does not replace them.
    setBalances(0, 0, 7, 0);
    startRun(40);
    DreamWinLayer* win = openWin();
    ASSERT_NE(win, nullptr);

    ASSERT_TRUE(tapWidget(win, "GetButton"));
    CustomAlert* box = alert();
    ASSERT_NE(box, nullptr);
    // The alert is a sibling of the popup, not its child.
    EXPECT_EQ(box->getParent(), win->getParent());
    EXPECT_EQ(textOf(box, "Message"), "Take the reward and end the dream run?");
    advance(0.6);
    // ActionButton_2 is the alert's Cancel and ActionButton_1, tapped further down, its OK.
    ASSERT_TRUE(tapWidget(box, "ActionButton_2"));
    advance(0.6);
    EXPECT_EQ(macarons(), 7);
    EXPECT_NE(win->getParent(), nullptr);
    EXPECT_FALSE(win->isClosing());

    // Two alerts open at once: the first OK pays, the second does nothing.
    ASSERT_TRUE(win->onGet() != nullptr);
    // alert() finds the top box, so it is asked after each onGet to get hold of both.
    CustomAlert* first = alert();
    ASSERT_TRUE(win->onGet() != nullptr);
    CustomAlert* second = alert();
    ASSERT_NE(first, second);
    // Read before OK, because afterwards the popup has no parent to compare the settlement with.
    eng::Node* parent = win->getParent();
    advance(0.6);
    ASSERT_TRUE(tapWidget(second, "ActionButton_1"));
    advance(0.6);
    // 7 and the reward of 40, paid once.
    EXPECT_EQ(macarons(), 47);
    // Out of the tree, the popup lives on through m_pWin; the takeReward call below depends on
    // that.
    EXPECT_EQ(win->getParent(), nullptr);
    auto* settlement =
        dynamic_cast<DreamClearingLayer*>(Vesk_Mgr_DynamicView::getViewWithViewType(DreamClearingLayer::kViewName));
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(settlement->getParent(), parent);
    EXPECT_EQ(textOf(settlement, "AwardNumLabel"), "\u00d740");
    // The first alert's OK, under the settlement now, answers as its button
    // would: nothing more is paid and no second settlement comes.
    win->takeReward(first);
    EXPECT_EQ(macarons(), 47);
    size_t settlements = 0;
    // The children are counted because the lookup by name returns a single view and would not
    // reveal a second settlement.
    for (eng::Node* child : parent->getChildren()) {
        settlements += dynamic_cast<DreamClearingLayer*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(settlements, 1u);
    EXPECT_TRUE(bus().postsOf(DreamWinLayer::kContinueNotify).empty());
}

TEST_F(DreamWinLayerTest, TheBackKeyChangesNothing) {
    startRun(10);
    DreamWinLayer* win = openWin();
    ASSERT_NE(win, nullptr);
    pressBack();
    // Long enough for an exit or an alert to have shown itself.
    advance(1.0);
    EXPECT_NE(win->getParent(), nullptr);
    EXPECT_FALSE(win->isClosing());
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(bus().postsOf(DreamWinLayer::kContinueNotify).empty());
}

TEST_F(DreamWinLayerTest, TheSceneFigureStandsStillOnItsGround) {
    startRun(5);
    registerSceneFigure();
    DreamWinLayer* win = openWin();
    ASSERT_NE(win, nullptr);
    eng::Armature* figure = sceneFigure(win->getContentLayer());
    ASSERT_NE(figure, nullptr);
    const auto& calls = figure->getAnimation()->getCallLog();
    // Just the last two calls are checked, so earlier ones on the animation do not matter. The
    // order counts: play selects the movement, then gotoAndPause holds it at one frame.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].op, "play");
    EXPECT_EQ(calls[calls.size() - 2].movement, DreamWinLayer::kFigureMovement);
    EXPECT_EQ(calls.back().op, "gotoAndPause");
    EXPECT_EQ(figure->getAnimation()->getCurrentFrameIndex(), DreamWinLayer::kFigureFrame);
    advance(1.0);
    // The same frame a second later proves that the animation is paused and was not merely caught
    // at that frame.
    EXPECT_EQ(figure->getAnimation()->getCurrentFrameIndex(), DreamWinLayer::kFigureFrame);
    eng::Sprite* ground = nullptr;
    for (eng::Node* child : figure->getChildren()) {
        // The ground is recognised as the sprite child at z-order -1, which draws it behind the
        // figure.
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child); sprite != nullptr && child->getLocalZOrder() == -1) {
            ground = sprite;
        }
    }
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getPosition(), eng::Vec2(0.0f, 70.0f));
    expectLayoutMatchesLookups(DreamWinLayer::kLayoutFile);
    expectLanguageKeys(DreamWinLayer::kSection, {"title_0", "title_1", "tips_1", "get_button", "continue_button"});
    expectLanguageKeys("DreamTipsBox", {"tips_1", "tips_2", "ok_button", "cancel_button"});
    expectFramesExist({DreamWinLayer::kFigureGround});
    screenshot("dream_win");
}

}  // namespace
