// The time-up offer over a hidden level: its texts and prices, the three
// purchases (gold paid, seconds posted at once after the exit, once), a
// purchase short of gold with and without a first purchase, Close with the
// quit confirmation of kind 2 over it, the back key, and the scale rule.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/ResComponent.h"
#include "LevelDialogFixture.h"
#include "Scenes/LevelDialogs/CountdownEndLayer.h"
#include "Scenes/LevelDialogs/QuitLevelDialog.h"
#include "ui/Layout.h"

namespace {

using orbis::test::RecordingView;

// The offer is stacked through the base fixture, so it sits in the tree as it does in play. The
// purchase and close tests make a hidden board before opening it; the scale tests open it without
// one.
class CountdownEndLayerTest : public LevelDialogTest {
protected:
    using LevelDialogTest::LevelDialogTest;

    // Stacks the offer and lets half a second pass before handing it over. Returns null when the
    // view is not live or is of another type, which the callers assert on. A successful call moves
    // the kept reference to the new offer and lets go of the previous one.
    CountdownEndLayer* open() {
        CountdownEndLayer* offer = stack<CountdownEndLayer>(CountdownEndLayer::kViewName, "0");
        if (offer != nullptr) {
            m_alive = eng::RefPtr<CountdownEndLayer>(offer);
            advance(0.5);
        }
        return offer;
    }

    // Keeps the last opened offer allocated after it leaves the tree. Without it, a check that
    // calls inTree on the raw pointer after the exit could read a destroyed node.
    eng::RefPtr<CountdownEndLayer> m_alive;
};

TEST_F(CountdownEndLayerTest, TheOptionsShowTheirSecondsAndGoldPrices) {
    ASSERT_NE(makeHiddenBoard(12, 60), nullptr);
    CountdownEndLayer* offer = open();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(textOf(offer, "Title"), "Time is up! Buy more time?");
    EXPECT_EQ(textOf(offer, "Time_1"), "10s");
    EXPECT_EQ(textOf(offer, "Time_2"), "15s");
    EXPECT_EQ(textOf(offer, "Time_3"), "30s");
    EXPECT_EQ(textOf(offer, "Value_1"), "2");
    EXPECT_EQ(textOf(offer, "Value_2"), "3");
    EXPECT_EQ(textOf(offer, "Value_3"), "4");
    // It posts no pause of its own: the play screen stopped the countdown.
    EXPECT_EQ(bus().count("notify_chessboard_game_pause"), 0u);
    expectLayoutMatchesLookups("CountdownEndLayer.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
    expectLanguageKeys("hide_countdown_end", {"title"});
    screenshot("CountdownEndLayer");
}

// Follows one purchase along the clock: the gold goes at the tap, nothing is posted about 0.35 s
// later, and the post is there by about 0.55 s.
TEST_F(CountdownEndLayerTest, APurchaseTakesItsGoldAndPostsItsSecondsOnceAfterTheExit) {
    struct Row {
        int option;
        int gold, goldAfter;
        const char* seconds;
    };
    // Options 1 and 3 start with exactly their price, 2 and 4 gold, to show that an equal balance
    // is enough. Option 2 starts with 10 and keeps 10 - 3 = 7.
    const Row rows[] = {{1, 2, 0, "10"}, {2, 10, 7, "15"}, {3, 4, 0, "30"}};
    ASSERT_NE(makeHiddenBoard(12, 60), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.option);
        setBalances(row.gold, 0, 0, 0);
        CountdownEndLayer* offer = open();
        ASSERT_NE(offer, nullptr);
        bus().clear();
        const std::string button = "BuyTimeButton_" + std::to_string(row.option);
        ASSERT_TRUE(tapWidget(offer, button));
        EXPECT_EQ(ResComponent::getInstance()->getMoney(), row.goldAfter);
        // Refilled so that a second purchase could be paid for: the later tap must be stopped by
        // the exit, not by a lack of gold. The balance still being 100 at the end shows that
        // nothing more was taken.
        setBalances(100, 0, 0, 0);
        advance(0.25);
        tapWidget(offer, button);  // during the exit: no second purchase
        advance(0.1);
        EXPECT_EQ(bus().count("notify_chessboard_add_time"), 0u);
        advance(0.2);
        const auto added = bus().postsOf("notify_chessboard_add_time");
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].payload, row.seconds);
        EXPECT_TRUE(added[0].immediate);
        EXPECT_EQ(ResComponent::getInstance()->getMoney(), 100);
        EXPECT_FALSE(inTree(offer));
    }
}

