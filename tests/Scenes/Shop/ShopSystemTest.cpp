// The shop window: its tab from the parameter and the tab table, the lists
// built once and kept across switches and purchases, the routing of the
// rows' reports (award popup, success popup, gold offer, silver tab), the
// silver success by tab and kind, and its listeners while in the scene.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/MallConfigData.h"
#include "Scenes/Shop/CommodityNode.h"
#include "Scenes/Shop/GiftNode.h"
#include "Scenes/Shop/ShopSystem.h"
#include "ShopScreenTest.h"
#include "Vesk/Vesk_App.h"
#include "object/RefPtr.h"
#include "ui/Button.h"
#include "ui/ListView.h"

namespace {

// Opens the shop on the home view and drives it by taps and posted notices.
class ShopSystemTest : public ShopScreenTest {
protected:
    // Order 7 is also what the tests look for on the popups, since the shop opens them at its own
    // z-order.
    ShopSystem* addShop(const std::string& parameter, int zOrder = 7) {
        return show(ShopSystem::createMe(parameter), zOrder);
    }
    // The tests look for the effect right after this returns, with no frame advanced, so they need
    // the notice delivered within the call.
    void post(const std::string& name, const std::string& payload) {
        Vesk_App::getInstance()->postNotify(name, payload, true);
    }
    // Joins picture and flip into one string, so that one comparison covers both, as in
    // "btn_huodong_open.png flipped". A lacking button gives "missing", which equals no expected
    // look and fails the check with a readable value.
    std::string tabLook(eng::Node* shop, const std::string& button) const {
        auto* found = dynamic_cast<eng::ui::Button*>(widget(shop, button));
        if (found == nullptr) {
            return "missing";
        }
        return found->getNormalTextureName() + (found->isFlippedX() ? " flipped" : "");
    }
    // The mall row of that mall id.
    static CommodityNode* mallRow(ShopSystem* shop, int mallId) {
        for (eng::ui::Widget* item : shop->getMallList()->getItems()) {
            auto* row = dynamic_cast<CommodityNode*>(item);
            if (row != nullptr && row->getMallId() == mallId) {
                return row;
            }
        }
        return nullptr;
    }
};

TEST_F(ShopSystemTest, TheParameterChoosesTheTab) {
    struct Case {
        const char* parameter;
        int tab;
        // Shown layers: gift, tools, silver; then the three buttons' looks.
        bool gift, tools, silver;
        const char* giftButton;
        const char* toolsButton;
        const char* silverButton;
    };
    // Tab 0 leaves the layout's looks: every layer shown, open pictures.
    const Case cases[] = {
        {"", 1, true, false, false, "btn_huodong_close.png", "btn_huodong2_open.png", "btn_huodong_open.png"},
        {"2", 2, false, true, false, "btn_huodong_open.png flipped", "btn_huodong2_close.png", "btn_huodong_open.png"},
        {"3", 3, false, false, true, "btn_huodong_open.png flipped", "btn_huodong2_open.png",
         "btn_huodong_close.png flipped"},
        {"0", 0, true, true, true, "btn_huodong_open.png", "btn_huodong2_open.png", "btn_huodong_open.png"},
        {"7", 7, true, true, true, "btn_huodong_open.png", "btn_huodong2_open.png", "btn_huodong_open.png"},
        {"abc", 0, true, true, true, "btn_huodong_open.png", "btn_huodong2_open.png", "btn_huodong_open.png"},
    };
    // An empty parameter means tab 1, but text that is no number gives 0. The number 7 is kept as
    // the current tab, yet changes no layer or button, so it looks the same as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.parameter + "\"");
        eng::RefPtr<ShopSystem> shop(addShop(c.parameter));
        ASSERT_NE(shop.get(), nullptr);
        EXPECT_EQ(shop->getViewType(), "ShopSystem");
        EXPECT_EQ(shop->getCurrentTab(), c.tab);
        EXPECT_EQ(isShown(shop.get(), "GiftShopLayer"), c.gift);
        EXPECT_EQ(isShown(shop.get(), "ToolsShopLayer"), c.tools);
        EXPECT_EQ(isShown(shop.get(), "SilverShopLayer"), c.silver);
        EXPECT_EQ(tabLook(shop.get(), "GiftShopButton"), c.giftButton);
        EXPECT_EQ(tabLook(shop.get(), "ToolsShopButton"), c.toolsButton);
        EXPECT_EQ(tabLook(shop.get(), "SilverShopButton"), c.silverButton);
        shop->removeFromParent();
    }
    expectLayoutMatchesLookups("ShopSystem.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(ShopSystemTest, TabButtonsSwitchAndTheListsKeepTheirRowsAndScroll) {
    // A parameter that is no number leaves tab 0 with all layers shown, so the first tap goes from
    // no real tab to a real one.
    ShopSystem* shop = addShop("abc");
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->getGiftList()->getItems().size(), 3u);
    ASSERT_EQ(shop->getMallList()->getItems().size(), 9u);
    const std::vector<int> giftIds = {1, 2, 3};
    for (size_t i = 0; i < giftIds.size(); ++i) {
        EXPECT_EQ(dynamic_cast<GiftNode*>(shop->getGiftList()->getItem(i))->getGiftId(), giftIds[i]);
    }
    ASSERT_TRUE(tapWidget(shop, "ToolsShopButton"));
    EXPECT_EQ(shop->getCurrentTab(), 2);
    EXPECT_TRUE(isShown(shop, "ToolsShopLayer"));
    EXPECT_FALSE(isShown(shop, "GiftShopLayer"));
    advance(0.5);

