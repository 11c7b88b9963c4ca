// The first-purchase offer: its texts, its store purchase, the close that
// tells the out-of-moves offer exactly once however it happens, the one
// "notify_get_first_recharge" closing every offer into its award popup,
// and the gold offer rule as its callers place it.

#include <gmock/gmock.h>

#include <string>

#include "GameData/GameData.h"
#include "Scenes/Shop/GameView_BuyLifes.h"
#include "Scenes/Shop/GameView_FirstBuy.h"
#include "Scenes/Shop/GameView_Market.h"
#include "ShopScreenTest.h"
#include "UI/PurchaseViews.h"
#include "UI/Shader.h"
#include "Vesk/Vesk_App.h"
#include "net/FakeJavaSide.h"
#include "object/RefPtr.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

// Opens first-purchase offers on the test game, drives them by taps, the back key or a posted
// notification, and then reads the node tree, the recorded bus posts and the messages sent to the
// store. An offer leaves over time, so the tests advance the clock and look both during and after
// the exit. The game state and the bus outlive a single round of a loop, so the loops that open
// views also close or remove them before the next case starts.
class FirstBuyTest : public ShopScreenTest {};

TEST_F(FirstBuyTest, TheOfferShowsItsFixedTextsOverADimLayerBehindIt) {
    GameView_FirstBuy* offer = show(GameView_FirstBuy::createMe(""), 3);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getViewType(), "GameView_FirstBuy");
    struct Case {
        const char* widget;
        const char* text;
        int fontSize;  // 0: not checked (fitted)
        bool white;
    };
    const Case cases[] = {
        {"Title", "First Purchase Offer", 0, false},
        {"OffLabel", "90% off, only once!", 0, true},
        {"OriginalValue", "$9.99", 0, true},
        {"CurrentValue", "$0.99", 40, false},
        {"FileNum", "\u00d75", 35, false},
        {"MoveNum", "\u00d73", 35, false},
        {"Buy", "Buy", 0, false},
        {"BuyGoodsNum", "\u00d7100", 35, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        // The cast gives null for a widget of another type, so the assertion below guards the
        // reads after it. A failed ASSERT leaves the whole test, not just this row.
        auto* text = dynamic_cast<eng::ui::Text*>(widget(offer, c.widget));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), c.text);
        if (c.fontSize > 0) {
            EXPECT_EQ(text->getFontSize(), c.fontSize);
        }
        if (c.white) {
            EXPECT_EQ(text->getTextColor(), eng::Color4B(255, 255, 255, 255));
        }
    }
    Shader* dim = offer->getShader();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getLocalZOrder(), -1);
    EXPECT_EQ(dim->getOpacity(), 130);
    expectLayoutMatchesLookups("FirstBuyLayer.json");
    // A lookup that finds no widget logs a line starting with "layout [", so an empty list means
    // that building the offer missed none.
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(FirstBuyTest, TheBuyButtonStartsTheStorePurchaseOfPackOneWithoutLockingItself) {
    GameView_FirstBuy* offer = show(GameView_FirstBuy::createMe(""), 3);
    ASSERT_NE(offer, nullptr);
    // Cleared so that the count of one below covers this tap alone.
    eng::FakeJavaSide::instance().clearSent();
    // The count runs on from earlier plays, so the test compares the difference and not a fixed
    // number.
    const int clicks = effectPlays("fx_5");
    ASSERT_TRUE(tapWidget(offer, "BuyButton"));
    EXPECT_EQ(effectPlays("fx_5"), clicks + 1);
    const auto sent = eng::FakeJavaSide::instance().sent(16);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent[0].payload, testing::HasSubstr(R"("ex":"1")"));
    // Unlike the close button, it takes touches again at once.
    ASSERT_NE(offer->getBuyButton(), nullptr);
    // Read before the clock moves: after the second that follows, a lock that ends on a timer
    // could be over and the check would prove nothing.
    EXPECT_TRUE(offer->getBuyButton()->isTouchEnabled());
    // The offer waits for the store.
    advance(1.0);
    EXPECT_EQ(offer->getParent(), home());
    EXPECT_FALSE(offer->isClosing());
}

// Runs the three ways on a fresh offer each. At 0.2 s the exit is still under way and the reset
// must not be posted yet; at 0.6 s the offer is off its parent and exactly one post is recorded,
// although a second quit was asked for in between.
TEST_F(FirstBuyTest, EveryWayOfClosingPostsTheResetExactlyOnce) {
    for (const char* way : {"CloseButton", "back", "purchase"}) {
        SCOPED_TRACE(way);
        // The reference keeps the offer alive after it leaves its parent, so getParent() can still
        // be read at the end.
        eng::RefPtr<GameView_FirstBuy> offer(showOn(rootContent(), GameView_FirstBuy::createMe(""), 0));
        ASSERT_NE(offer.get(), nullptr);
        bus().clear();
        const std::string how = way;
        if (how == "purchase") {
            Vesk_App::getInstance()->postNotify("notify_get_first_recharge", "1", true);
        } else {
            ASSERT_TRUE(closeBy(offer.get(), way));
        }
        // Pressed again while it leaves.
        offer->doQuitEvent();
        advance(0.2);
        EXPECT_EQ(bus().count("notify_no_more_moves_reset_time"), 0u);
        advance(0.4);
        EXPECT_EQ(offer->getParent(), nullptr);
        const auto posts = bus().postsOf("notify_no_more_moves_reset_time");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_TRUE(posts[0].immediate);
        // The purchase alone leads to an award popup. It is taken off again so that no later round
        // can count it.
        EXPECT_EQ(viewsOn(rootContent(), "GetAwardView").size(), how == "purchase" ? 1u : 0u);
        for (Abs_Vesk_UI_View* award : viewsOn(rootContent(), "GetAwardView")) {
            award->removeFromParent();
        }
    }
}

