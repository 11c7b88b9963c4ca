// The market on a running game: its parameter (tab and top bar), the gold
// and silver rows, the exchanges and their notifications, the success
// popup for the market's own kind only, the gold offer over it, and its two
// ways to close.

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GameData/GameData.h"
#include "Scenes/Shop/GameView_Market.h"
#include "ShopScreenTest.h"
#include "UI/UpMenuLayer.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "net/FakeJavaSide.h"
#include "object/RefPtr.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

// Opens the market with different parameters, layouts and balances and follows what it shows,
// posts and opens. A parameter such as "0_1" picks the tab, 0 for silver and 1 for gold, and then
// whether there is a top bar. Exchanges and purchases come back as notifications that the open
// market hears itself: a success opens a popup on the root layer, a shortage opens the gold offer
// beside the market. Tests that need another layout write the file before they create the market.
class MarketTest : public ShopScreenTest {
protected:
    GameView_Market* addMarket(const std::string& parameter, int zOrder = 4) {
        return show(GameView_Market::createMe(parameter), zOrder);
    }
    // Stands in for the game's own posts, so a test can send payloads that no button here would
    // produce.
    void post(const std::string& name, const std::string& payload) {
        Vesk_App::getInstance()->postNotify(name, payload, true);
    }
    // A file that cannot be opened gives an empty string, on which the callers' find() checks then
    // fail.
    std::string sampleLayout() const {
        std::ifstream in(std::string(ORBIS_SOURCE_DIR) + "/Resources/layouts/Market.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(MarketTest, TheParameterChoosesTheTabAndTheTopBar) {
    struct Case {
        const char* parameter;
        int tab;
        bool topBar;
        bool goldShown, silverShown;
        const char* title;
    };
    // In "1_7" the second number is neither 0 nor 1 and still brings the bar. The title is the
    // silver one for tab 0 alone, so tab 2 reads "Buy Gold" although both lists show.
    const Case cases[] = {
        {"1_0", 1, false, true, false, "Buy Gold"},
        {"0_1", 0, true, false, true, "Buy Silver"},
        {"1_7", 1, true, true, false, "Buy Gold"},
        // Anything but two pieces: the silver tab without a top bar.
        {"1", 0, false, false, true, "Buy Silver"},
        {"", 0, false, false, true, "Buy Silver"},
        {"1_0_1", 0, false, false, true, "Buy Silver"},
        // A tab of neither kind leaves both lists as the layout has them.
        {"2_0", 2, false, true, true, "Buy Gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        GameView_Market* market = addMarket(c.parameter);
        ASSERT_NE(market, nullptr);
        EXPECT_EQ(market->getViewType(), "GameView_Market");
        EXPECT_EQ(market->getTab(), c.tab);
        EXPECT_EQ(market->hasTopBar(), c.topBar);
        EXPECT_EQ(market->getGoldListPanel()->isVisible(), c.goldShown);
        EXPECT_EQ(market->getSilverListPanel()->isVisible(), c.silverShown);
        EXPECT_EQ(textOf(market, "TitleLabel"), c.title);
        UpMenuLayer* bar = market->getTopBar();
        // Stops on a mismatch in either direction, a bar that should not be there as well as one
        // that is not created.
        ASSERT_EQ(bar != nullptr, c.topBar);
        if (bar != nullptr) {
            EXPECT_EQ(bar->getMode(), 2);
            EXPECT_EQ(bar->getParent(), market);
            EXPECT_EQ(bar->getLocalZOrder(), 3);
            EXPECT_EQ(bar->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
            const eng::Size& size = market->getContentSize();
            // The bar is anchored at the middle of its lower edge, so placing that edge one bar
            // height below the market's top makes both upper edges meet.
            EXPECT_EQ(bar->getPosition(), eng::Vec2(size.width / 2.0f, size.height - bar->getContentSize().height));
        }
        // Taken off so that no earlier market is left to hear notifications or be found in the
        // next round.
        market->removeFromParent();
    }
    expectLayoutMatchesLookups("Market.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(MarketTest, TheGoldRowsShowTheirPricesAndAmountsAndRowOneKeepsTheLayoutsOldAndMore) {
    // A layout whose first gold row has texts of its own in "old" and "More".
    std::string layout = sampleLayout();
    // Both lists name their rows alike, so the searches start at the gold list; its first match
    // after that is row one.
    const size_t gold = layout.find("\"GoldListPanel\"");
    ASSERT_NE(gold, std::string::npos);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"text\": \"\", \"fontSize\": 25",
                                                                       "\"text\": \"L-old\", \"fontSize\": 25"},
                                   {"\"text\": \"\", \"fontSize\": 28", "\"text\": \"L-more\", \"fontSize\": 28"}}) {
        // Searched anew for each text, since the first replacement makes the string longer and
        // moves what follows. The start in gold stays valid because the changes come after it.
        const size_t at = layout.find(from, gold);
        ASSERT_NE(at, std::string::npos) << from;
        layout.replace(at, from.size(), to);
    }
    writeFile("layouts/Market.json", layout);

    GameView_Market* market = addMarket("1_0");
    ASSERT_NE(market, nullptr);
    struct Row {
        const char* price;
        const char* old;
        const char* more;
        const char* amount;
    };
    // The bonus is already part of the amount: 60 is 50 plus 20%, 390 is 300 plus 30%, and 700 is
    // 500 plus 40%. Row one has no bonus text from the code, so the layout's own must survive.
    const Row rows[] = {
        {"$0.99", "L-old", "L-more", "10"},  {"$4.99", "$5.99", "+20%", "60"},    {"$9.99", "$11.99", "+20%", "120"},
        {"$29.99", "$38.99", "+30%", "390"}, {"$49.99", "$69.99", "+40%", "700"},
    };
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const std::string row = "GoldListPanel/bg_" + std::to_string(n);
        // Rows are named from 1 and the array counts from 0.
        const Row& expected = rows[n - 1];
        EXPECT_EQ(textOf(market, row + "/btnBuy/curprice"), expected.price);
        EXPECT_EQ(textOf(market, row + "/old"), expected.old);
        EXPECT_EQ(textOf(market, row + "/More"), expected.more);
        EXPECT_EQ(textOf(market, row + "/price"), expected.amount);
    }
    EXPECT_EQ(textOf(market, "GoldListPanel/bg_3/Popular"), "Popular");
    EXPECT_EQ(textOf(market, "GoldListPanel/bg_5/GreatValue"), "Great Value");
    auto* old = dynamic_cast<eng::ui::Text*>(widget(market, "GoldListPanel/bg_2/old"));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->getFontSize(), 25);
    EXPECT_EQ(old->getTextColor(), eng::Color4B(255, 255, 255, 255));
}

