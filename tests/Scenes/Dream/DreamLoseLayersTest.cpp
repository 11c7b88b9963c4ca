// The dream loss popups: the price table of the reward bought back (the
// shown price is the charged one; exact gold leaves 0), short gold (the
// first-purchase offer or the market, nothing charged, then Get again),
// Quit with Cancel and OK, the back key, the gold bar sliding in; the
// first level's popup with its three ways to the map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DreamScreenFixture.h"
#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "Scenes/Dream/DreamClearingLayer.h"
#include "Scenes/Dream/DreamLoseLayer.h"
#include "Scenes/Dream/DreamOneLevelLoseLayer.h"
#include "UI/CustomAlert.h"
#include "UI/UpMenuLayer.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "object/RefPtr.h"
#include "ui/Layout.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "support/RecordingView.h"
#include "ui/TextBMFont.h"

namespace {

using orbis::test::RecordingView;

// Checks the two popups that end a lost dream run: the one that sells the reward back for gold,
// and the one of the first level that leads straight to the map. Tests of the first kind set the
// balances, open the popup through openLose on a run at level 2, tap its buttons and compare gold,
// macarons and the views opened as a result. Follow-up popups are fetched by view name through
// settlement and alert, which give null while no such view is open. Loops clear what a row left
// behind, since balances, journal and home view are shared between rows.
class DreamLoseLayersTest : public DreamScreenTest {
protected:
    using DreamScreenTest::DreamScreenTest;

    // On level 2 of a run with that reward; with the scene figure's file
    // registered when `figure`.
    DreamLoseLayer* openLose(int reward, bool figure = false) {
        // The run, its reward and its level are in place before the popup is opened, and the level
        // is set after startRun so that starting the run cannot overwrite it.
        startRun(reward);
        DreamComponent::getInstance()->m_nLevelNum = 2;
        // The figure's file has to be registered before the popup is built, because the popup
        // looks for its figure then.
        if (figure) {
            registerSceneFigure();
        }
        return open<DreamLoseLayer>(DreamLoseLayer::kViewName);
    }
    std::string price(DreamLoseLayer* lose) {
        auto* label = dynamic_cast<eng::ui::TextBMFont*>(widget(lose, "ValueLabel"));
        return label != nullptr ? label->getString() : "<none>";
    }
    // Null stands for "not open", which the tests use to prove that the settlement has not
    // appeared yet.
    DreamClearingLayer* settlement() {
        return dynamic_cast<DreamClearingLayer*>(
            Vesk_Mgr_DynamicView::getViewWithViewType(DreamClearingLayer::kViewName));
    }
    CustomAlert* alert() {
        return dynamic_cast<CustomAlert*>(Vesk_Mgr_DynamicView::getViewWithViewType(CustomAlert::kViewName));
    }
    // Leaving for the map replaces the content, so a test that goes on needs the home view put
    // back, with two frames for the jump to take place.
    void backHome() {
        app()->jumpView(kHomeView, "", 0.0f);
        frames(2);
    }
};

TEST_F(DreamLoseLayersTest, TheShownPriceIsTheChargedOneAndExactGoldLeavesNothing) {
    struct Row {
        int reward, price;
    };
    // The rows sit on the edges of the price steps and fit reward / 20 rounded down, with 1 as the
    // least: 5 gives 1 rather than 0, 39 gives 1, 40 gives 2, and 9999 gives 499.
    const Row rows[] = {{5, 1}, {39, 1}, {40, 2}, {59, 2}, {60, 3}, {9999, 499}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reward);
        EXPECT_EQ(DreamLoseLayer::rewardPrice(row.reward), row.price);
        // Gold covers the price exactly, so a charge above the shown price could not go through.
        // The 3 macarons show that the reward is added to the balance: a reward of 5 leaves 8.
        setBalances(row.price, 0, 3, 0);
        DreamLoseLayer* lose = openLose(row.reward);
        ASSERT_NE(lose, nullptr);
        eng::RefPtr<DreamLoseLayer> kept(lose);
        EXPECT_EQ(price(lose), std::to_string(row.price));
        EXPECT_EQ(textOf(lose, "AwardNumLabel"), "\u00d7" + std::to_string(row.reward));
        // Read before the tap, since the popup has no parent once it is removed and the settlement
        // is expected in the same place.
        eng::Node* parent = lose->getParent();
        ASSERT_TRUE(tapWidget(lose, "GetButton"));
        // A second tap on the closing popup must neither add the reward again nor open the gold
        // offer; the balances and the last check of the loop cover both.
        tapWidget(lose, "GetButton");
        EXPECT_EQ(gold(), 0);
        EXPECT_EQ(macarons(), 3 + row.reward);
        EXPECT_EQ(settlement(), nullptr);  // after the remove animation
        advance(0.6);
        EXPECT_EQ(lose->getParent(), nullptr);
        DreamClearingLayer* next = settlement();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getParent(), parent);
        EXPECT_EQ(textOf(next, "AwardNumLabel"), "\u00d7" + std::to_string(row.reward));
        // Taken away so that the check for a missing settlement holds in the next row.
        next->removeFromParent();
        EXPECT_TRUE(RecordingView::created("GameView_FirstBuy").empty());
    }
}