TEST_F(CountdownEndLayerTest, ShortOfGoldTheOfferStaysAndTheShortageRulesOfferOpensAtItsZOrder) {
    struct Row {
        bool firstPurchaseMade;
        const char* view;
        const char* parameter;
    };
    ASSERT_NE(makeHiddenBoard(12, 60), nullptr);
    for (const Row& row : {Row{false, "GameView_FirstBuy", ""}, Row{true, "GameView_Market", "1_0"}}) {
        SCOPED_TRACE(row.view);
        RecordingView::clearJournal();
        setFirstPurchaseMade(row.firstPurchaseMade);
        // One gold short of the third option's price of 4.
        setBalances(3, 0, 0, 0);
        CountdownEndLayer* offer = open();
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(tapWidget(offer, "BuyTimeButton_3"));
        EXPECT_EQ(ResComponent::getInstance()->getMoney(), 3);
        const auto opened = RecordingView::created(row.view);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].parameter, row.parameter);
        RecordingView* shop = RecordingView::findLive(row.view);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getParent(), offer->getParent());
        EXPECT_EQ(shop->getLocalZOrder(), offer->getLocalZOrder());
        // Longer than the 0.55 s or so in which a paid purchase posts, so a missing post means
        // that none is coming.
        advance(1.0);
        EXPECT_TRUE(inTree(offer));
        EXPECT_EQ(bus().count("notify_chessboard_add_time"), 0u);
        // Both views are taken out here so that the next row's lookups cannot meet them.
        shop->removeFromParent();
        offer->removeFromParent();
    }
}

TEST_F(CountdownEndLayerTest, CloseLaysTheQuitConfirmationOverTheOfferWhoseCancelPostsNothing) {
    ASSERT_NE(makeHiddenBoard(12, 60), nullptr);
    CountdownEndLayer* offer = open();
    ASSERT_NE(offer, nullptr);
    // The back key does nothing while the offer is the top view.
    pressBack();
    advance(0.5);
    EXPECT_TRUE(inTree(offer));
    EXPECT_FALSE(offer->isClosing());

    ASSERT_TRUE(tapWidget(offer, "CloseButton"));
    auto* quit = dynamic_cast<QuitLevelDialog*>(Vesk_Mgr_DynamicView::getViewWithViewType(QuitLevelDialog::kViewName));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->getKind(), QuitLevelDialog::kTimeUp);
    EXPECT_EQ(quit->getParent(), offer->getParent());
    EXPECT_EQ(quit->getLocalZOrder(), offer->getLocalZOrder());
    advance(0.5);
    // Cleared after the quit dialog has opened, so the emptiness checked below is about the cancel
    // alone.
    bus().clear();
    // Now the back key cancels the quit dialog: nothing is posted and the
    // offer is there again.
    pressBack();
    advance(1.0);
    EXPECT_EQ(Vesk_Mgr_DynamicView::getViewWithViewType(QuitLevelDialog::kViewName), nullptr);
    EXPECT_TRUE(bus().posts().empty());
    EXPECT_TRUE(inTree(offer));
    // Closed again and confirmed: the play screen is asked to leave.
    ASSERT_TRUE(tapWidget(offer, "CloseButton"));
    advance(0.5);
    quit = dynamic_cast<QuitLevelDialog*>(Vesk_Mgr_DynamicView::getViewWithViewType(QuitLevelDialog::kViewName));
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(tapWidget(quit, "OKButton"));
    advance(0.6);
    // The resume notice is in the filter only to prove its absence: one leave post with payload 1
    // must be all that matches, and a resume before or after it would break the equality.
    EXPECT_EQ(postsNamed({"notify_chessboard_show_pause", "notify_chessboard_game_resume"}),
              std::vector<std::string>{"notify_chessboard_show_pause 1"});
}

TEST_F(CountdownEndLayerTest, InPortraitThePanelKeepsScaleOne) {
    CountdownEndLayer* offer = open();
    ASSERT_NE(offer, nullptr);
    EXPECT_FLOAT_EQ(offer->getContentPanel()->getScale(), 1.0f);
}

class CountdownEndLayerLandscapeTest : public CountdownEndLayerTest {
protected:
    // The size reaches the screen fixture through the constructors that both base classes inherit,
    // so the tests of this class run 1280 wide and 720 high.
    CountdownEndLayerLandscapeTest() : CountdownEndLayerTest(1280, 720) {}
};

TEST_F(CountdownEndLayerLandscapeTest, APanelTallerThanNinetyFivePerCentIsScaledToIt) {
    CountdownEndLayer* offer = open();
    ASSERT_NE(offer, nullptr);
    eng::ui::Layout* panel = offer->getContentPanel();
    const eng::Size size = offer->getContentSize();
    ASSERT_GT(size.width, size.height);
    // The helper sets the panel's height itself, so the result does not hang on how tall the
    // layout makes the panel.
    expectHeightRule(offer, panel, 0.95f);
}

}  // namespace