TEST_F(FirstBuyTest, OneFirstPurchaseClosesEveryOfferEachIntoItsOwnAwardPopup) {
    // Set before the notification, because an award popup reads this text while it is being made.
    GameData::getInstance()->setAwardInfo("1|100|8|5|7|3");
    GameView_FirstBuy* low = show(GameView_FirstBuy::createMe(""), 3);
    // An offer under another screen, on another parent.
    eng::Node* other = eng::Node::create();
    home()->addChild(other, 20);
    GameView_FirstBuy* high = GameView_FirstBuy::createMe("");
    ASSERT_TRUE(low && high);
    // Added by hand because show() puts views on the home screen. The z-orders 3 and 8 differ so
    // that a popup placed with the other offer's parent or order would be noticed.
    other->addChild(high, 8);
    advance(0.5);
    // Cleared after the offers have been shown for a while, so that the two resets counted at the
    // end, one per offer, come from the closing.
    bus().clear();
    Vesk_App::getInstance()->postNotify("notify_get_first_recharge", "1", true);
    advance(0.6);
    EXPECT_TRUE(viewsOn(home(), "GameView_FirstBuy").empty());
    EXPECT_TRUE(viewsOn(other, "GameView_FirstBuy").empty());
    Abs_Vesk_UI_View* lowAward = oneViewOn(home(), "GetAwardView");
    Abs_Vesk_UI_View* highAward = oneViewOn(other, "GetAwardView");
    ASSERT_TRUE(lowAward && highAward);
    EXPECT_EQ(lowAward->getLocalZOrder(), 3);
    EXPECT_EQ(highAward->getLocalZOrder(), 8);
    EXPECT_EQ(bus().count("notify_no_more_moves_reset_time"), 2u);
}

// The gold offer as each caller here places it: the market at its z-order
// + 1, the buy-lives dialog at its own.
TEST_F(FirstBuyTest, TheGoldOfferIsTheFirstPurchaseOfferBeforeAnyPurchaseAndTheGoldMarketAfter) {
    struct Case {
        const char* caller;
        bool purchased;
        const char* view;
        const char* parameter;
        int zOrder;
    };
    // Both callers are shown at z-order 4, so the market's offer is expected at 4 + 1 = 5 and the
    // one of the buy-lives dialog at 4.
    const Case cases[] = {
        {"market", false, "GameView_FirstBuy", "", 5},
        {"market", true, "GameView_Market", "1_0", 5},
        {"buy lives", false, "GameView_FirstBuy", "", 4},
        {"buy lives", true, "GameView_Market", "1_0", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caller) + (c.purchased ? " after a purchase" : " before"));
        setFirstPurchaseMade(c.purchased);
        // The rule is asked directly first and then through the caller's button, so a failure
        // tells whether the rule or its use went wrong.
        EXPECT_EQ(PurchaseViews::goldShortage().m_sName, c.view);
        EXPECT_EQ(PurchaseViews::goldShortage().m_sParameter, c.parameter);
        // Two gold does not cover the first silver row, which costs 10, nor the lives, so both
        // taps end in the gold offer.
        setBalances(2, 0, 0, 0);
        setLives(0, 0);
        eng::Node* caller = nullptr;
        if (std::string(c.caller) == "market") {
            caller = show(GameView_Market::createMe("0_0"), 4);
            ASSERT_TRUE(tapWidget(caller, "SilverListPanel/bg_1/btnBuy"));
        } else {
            caller = show(GameView_BuyLifes::createMe("0"), 4);
            ASSERT_TRUE(tapWidget(caller, "BuyLifesButton_1"));
        }
        ASSERT_NE(caller, nullptr);
        // After a purchase the market opens a second GameView_Market, so a search by type alone
        // could return the caller itself.
        Abs_Vesk_UI_View* opened = openedBeside(caller, c.view);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->getParameter(), c.parameter);
        EXPECT_EQ(opened->getLocalZOrder(), c.zOrder);
        // The caller stays under it and nothing was charged.
        EXPECT_EQ(caller->getParent(), home());
        EXPECT_EQ(GameData::getInstance()->getMoney(), 2);
        EXPECT_EQ(GameData::getInstance()->getCurrentLife(), 0);
        opened->removeFromParent();
        caller->removeFromParent();
        advance(0.3);
    }
}

}  // namespace