TEST_F(DreamLoseLayersTest, ShortOfGoldGetOpensTheGoldOfferChargesNothingAndWorksOnceGoldWasBought) {
    struct Row {
        bool firstPurchaseMade;
        const char* offer;
    };
    // The recorded text is the view name, a space and the parameter, hence the space at the end
    // for an offer opened without one.
    const Row rows[] = {{false, "GameView_FirstBuy "}, {true, "GameView_Market 1_0"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offer);
        RecordingView::clearJournal();
        setFirstPurchaseMade(row.firstPurchaseMade);
        // A reward of 40 costs 2, so 1 gold is one short.
        setBalances(1, 0, 0, 0);
        DreamLoseLayer* lose = openLose(40);
        ASSERT_NE(lose, nullptr);
        ASSERT_TRUE(tapWidget(lose, "GetButton"));
        frames(1);
        // Both kinds of offer go into one list, so a single comparison proves that the expected
        // one opened, once, and the other did not.
        std::vector<std::string> offers = opened("GameView_FirstBuy");
        for (const std::string& market : opened("GameView_Market")) {
            offers.push_back(market);
        }
        EXPECT_EQ(offers, std::vector<std::string>{row.offer});
        EXPECT_EQ(gold(), 1);
        EXPECT_EQ(macarons(), 0);
        EXPECT_FALSE(lose->isClosing());
        // Gold bought in the offer: the bar shows it and Get goes through.
        for (const char* name : {"GameView_FirstBuy", "GameView_Market"}) {
            // One of the two views is open in a row; the lookup of the other gives null and is
            // passed over.
            if (RecordingView* view = RecordingView::findLive(name)) {
                EXPECT_EQ(view->getParent(), lose->getParent());
                view->removeFromParent();
            }
        }
        // Brings the gold to 2, exactly the price, so that the same popup can complete the
        // purchase and leave 0.
        ResComponent::getInstance()->AddMoney(1);
        // Gives the bar time to show the new amount before its text is read.
        advance(1.0);
        EXPECT_EQ(textOf(lose->getTopBar(), "GoldNum"), "2");
        ASSERT_TRUE(tapWidget(lose, "GetButton"));
        advance(0.6);
        EXPECT_EQ(gold(), 0);
        EXPECT_EQ(macarons(), 40);
        ASSERT_NE(settlement(), nullptr);
        settlement()->removeFromParent();
    }
}

TEST_F(DreamLoseLayersTest, QuitAsksFirstCancelKeepsThePopupAndOkLeavesForTheMapWithoutTheReward) {
    setBalances(100, 0, 0, 0);
    DreamLoseLayer* lose = openLose(80);
    ASSERT_NE(lose, nullptr);
    ASSERT_TRUE(tapWidget(lose, "QuitButton"));
    CustomAlert* box = alert();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(textOf(box, "Message"), "Leave the dream run? Its reward will be lost.");
    advance(0.6);
    // ActionButton_2 is Cancel and ActionButton_1, tapped further down, is OK.
    ASSERT_TRUE(tapWidget(box, "ActionButton_2"));
    advance(0.6);
    EXPECT_NE(lose->getParent(), nullptr);
    EXPECT_TRUE(RecordingView::created("MapScene").empty());

    ASSERT_TRUE(tapWidget(lose, "QuitButton"));
    // Asked for again, since the second tap on Quit opens a new box and the first has closed.
    box = alert();
    ASSERT_NE(box, nullptr);
    advance(0.6);
    ASSERT_TRUE(tapWidget(box, "ActionButton_1"));
    advance(0.6);
    EXPECT_EQ(opened("MapScene"), std::vector<std::string>{"MapScene dream_true"});
    // The gold would have covered the reward; leaving must neither charge for it nor pay it out.
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(macarons(), 0);
}