TEST_F(MarketTest, ARowTheLayoutLacksIsOneLogLineAndTheOtherRowsAreFilled) {
    std::string layout = sampleLayout();
    const size_t gold = layout.find("\"GoldListPanel\"");
    const size_t row = layout.find("\"name\": \"bg_5\"", gold);
    ASSERT_NE(row, std::string::npos);
    // The searched text is 14 characters long and its replacement as well, so the JSON around it
    // is untouched. With the new name, the lookup of bg_5 fails.
    layout.replace(row, 14, "\"name\": \"bg_x\"");
    writeFile("layouts/Market.json", layout);
    // Cleared just before the market is built, so the one expected line comes from this layout.
    log().clear();
    GameView_Market* market = addMarket("1_0");
    ASSERT_NE(market, nullptr);
    // One line for the whole row: its price, amount and other texts are not looked up once the row
    // itself is not found.
    EXPECT_THAT(logLines("layout ["), testing::ElementsAre(testing::HasSubstr("no Widget named [GoldListPanel/bg_5]")));
    EXPECT_EQ(textOf(market, "GoldListPanel/bg_4/btnBuy/curprice"), "$29.99");
    // The row left unbound keeps the layout's texts.
    EXPECT_EQ(textOf(market, "GoldListPanel/bg_x/btnBuy/curprice"), "");
}

TEST_F(MarketTest, TheSilverRowsShowTheTablesAndTheirFixedTexts) {
    GameView_Market* market = addMarket("0_0");
    ASSERT_NE(market, nullptr);
    struct Row {
        const char* gold;
        const char* silver;
        const char* base;
        const char* more;  // the layout's is empty
    };
    // The third column is 100 silver per gold and the second adds the bonus: 30 gold is 3000, plus
    // 5% gives 3150, and 500 gold is 50000, plus 20% gives 60000.
    const Row rows[] = {
        {"10", "1000", "1000", ""},        {"30", "3150", "3000", "+5%"},     {"100", "11000", "10000", "+10%"},
        {"300", "34500", "30000", "+15%"}, {"500", "60000", "50000", "+20%"},
    };
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const std::string row = "SilverListPanel/bg_" + std::to_string(n);
        EXPECT_EQ(textOf(market, row + "/btnBuy/curprice"), rows[n - 1].gold);
        EXPECT_EQ(textOf(market, row + "/price"), rows[n - 1].silver);
        EXPECT_EQ(textOf(market, row + "/old"), rows[n - 1].base);
        EXPECT_EQ(textOf(market, row + "/More"), rows[n - 1].more);
    }
    auto* price = dynamic_cast<eng::ui::Text*>(widget(market, "SilverListPanel/bg_1/btnBuy/curprice"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getFontSize(), 35);
}

