// One purchase as a player makes it: the buy-lives dialog with 2 gold and
// no purchase yet opens the first-purchase offer; its store purchase goes
// to the Java side's stand-in (message 16), whose result (16) and
// verification (17) come back through the bridge to the economy; the offer
// closes into the award popup listing what the first purchase granted;
// closing that leaves the dialog, whose one-life pack now succeeds.
// And the shop's silver tab short of gold: its exchange opens the market's
// gold tab, whose store purchase the shop ignores; with the market closed
// the exchange succeeds and the shop shows the silver.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/Tool.h"
#include "Scenes/Shop/GameView_BuyLifes.h"
#include "Scenes/Shop/GetAwardView.h"
#include "Scenes/Shop/ShopSystem.h"
#include "ShopScreenTest.h"
#include "net/FakeJavaSide.h"
#include "object/RefPtr.h"
#include "render/Sprite.h"
#include "ui/ListView.h"

namespace {

class PurchaseFlowTest : public ShopScreenTest {
protected:
    void SetUp() override {
        ShopScreenTest::SetUp();
        // The store answers with a completed purchase of the pack asked for,
        // then its verification.
        eng::FakeJavaSide::instance().setResponder(16, [](const std::string& request) {
            const size_t ex = request.find("\"ex\":\"");
            const std::string pack = ex == std::string::npos ? "" : request.substr(ex + 6, 1);
            return std::vector<eng::FakeJavaSide::Answer>{
                {"16", R"(0{"channel":"google","coins":10,"ex":")" + pack + R"(","orderID":"flow-1"})"},
                {"17", R"({"orderID":"flow-1","msg":"receipt ok"})"}};
        });
    }
    // Frames until `done`, at most `seconds` of them.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            eng::FakeJavaSide::instance().waitForWorkers();
            frames(1);
            if (done()) {
                return true;
            }
        }
        return done();
    }
};

TEST_F(PurchaseFlowTest, TheFirstPurchaseFromTheBuyLivesDialogEndsInTheAwardsAndALifeThatCanBeBought) {
    GameData* state = GameData::getInstance();
    setFirstPurchaseMade(false);
    setBalances(2, 0, 0, 0);
    setLives(0, 0);
    const int movesBefore = state->getToolFromUserData(3) != nullptr ? state->getToolFromUserData(3)->m_nCount : 0;

    eng::RefPtr<GameView_BuyLifes> dialog(show(GameView_BuyLifes::createMe("0"), 6));
    ASSERT_NE(dialog.get(), nullptr);
    ASSERT_TRUE(tapWidget(dialog.get(), "BuyLifesButton_1"));
    Abs_Vesk_UI_View* offer = openedBeside(dialog.get(), "GameView_FirstBuy");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), 6);
    advance(0.5);

    bus().clear();
    ASSERT_TRUE(tapWidget(offer, "BuyButton"));
    ASSERT_EQ(eng::FakeJavaSide::instance().sent(16).size(), 1u);
    ASSERT_TRUE(runUntil([this] { return viewsOn(home(), "GameView_FirstBuy").empty(); }, 3.0)) << log().text();

    // The economy granted the first purchase and said so.
    EXPECT_TRUE(state->isFirstCharge());
    EXPECT_EQ(state->getMoney(), 102);
    EXPECT_EQ(state->getCurrentLife(), 5);
    ASSERT_NE(state->getToolFromUserData(3), nullptr);
    EXPECT_EQ(state->getToolFromUserData(3)->m_nCount, movesBefore + 3);
    const auto gold = bus().postsOf("game_notice_buy_money_success");
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].payload, "1_100");
    EXPECT_EQ(bus().count("notify_get_first_recharge"), 1u);
    EXPECT_EQ(bus().count("notify_no_more_moves_reset_time"), 1u);

    // The award popup in the offer's place lists gold, lives and tool 3.
    auto* award = dynamic_cast<GetAwardView*>(openedBeside(dialog.get(), "GetAwardView"));
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->getLocalZOrder(), 6);
    std::vector<std::string> icons;
    for (eng::ui::Widget* row : award->getListWidget()->getItems()) {
        for (eng::Node* child : row->getChildren()) {
            if (auto* icon = dynamic_cast<eng::Sprite*>(child)) {
                icons.push_back(icon->getFrameName());
            }
        }
    }
    EXPECT_EQ(icons, (std::vector<std::string>{"icon_jinbi_1.png", "icon_xinchatu.png", "icon_+5.png"}));
    advance(0.5);
    ASSERT_TRUE(tapWidget(award, "OkButton"));
    advance(0.6);
    EXPECT_TRUE(viewsOn(home(), "GetAwardView").empty());

    // The dialog is still there, and one life now succeeds.
    ASSERT_EQ(dialog->getParent(), home());
    ASSERT_TRUE(tapWidget(dialog.get(), "BuyLifesButton_1"));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(state->getMoney(), 99);
    EXPECT_EQ(state->getCurrentLife(), 6);
    Abs_Vesk_UI_View* success = oneViewOn(home(), "GameView_BuySuccess");
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->getParameter(), "-1_1");
    EXPECT_EQ(success->getLocalZOrder(), 6);
}

TEST_F(PurchaseFlowTest, ASilverExchangeShortOfGoldGoesThroughTheMarketAndThenSucceeds) {
    GameData* state = GameData::getInstance();
    setFirstPurchaseMade(true);
    setBalances(5, 0, 0, 0);
    eng::RefPtr<ShopSystem> shop(show(ShopSystem::createMe("3"), 7));
    ASSERT_NE(shop.get(), nullptr);
    ASSERT_TRUE(tapWidget(shop.get(), "SilverShopLayer/bg_2/btnBuy"));
    Abs_Vesk_UI_View* market = openedBeside(shop.get(), "GameView_Market");
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->getParameter(), "1_0");
    EXPECT_EQ(market->getLocalZOrder(), 7);
    advance(0.5);

    bus().clear();
    ASSERT_TRUE(tapWidget(market, "GoldListPanel/bg_2/btnBuy"));
    ASSERT_EQ(eng::FakeJavaSide::instance().sent(16).size(), 1u);
    ASSERT_TRUE(runUntil([this] { return !bus().postsOf("game_notice_buy_money_success").empty(); }, 3.0))
        << log().text();
    advance(0.5);
    EXPECT_EQ(bus().postsOf("game_notice_buy_money_success")[0].payload, "1_60");
    EXPECT_EQ(state->getMoney(), 65);
    const std::vector<Abs_Vesk_UI_View*> marketPopups = successPopupsOnRoot();
    ASSERT_EQ(marketPopups.size(), 1u);
    EXPECT_EQ(marketPopups[0]->getParameter(), "-3_60");
    EXPECT_TRUE(viewsOn(home(), "GameView_BuySuccess").empty()) << "nothing from the shop";
    marketPopups[0]->removeFromParent();

    ASSERT_TRUE(tapWidget(market, "btnClose"));
    advance(1.0);
    ASSERT_TRUE(viewsOn(home(), "GameView_Market").empty());
    ASSERT_TRUE(tapWidget(shop.get(), "SilverShopLayer/bg_2/btnBuy"));
    EXPECT_EQ(state->getMoney(), 35);
    EXPECT_EQ(state->getCoin(), 3150);
    Abs_Vesk_UI_View* silver = openedBeside(shop.get(), "GameView_BuySuccess");
    ASSERT_NE(silver, nullptr);
    EXPECT_EQ(silver->getParameter(), "-2_3150");
    EXPECT_EQ(silver->getLocalZOrder(), 7);
}

}  // namespace
