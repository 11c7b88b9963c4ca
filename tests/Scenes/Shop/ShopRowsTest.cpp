// The gift-pack and mall rows: what they show (icons scaled to their box,
// the counts, the prices and coins), the award text stored before the
// callback, one report per completed tap, and a purchase with no callback.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/MallConfigData.h"
#include "Scenes/Shop/CommodityNode.h"
#include "Scenes/Shop/GiftNode.h"
#include "ShopScreenTest.h"
#include "object/RefPtr.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace {

// Adds to the shop screen fixture what the row tests need: place() for rows that get tapped,
// image() for reading pictures. Tests that only read a row leave it without a parent and hold it
// in a RefPtr.
class ShopRowsTest : public ShopScreenTest {
protected:
    // A row on the home view, where taps reach it.
    template <class T>
    T* place(T* row) {
        // A function that returns a value cannot use ASSERT_NE, so a null row is recorded here and
        // handed back for the caller to stop on.
        EXPECT_NE(row, nullptr);
        if (row != nullptr) {
            row->setPosition(85, 400);
            home()->addChild(row, 3);
            advance(0.1);
        }
        return row;
    }
    // Gives null when the named widget is not an ImageView.
    eng::ui::ImageView* image(eng::Node* row, const std::string& name) const {
        return dynamic_cast<eng::ui::ImageView*>(widget(row, name));
    }
};

TEST_F(ShopRowsTest, AGiftRowShowsItsPairsAndStoresTheAwardTextBeforeReporting) {
    setBalances(100, 0, 0, 0);
    GameData* state = GameData::getInstance();
    GiftNode* row = place(GiftNode::create(2, {4, 8}, {3, 5}, 120, 60));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getContentSize(), eng::Size(550, 400));
    EXPECT_EQ(row->getGiftId(), 2);
    EXPECT_EQ(image(row, "TitleIcon")->getTextureName(), "icon_caidai2.png");
    EXPECT_EQ(textOf(row, "TitleLabel"), "Value Pack");
    EXPECT_EQ(textOf(row, "OldValueLabel"), "120");
    EXPECT_EQ(textOf(row, "NewValueLabel"), "60");
    EXPECT_EQ(textOf(row, "BuyLabel"), "Buy");
    EXPECT_EQ(textOf(row, "GoodsNumLabel_1"), "\u00d73");
    EXPECT_EQ(textOf(row, "GoodsNumLabel_2"), "\u00d75");
    EXPECT_EQ(image(row, "GoodsIcon_2")->getTextureName(), "icon_xinchatu.png");
    // Icons and labels 3 and 4 as the layout file has them.
    EXPECT_EQ(textOf(row, "GoodsNumLabel_3"), "");
    EXPECT_EQ(image(row, "GoodsIcon_3")->getTextureName(), "icon_jinbi_1.png");
    EXPECT_FLOAT_EQ(image(row, "GoodsIcon_3")->getScale(), 1.0f);

    // A marker text: had the purchase not stored its own text by the time of the report, the
    // callback would record "2 bought earlier".
    state->setAwardInfo("earlier");
    std::vector<std::string> seen;
    // The award text is read inside the callback, because reading it after the tap could not tell
    // whether it was stored before the report or after it.
    row->m_pCallback = [&seen, state](GiftNode* reported, bool success) {
        seen.push_back(std::to_string(reported->getGiftId()) + (success ? " bought " : " refused ") +
                       state->getAwardInfo());
    };
    ASSERT_TRUE(tapWidget(row, "BuyButton"));
    // Types {4, 8} and counts {3, 5} are interleaved as type|count pairs: 4|3, then 8|5. The money
    // left is 100 - 60 = 40.
    EXPECT_THAT(seen, testing::ElementsAre("2 bought 4|3|8|5"));
    EXPECT_EQ(state->getMoney(), 40);
    advance(0.5);

    // Too little gold: no award text, and the earlier one stays.
    setBalances(10, 0, 0, 0);
    // ElementsAre matches the whole list, so the first report has to go before the refusal is
    // checked.
    seen.clear();
    ASSERT_TRUE(tapWidget(row, "BuyButton"));
    EXPECT_THAT(seen, testing::ElementsAre("2 refused 4|3|8|5"));
    EXPECT_EQ(state->getMoney(), 10);
    expectLayoutMatchesLookups("GiftNode.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(ShopRowsTest, AGiftRowShowsFourPairsAndWritesEveryWholePair) {
    struct Case {
        std::vector<int> types, counts;
        const char* text;
        int shown;
    };
    // The row has four places, the text has no such limit: of the five pairs in the first case, 8
    // with 3 appears only in the text. In the last case type 7 has no count, so it is neither
    // shown nor written.
    const Case cases[] = {
        {{1, 2, 4, 5, 8}, {10, 20, 1, 2, 3}, "1|10|2|20|4|1|5|2|8|3", 4},
        {{}, {}, "", 0},
        // A count list shorter than the types: only whole pairs.
        {{4, 5, 7}, {3, 2}, "4|3|5|2", 2},
    };
    GameData* state = GameData::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GiftNode::awardText(c.types, c.counts), c.text);
        eng::RefPtr<GiftNode> row(place(GiftNode::create(1, c.types, c.counts, 40, 20)));
        ASSERT_NE(row.get(), nullptr);
        for (int n = 1; n <= 4; ++n) {
            const std::string label = textOf(row.get(), "GoodsNumLabel_" + std::to_string(n));
            // Checks both directions at once: with shown = 2, labels 1 and 2 must be filled and
            // labels 3 and 4 empty.
            EXPECT_EQ(label.empty(), n > c.shown) << n;
        }
        setBalances(100, 0, 0, 0);
        // The money ends where it began (100 - 20 + 20), so it is the change from this marker that
        // shows the purchase went through, also for the row with no pairs, whose text is empty.
        state->setAwardInfo("before");
        ASSERT_TRUE(tapWidget(row.get(), "BuyButton"));
        EXPECT_EQ(state->getAwardInfo(), c.text) << "no callback assigned, bought all the same";
        // Pack 1 costs 20 gold and grants 20.
        EXPECT_EQ(state->getMoney(), 100);
        // Each pass places its row at the same spot, so the old one is taken away before the next
        // is tapped.
        row->removeFromParent();
        advance(0.5);
    }
}