// The payload is kind and amount, and the kind must equal the market's tab. Silver, kind 0, opens
// a popup with "-2_" and the amount; gold, kind 1, opens one with "-3_".
TEST_F(MarketTest, APurchaseOfTheTabsKindOpensTheSuccessPopupOnTheRootLayer) {
    struct Case {
        const char* parameter;
        const char* payload;
        const char* popup;  // empty: none
    };
    // A payload that does not have two pieces counts as silver with amount 0. So "5" and the empty
    // one give "-2_0" on the silver tab, while "5" and "1_60_2" give nothing on the gold tab.
    const Case cases[] = {
        {"0_0", "1_120", ""},  {"0_0", "0_11000", "-2_11000"}, {"1_0", "1_120", "-3_120"},
        {"1_0", "0_3150", ""}, {"0_0", "5", "-2_0"},           {"1_0", "5", ""},
        {"0_0", "2_7", ""},    {"1_0", "1_60_2", ""},          {"0_0", "", "-2_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + " hears " + c.payload);
        GameView_Market* market = addMarket(c.parameter);
        ASSERT_NE(market, nullptr);
        post("game_notice_buy_money_success", c.payload);
        const auto popups = successPopupsOnRoot();
        if (*c.popup == '\0') {
            EXPECT_TRUE(popups.empty());
        } else {
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0]->getParameter(), c.popup);
            EXPECT_EQ(popups[0]->getLocalZOrder(), 0);
            // The popup sits on the root layer and not on the market, so removing the market would
            // leave it to be counted in the next case.
            popups[0]->removeFromParent();
        }
        // The market stays.
        EXPECT_EQ(market->getParent(), home());
        market->removeFromParent();
    }
}

// Runs with both states of the first purchase, because that state decides whether the offer or the
// gold market opens.
TEST_F(MarketTest, TheGoldOfferOpensOverTheMarketOnAnyPayloadButTheEmptyOne) {
    for (const bool purchased : {false, true}) {
        SCOPED_TRACE(purchased ? "after a first purchase" : "before any purchase");
        setFirstPurchaseMade(purchased);
        GameView_Market* market = addMarket("0_1", 6);
        ASSERT_NE(market, nullptr);
        // Counting the children catches a view of any type, where a search by name could overlook
        // one.
        const size_t children = home()->getChildrenCount();
        post("game_notice_select_tab", "");
        EXPECT_EQ(home()->getChildrenCount(), children);
        post("game_notice_select_tab", "1");
        ASSERT_EQ(home()->getChildrenCount(), children + 1);
        // After a purchase the opened view has the market's own type, so it has to be told apart
        // from the market below it.
        Abs_Vesk_UI_View* offer = openedBeside(market, purchased ? "GameView_Market" : "GameView_FirstBuy");
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getParameter(), purchased ? "1_0" : "");
        // One above the market, which was added at 6.
        EXPECT_EQ(offer->getLocalZOrder(), 7);
        EXPECT_EQ(market->getParent(), home());
        offer->removeFromParent();
        market->removeFromParent();
    }
}

TEST_F(MarketTest, AGoldOfferThatDoesNotBuildAddsNothing) {
    GameView_Market* market = addMarket("0_1", 6);
    ASSERT_NE(market, nullptr);
    setFirstPurchaseMade(false);
    // This registers a maker under the view's name. It returns null in place of the real offer and
    // has to be set before the notification asks for that view.
    Vesk_Mgr_DynamicView::create("GameView_FirstBuy",
                                 [](const std::string& /*parameter*/) -> Abs_Vesk_UI_View* { return nullptr; });
    const size_t children = home()->getChildrenCount();
    post("game_notice_select_tab", "1");
    EXPECT_EQ(home()->getChildrenCount(), children);
    // The empty brackets hold the parameter, which is empty for the first-purchase offer.
    EXPECT_EQ(logLines("view [GameView_FirstBuy] with [] did not build").size(), 1u);
    EXPECT_EQ(market->getParent(), home());
}

