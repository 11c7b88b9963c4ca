// The gift-pack offer: what it shows of its pack, the purchase closing into
// the award popup with the text stored at the end of the exit, the gold
// offer over it when gold is short, its close, and an unknown pack.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/GiftConfigData.h"
#include "Scenes/Shop/GetAwardView.h"
#include "Scenes/Shop/GiftLayer.h"
#include "ShopScreenTest.h"
#include "object/RefPtr.h"
#include "ui/ImageView.h"

namespace {

// Opens gift offers, buys or closes them, and compares gold, award text and open views before and
// after the exit. Buying pays and grants at the tap, while the award text is stored and the popup
// opened only as the offer leaves. Tests that need known contents overwrite pack 2 inside the
// game's own table through setPack2, and TearDown puts the saved row back.
class GiftLayerTest : public ShopScreenTest {
protected:
    void TearDown() override {
        // Without the flag, a test that never touched the pack would overwrite the table's row
        // with an empty one.
        if (m_bChanged) {
            *GameData::getInstance()->getGiftConfigData(2) = m_saved;
        }
        ShopScreenTest::TearDown();
    }
    // Pack 2 of the table with these pairs until the test ends.
    void setPack2(std::vector<int> types, std::vector<int> counts) {
        GiftConfigData* pack = GameData::getInstance()->getGiftConfigData(2);
        // Leaves this helper only; the calling test goes on with the failure recorded.
        ASSERT_NE(pack, nullptr);
        // Only the first call saves the row. A second one would otherwise save the changed pack
        // and restore that.
        if (!m_bChanged) {
            m_saved = *pack;
            m_bChanged = true;
        }
        // Types and counts belong together by index, so both lists need the same length.
        pack->m_vAwardTypes = std::move(types);
        pack->m_vAwardCounts = std::move(counts);
    }
    GiftConfigData m_saved;
    bool m_bChanged = false;
};

TEST_F(GiftLayerTest, TheOfferShowsItsPack) {
    // Five pairs against the four number labels read below, so the offer also has to build from a
    // pack that holds more.
    setPack2({1, 4, 8, 5, 2}, {100, 2, 3, 1, 500});
    GiftLayer* offer = show(GiftLayer::createMe("2"), 4);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getViewType(), "GiftLayer");
    EXPECT_EQ(offer->getGiftId(), 2);
    auto* title = dynamic_cast<eng::ui::ImageView*>(widget(offer, "TitleIcon"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getTextureName(), "icon_caidai2.png");
    EXPECT_EQ(textOf(offer, "TitleLabel"), "Value Pack");
    EXPECT_EQ(textOf(offer, "OldValueLabel"), "120");
    EXPECT_EQ(textOf(offer, "NewValueLabel"), "60");
    EXPECT_EQ(textOf(offer, "BuyLabel"), "Buy");
    const std::vector<std::string> counts = {"\u00d7100", "\u00d72", "\u00d73", "\u00d71"};
    for (size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(textOf(offer, "GoodsNumLabel_" + std::to_string(i + 1)), counts[i]);
    }
    expectLayoutMatchesLookups("GiftLayer.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(GiftLayerTest, APackWithoutATableRowGivesNoOffer) {
    for (const char* parameter : {"9", "", "abc"}) {
        SCOPED_TRACE(parameter);
        // Cleared per parameter, so that the single log line belongs to this call.
        log().clear();
        EXPECT_EQ(GiftLayer::createMe(parameter), nullptr);
        EXPECT_EQ(logLines("gift offer: no gift pack").size(), 1u);
    }
}

TEST_F(GiftLayerTest, ABuyClosesIntoTheAwardPopupWithTheTextStoredAtTheEnd) {
    setPack2({1, 4, 8}, {100, 2, 3});
    // Exactly the price: 60 gold must be enough, and 60 - 60 + 100 leaves the 100 checked below.
    setBalances(60, 0, 0, 0);
    GameData* state = GameData::getInstance();
    // A marker text that shows when the offer replaces it.
    state->setAwardInfo("earlier");
    eng::RefPtr<GiftLayer> offer(show(GiftLayer::createMe("2"), 4));
    ASSERT_NE(offer.get(), nullptr);
    ASSERT_TRUE(tapWidget(offer.get(), "BuyButton"));
    EXPECT_EQ(state->getMoney(), 100) << "60 paid, 100 granted";
    EXPECT_EQ(state->getAwardInfo(), "earlier") << "not before the exit";
    EXPECT_TRUE(viewsOn(home(), "GetAwardView").empty());
    advance(1.0);
    EXPECT_EQ(offer->getParent(), nullptr);
    // The pairs are joined in pack order. The text must be stored before the popup is made, or its
    // list would not hold these six numbers.
    EXPECT_EQ(state->getAwardInfo(), "1|100|4|2|8|3");
    Abs_Vesk_UI_View* awards = oneViewOn(home(), "GetAwardView");
    ASSERT_NE(awards, nullptr);
    EXPECT_EQ(awards->getLocalZOrder(), 4);
    EXPECT_EQ(dynamic_cast<GetAwardView*>(awards)->getAwardList(), (std::vector<int>{1, 100, 4, 2, 8, 3}));
}

TEST_F(GiftLayerTest, GoldShortOpensTheGoldOfferOverIt) {
    for (const bool firstMade : {false, true}) {
        SCOPED_TRACE(firstMade);
        setFirstPurchaseMade(firstMade);
        // One below the price of 60, the largest balance that must be refused.
        setBalances(59, 0, 0, 0);
        eng::RefPtr<GiftLayer> offer(show(GiftLayer::createMe("2"), 4));
        ASSERT_NE(offer.get(), nullptr);
        ASSERT_TRUE(tapWidget(offer.get(), "BuyButton"));
        Abs_Vesk_UI_View* gold = openedBeside(offer.get(), firstMade ? "GameView_Market" : "GameView_FirstBuy");
        ASSERT_NE(gold, nullptr);
        EXPECT_EQ(gold->getParameter(), firstMade ? "1_0" : "");
        // The gold offer takes the gift offer's own z-order, unlike the market's, which goes one
        // higher.
        EXPECT_EQ(gold->getLocalZOrder(), 4);
        gold->removeFromParent();
        // In the purchase test an exit is over within this second, so an offer that had begun to
        // leave would be gone.
        advance(1.0);
        EXPECT_EQ(offer->getParent(), home()) << "the offer stays";
        EXPECT_EQ(GameData::getInstance()->getMoney(), 59);
        offer->removeFromParent();
        advance(0.5);
    }
}

TEST_F(GiftLayerTest, CloseAndTheBackKeyBuyNothing) {
    GameData* state = GameData::getInstance();
    for (const char* way : {"CloseButton", "back"}) {
        SCOPED_TRACE(way);
        setBalances(100, 0, 0, 0);
        // A marker again: an exit that stored awards would replace it.
        state->setAwardInfo("kept");
        eng::RefPtr<GiftLayer> offer(showOn(rootContent(), GiftLayer::createMe("1"), 0));
        ASSERT_NE(offer.get(), nullptr);
        ASSERT_TRUE(closeBy(offer.get(), way));
        advance(1.0);
        EXPECT_EQ(offer->getParent(), nullptr);
        EXPECT_EQ(state->getMoney(), 100);
        EXPECT_EQ(state->getAwardInfo(), "kept");
        EXPECT_TRUE(viewsOn(rootContent(), "GetAwardView").empty());
    }
}

}  // namespace