    // Scrolled away from the start, so that a list built again or reset by a switch would show in
    // the position compared below.
    shop->getMallList()->jumpToBottom();
    const eng::Vec2 scrolled = shop->getMallList()->getInnerContainerPosition();
    // The row's address is kept because a rebuilt list could have the same nine items and still be
    // a new one.
    eng::ui::Widget* firstMallRow = shop->getMallList()->getItem(0);
    // Silver comes twice to cover a tap on the tab already chosen, and the round ends on tools,
    // the tab whose scroll position was noted.
    for (const char* tab : {"SilverShopButton", "SilverShopButton", "GiftShopButton", "ToolsShopButton"}) {
        ASSERT_TRUE(tapWidget(shop, tab));
        advance(0.5);
    }
    EXPECT_EQ(shop->getCurrentTab(), 2);
    EXPECT_EQ(shop->getMallList()->getInnerContainerPosition(), scrolled);
    EXPECT_EQ(shop->getMallList()->getItem(0), firstMallRow);
    EXPECT_EQ(shop->getMallList()->getItems().size(), 9u);
}

TEST_F(ShopSystemTest, AMallSuccessOpensTheSuccessPopupByAwardType) {
    struct Case {
        int type, count;
        const char* popup;
    };
    // The popup's parameter joins a kind and the count: award type 5 with count 3 must give "2_3",
    // while types 2 and 3 share kind 0 and differ only in the count.
    const Case cases[] = {{4, 3, "1_3"},  {5, 3, "2_3"},     {7, 2, "3_2"},
                          {8, 5, "-1_5"}, {2, 500, "0_500"}, {3, 20, "0_20"}};
    GameData* state = GameData::getInstance();
    MallConfigData* item = state->getMallConfigDataByID(1);
    ASSERT_NE(item, nullptr);
    // The cases write into the game's own config row, which outlives each shop, so a copy is kept
    // to put back.
    const MallConfigData saved = *item;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        item->m_nAwardType = c.type;
        item->m_nCount = c.count;
        // Gold is set again for each case, so that the purchase before it has no effect on whether
        // this one goes through.
        setBalances(100, 0, 0, 0);
        eng::RefPtr<ShopSystem> shop(addShop("2", 7));
        ASSERT_NE(shop.get(), nullptr);
        ASSERT_TRUE(tapWidget(mallRow(shop.get(), 1), "BuyButton"));
        Abs_Vesk_UI_View* popup = openedBeside(shop.get(), "GameView_BuySuccess");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getParameter(), c.popup);
        EXPECT_EQ(popup->getLocalZOrder(), 7);
        EXPECT_EQ(shop->getParent(), home());
        popup->removeFromParent();
        shop->removeFromParent();
        advance(0.5);
    }
    *item = saved;
}

TEST_F(ShopSystemTest, ARefusedMallItemTurnsToSilverOrOpensTheGoldOffer) {
    setBalances(0, 0, 0, 0);
    // With a first purchase on record a shortage of gold leads to GameView_Market; without one it
    // leads to GameView_FirstBuy, as the gift pack test shows.
    setFirstPurchaseMade(true);
    ShopSystem* shop = addShop("2", 7);
    ASSERT_NE(shop, nullptr);
    // Item 6 costs 2000 silver.
    ASSERT_TRUE(tapWidget(mallRow(shop, 6), "BuyButton"));
    // A shortage of silver turns the same window to its silver tab within the tap, and no gold
    // offer may open with it.
    EXPECT_EQ(shop->getCurrentTab(), 3);
    EXPECT_TRUE(isShown(shop, "SilverShopLayer"));
    EXPECT_TRUE(viewsOn(home(), "GameView_Market").empty());
    advance(0.5);
    // Item 2 costs 20 gold: the gold offer, the tab stays.
    ASSERT_TRUE(tapWidget(shop, "ToolsShopButton"));
    advance(0.5);
    ASSERT_TRUE(tapWidget(mallRow(shop, 2), "BuyButton"));
    EXPECT_EQ(shop->getCurrentTab(), 2);
    Abs_Vesk_UI_View* offer = openedBeside(shop, "GameView_Market");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getParameter(), "1_0");
    EXPECT_EQ(offer->getLocalZOrder(), 7);
}