// Tries the third silver row, which costs 100 gold, from both sides of its price: 99 is refused
// and 100 is enough. The first half expects the first-purchase offer, so it relies on the fixture
// starting before any purchase.
TEST_F(MarketTest, ASilverExchangeTheGoldDoesNotCoverOpensTheGoldOfferAndOneItCoversShowsTheSilver) {
    GameData* state = GameData::getInstance();
    GameView_Market* market = addMarket("0_1", 4);
    ASSERT_NE(market, nullptr);

    setBalances(99, 500, 0, 0);
    bus().clear();
    ASSERT_TRUE(tapWidget(market, "SilverListPanel/bg_3/btnBuy"));
    // A refused exchange takes nothing, not even a part of the price.
    EXPECT_EQ(state->getMoney(), 99);
    const auto refused = bus().postsOf("game_notice_select_tab");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].payload, "1");
    EXPECT_TRUE(refused[0].immediate);
    EXPECT_EQ(bus().count("game_notice_buy_money_success"), 0u);
    ASSERT_NE(oneViewOn(home(), "GameView_FirstBuy"), nullptr);
    // Removed so that the second half starts with the market alone.
    oneViewOn(home(), "GameView_FirstBuy")->removeFromParent();

    setBalances(100, 500, 0, 0);
    // The refusal is still recorded on the bus and would break the zero count for the tab
    // notification below.
    bus().clear();
    advance(0.3);  // past the button's pause
    ASSERT_TRUE(tapWidget(market, "SilverListPanel/bg_3/btnBuy"));
    EXPECT_EQ(state->getMoney(), 0);
    const auto bought = bus().postsOf("game_notice_buy_money_success");
    ASSERT_EQ(bought.size(), 1u);
    // Kind 0 for silver, then the amount received with its bonus: 10000 plus 10%.
    EXPECT_EQ(bought[0].payload, "0_11000");
    EXPECT_TRUE(bought[0].immediate);
    EXPECT_EQ(bus().count("game_notice_select_tab"), 0u);
    // The market hears its own notification, and since it is on the silver tab the popup opens.
    const auto popups = successPopupsOnRoot();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getParameter(), "-2_11000");
    // The balance is already changed at the tap, but the bar's text is read only after a second.
    // It then shows 500 + 11000 = 11500.
    advance(1.0);
    // The bar shows the new balances; the market stays.
    EXPECT_EQ(textOf(market->getTopBar(), "YinBiNum"), "11500");
    EXPECT_EQ(market->getParent(), home());
}

TEST_F(MarketTest, AGoldRowStartsTheStorePurchaseOfItsPack) {
    GameView_Market* market = addMarket("1_0");
    ASSERT_NE(market, nullptr);
    // Messages sent earlier would otherwise be counted with the one from this tap.
    eng::FakeJavaSide::instance().clearSent();
    ASSERT_TRUE(tapWidget(market, "GoldListPanel/bg_2/btnBuy"));
    const auto sent = eng::FakeJavaSide::instance().sent(16);
    ASSERT_EQ(sent.size(), 1u);
    // The message carries the amount of gold in the pack, 60 as shown on row two, and the number
    // of the pack as a string.
    EXPECT_THAT(sent[0].payload, testing::HasSubstr(R"("money":60)"));
    EXPECT_THAT(sent[0].payload, testing::HasSubstr(R"("ex":"2")"));
    // Nothing shows until the store answers.
    EXPECT_TRUE(successPopupsOnRoot().empty());
}

// Both ways take the market off within half a second. The button also posts the reset, and does so
// at the end of the exit: none is recorded at 0.2 s and one at 0.5 s. The back key must leave that
// count at zero.
TEST_F(MarketTest, TheCloseButtonTellsTheOutOfMovesOfferOnceAndTheBackKeyNothing) {
    for (const bool button : {true, false}) {
        SCOPED_TRACE(button ? "close button" : "back key");
        // On the root layer's content, where the back key arrives.
        eng::RefPtr<GameView_Market> market(showOn(rootContent(), GameView_Market::createMe("1_0"), 0));
        ASSERT_NE(market.get(), nullptr);
        // Cleared in each round, or the post of the button's round would be counted for the back
        // key.
        bus().clear();
        ASSERT_TRUE(closeBy(market.get(), button ? "btnClose" : "back"));
        advance(0.2);
        EXPECT_EQ(bus().count("notify_no_more_moves_reset_time"), 0u);
        EXPECT_EQ(market->getParent(), rootContent());
        advance(0.3);
        EXPECT_EQ(market->getParent(), nullptr);
        const auto posts = bus().postsOf("notify_no_more_moves_reset_time");
        // The assertion on the size also guards the read of the first post below.
        ASSERT_EQ(posts.size(), button ? 1u : 0u);
        if (button) {
            EXPECT_EQ(posts[0].payload, "");
            EXPECT_TRUE(posts[0].immediate);
        }
        // A second tap or back press on the way out changes nothing.
        pressBack();
        advance(0.5);
        EXPECT_EQ(bus().count("notify_no_more_moves_reset_time"), button ? 1u : 0u);
    }
}

}  // namespace