TEST_F(ShopRowsTest, IconsAreScaledToTheirBox) {
    resizeFrame("icon_hbdg1.png", 150.0f, 100.0f);  // macaron 1, award type 3
    resizeFrame("icon_hbdg2.png", 40.0f, 160.0f);   // macaron 2, award type 6
    eng::RefPtr<GiftNode> gift(GiftNode::create(1, {3, 6}, {1, 1}, 1, 1));
    ASSERT_NE(gift.get(), nullptr);
    // The longer side is brought to 75 units: 150 x 100 gives 75 / 150 = 0.5, and 40 x 160 gives
    // 75 / 160. The scale is read straight after create, so it must be set by then.
    EXPECT_FLOAT_EQ(image(gift.get(), "GoodsIcon_1")->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(image(gift.get(), "GoodsIcon_2")->getScale(), 75.0f / 160.0f);
    // A mall icon goes by its height alone.
    for (const auto& [type, scale] : std::vector<std::pair<int, float>>{{6, 0.5f}, {3, 0.8f}}) {
        eng::RefPtr<CommodityNode> item(CommodityNode::create(8, type, 5, -3000));
        ASSERT_NE(item.get(), nullptr);
        // The height becomes 80 units: 80 / 160 = 0.5 for type 6 and 80 / 100 = 0.8 for type 3,
        // whose width of 120 does not reduce it further.
        EXPECT_FLOAT_EQ(image(item.get(), "GoodsIcon")->getScale(), scale) << type;
    }
}

TEST_F(ShopRowsTest, AMallRowShowsItsPriceAndCoinBySign) {
    struct Case {
        int price;
        const char* coin;
        const char* value;
    };
    // A price above zero is in gold. A negative one is in silver and shown without its sign, -2000
    // as "2000". Zero falls on the silver side.
    const Case cases[] = {{50, "icon_jinbi_1.png", "50"},
                          {1, "icon_jinbi_1.png", "1"},
                          {-2000, "icon_yinbi_1.png", "2000"},
                          {0, "icon_yinbi_1.png", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        eng::RefPtr<CommodityNode> row(CommodityNode::create(1, 3, 3, c.price));
        ASSERT_NE(row.get(), nullptr);
        EXPECT_EQ(row->getContentSize(), eng::Size(550, 120));
        EXPECT_EQ(image(row.get(), "CoinIcon")->getTextureName(), c.coin);
        EXPECT_EQ(textOf(row.get(), "CommodityValueLabel"), c.value);
        EXPECT_EQ(textOf(row.get(), "GoodsNumLabel"), "\u00d73");
        EXPECT_EQ(image(row.get(), "GoodsIcon")->getTextureName(), "icon_hbdg1.png");
    }
    expectLayoutMatchesLookups("CommodityNode.json");
}

TEST_F(ShopRowsTest, AMallRowReportsEachTapWithTheItemAsTheTableHasItThen) {
    GameData* state = GameData::getInstance();
    MallConfigData* item = state->getMallConfigDataByID(3);
    ASSERT_NE(item, nullptr);
    // A copy by value, since item points at the table's own entry, which outlives this test; the
    // last statement writes the copy back.
    const MallConfigData saved = *item;
    CommodityNode* row = place(CommodityNode::create(3, item->m_nAwardType, item->m_nCount, item->m_nPrice));
    ASSERT_NE(row, nullptr);
    std::vector<std::string> seen;
    row->m_pCallback = [&seen](CommodityNode* reported, bool success, int type, int amount, int price) {
        seen.push_back(std::to_string(reported->getMallId()) + (success ? " ok " : " no ") + std::to_string(type) +
                       "_" + std::to_string(amount) + "_" + std::to_string(price));
    };
    // Exactly the price of one purchase: the first tap brings the gold to 0, so the second is
    // refused.
    setBalances(12, 0, 0, 0);
    ASSERT_TRUE(tapWidget(row, "BuyButton"));
    advance(0.5);
    // The table changes after the row was made: the report reads it now.
    item->m_nCount = 4;
    ASSERT_TRUE(tapWidget(row, "BuyButton"));
    // The row was made with count 2, yet the second report says 4. A refused tap carries type,
    // amount and price just as a successful one does.
    EXPECT_THAT(seen, testing::ElementsAre("3 ok 7_2_12", "3 no 7_4_12"));
    EXPECT_EQ(state->getMoney(), 0);
    *item = saved;
}

}  // namespace