TEST_F(DreamLoseLayersTest, TheBackKeyChangesNothingAndTheGoldBarSlidesInAbove) {
    DreamLoseLayer* lose = openLose(20, true);
    ASSERT_NE(lose, nullptr);
    // The popup must neither close nor ask; the check for a missing alert tells this apart from a
    // back key that acts like Quit.
    pressBack();
    advance(1.0);
    EXPECT_NE(lose->getParent(), nullptr);
    EXPECT_FALSE(lose->isClosing());
    EXPECT_EQ(alert(), nullptr);

    UpMenuLayer* bar = lose->getTopBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLocalZOrder(), 2);
    EXPECT_EQ(bar->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    const eng::Size size = lose->getContentSize();
    EXPECT_NEAR(bar->getPositionX(), size.width / 2.0f, 0.01f);
    // With the anchor at the bottom centre, the bar's top edge is flush with the popup's. In a
    // popup 1000 high, a bar of 100 rests at y 900.
    EXPECT_NEAR(bar->getPositionY(), size.height - bar->getContentSize().height, 0.01f);
    eng::Armature* figure = sceneFigure(lose->getContentLayer());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getAnimation()->getCurrentMovementID(), "ani_5");
    expectLayoutMatchesLookups(DreamLoseLayer::kLayoutFile);
    expectLanguageKeys(DreamLoseLayer::kSection,
                       {"title_0", "tips_0", "title_1", "tips_1", "quit_button", "get_button"});
    screenshot("dream_lose");
}

TEST_F(DreamLoseLayersTest, TheBarStartsAboveTheScreenAndArrivesAfterTheDelay) {
    // Added directly to the home view so that the first moments of the slide can be observed.
    DreamLoseLayer* lose = addToHome<DreamLoseLayer>(DreamLoseLayer::kViewName, "", 0);
    ASSERT_NE(lose, nullptr);
    UpMenuLayer* bar = lose->getTopBar();
    ASSERT_NE(bar, nullptr);
    const float rest = lose->getContentSize().height - bar->getContentSize().height;
    advance(0.08);
    // The position is that of the bar's bottom edge, so at or beyond the popup's height the whole
    // bar is still out of sight.
    EXPECT_GE(bar->getPositionY(), lose->getContentSize().height - 0.01f);
    advance(0.6);
    EXPECT_NEAR(bar->getPositionY(), rest, 0.01f);
}

TEST_F(DreamLoseLayersTest, EveryWayOutOfTheFirstLevelsPopupLeadsToTheMapWithNothingPaid) {
    for (const char* way : {"RetryButton", "CloseButton", "back"}) {
        SCOPED_TRACE(way);
        RecordingView::clearJournal();
        setBalances(10, 0, 0, 0);
        startRun(5);
        auto* lose = open<DreamOneLevelLoseLayer>(DreamOneLevelLoseLayer::kViewName);
        ASSERT_NE(lose, nullptr);
        // Compared as std::string because comparing the two char pointers would compare addresses,
        // not text.
        if (std::string(way) == "back") {
            pressBack();
        } else {
            ASSERT_TRUE(tapWidget(lose, way));
        }
        // At once, with no remove animation.
        EXPECT_FALSE(lose->getContentLayer()->getNumberOfRunningActions() > 0);
        frames(2);
        EXPECT_EQ(opened("MapScene"), std::vector<std::string>{"MapScene dream_true"});
        // Each row starts with 10 gold and must end with it: this popup sells nothing, whichever
        // way it is left.
        EXPECT_EQ(gold(), 10);
        EXPECT_EQ(macarons(), 0);
        // The next row opens its popup on the home view, which the jump to the map has replaced.
        backHome();
    }
    expectLayoutMatchesLookups(DreamOneLevelLoseLayer::kLayoutFile);
    expectLanguageKeys(DreamOneLevelLoseLayer::kSection, {"title_0", "tips_0", "tips_1", "retry_button"});
}

}  // namespace