TEST_F(ShopSystemTest, AGiftPackOpensTheAwardPopupOrTheGoldOffer) {
    GameData* state = GameData::getInstance();
    setFirstPurchaseMade(false);
    // Enough for the first pack at 20 gold. Once that is paid and its 20 gold are granted, the 30
    // left don't cover the third pack, so one run reaches both outcomes.
    setBalances(30, 0, 0, 0);
    ShopSystem* shop = addShop("", 7);
    ASSERT_NE(shop, nullptr);
    auto* pack1 = dynamic_cast<GiftNode*>(shop->getGiftList()->getItem(0));
    ASSERT_NE(pack1, nullptr);
    ASSERT_TRUE(tapWidget(pack1, "BuyButton"));
    // Payment and grant are both booked before the tap returns, while the award popup is still
    // open.
    EXPECT_EQ(state->getMoney(), 10 + 20) << "20 gold paid, 20 gold granted";
    EXPECT_EQ(state->getAwardInfo(), "1|20|8|5|4|2|7|2");
    Abs_Vesk_UI_View* awards = openedBeside(shop, "GetAwardView");
    ASSERT_NE(awards, nullptr);
    EXPECT_EQ(awards->getLocalZOrder(), 7);
    awards->removeFromParent();
    advance(0.5);

    // The third pack is below the list's window until it is scrolled to.
    shop->getGiftList()->jumpToBottom();
    auto* pack3 = dynamic_cast<GiftNode*>(shop->getGiftList()->getItem(2));
    ASSERT_TRUE(tapWidget(pack3, "BuyButton"));
    // Buying a pack with gold doesn't count as the first purchase, so the offer is still
    // GameView_FirstBuy.
    Abs_Vesk_UI_View* offer = openedBeside(shop, "GameView_FirstBuy");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), 7);
    EXPECT_EQ(shop->getGiftList()->getItems().size(), 3u) << "purchases change no list";
}

TEST_F(ShopSystemTest, TheSilverSuccessShowsOnlyOnTheSilverTabForSilver) {
    struct Case {
        const char* tab;
        const char* payload;
        const char* popup;  // null: none
    };
    // The payload is a kind and an amount: "0_3150" is 3150 silver, and "x_7" passes too because a
    // kind that is no number reads as 0. With one part or three the amount is 0, so "0" and
    // "0_5_1" both give "-2_0".
    const Case cases[] = {
        {"3", "0_3150", "-2_3150"}, {"1", "0_3150", nullptr}, {"2", "0_3150", nullptr}, {"3", "1_60", nullptr},
        {"3", "0", "-2_0"},         {"3", "0_5_1", "-2_0"},   {"3", "x_7", "-2_7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tab) + " " + c.payload);
        eng::RefPtr<ShopSystem> shop(addShop(c.tab, 7));
        ASSERT_NE(shop.get(), nullptr);
        post("game_notice_buy_money_success", c.payload);
        const std::vector<Abs_Vesk_UI_View*> popups = viewsOn(home(), "GameView_BuySuccess");
        if (c.popup == nullptr) {
            EXPECT_TRUE(popups.empty());
        } else {
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0]->getParameter(), c.popup);
            EXPECT_EQ(popups[0]->getLocalZOrder(), 7);
        }
        for (Abs_Vesk_UI_View* popup : popups) {
            popup->removeFromParent();
        }
        shop->removeFromParent();
        advance(0.5);
    }
}

TEST_F(ShopSystemTest, TheListenersLiveWhileTheWindowIsInTheScene) {
    setFirstPurchaseMade(true);
    // The reference matters here: the shop outlives its removal, so the silence checked at the end
    // comes from its listeners being gone and not from the shop being destroyed.
    eng::RefPtr<ShopSystem> shop(addShop("3", 7));
    ASSERT_NE(shop.get(), nullptr);
    post("game_notice_select_tab", "1");
    EXPECT_EQ(viewsOn(home(), "GameView_Market").size(), 1u);
    for (Abs_Vesk_UI_View* view : viewsOn(home(), "GameView_Market")) {
        view->removeFromParent();
    }
    ASSERT_TRUE(closeBy(shop.get(), "CloseButton"));
    advance(1.0);
    ASSERT_EQ(shop->getParent(), nullptr);
    post("game_notice_select_tab", "1");
    // The shop was opened on the silver tab, where this payload would open a popup if it were
    // still heard.
    post("game_notice_buy_money_success", "0_3150");
    EXPECT_TRUE(viewsOn(home(), "GameView_Market").empty());
    EXPECT_TRUE(viewsOn(home(), "GameView_BuySuccess").empty());
}

}  // namespace
