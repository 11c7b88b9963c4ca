// The daily sale shop: its table "sale_shop.xml", the group of the player's
// level, the seeded draw, today's goods kept in "shopGoods", purchases with
// prestige and the paid refresh.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameData/ShopComponent.h"
#include "PlayerStateFixture.h"
#include "Vesk/Vesk_RandomStream.h"
#include "platform/UserDefault.h"

namespace {

using Post = RecordingBus::Post;

// Groups from levels 1, 20 and 50. Group 20 holds five goods: tools 1, 2
// and 3, lives, and tool 9, which the tool table does not have.
const char* const kShop =
    "<shop>"
    "<g key=\"1\"><life a=\"1\" b=\"0\" c=\"5\" d=\"0\" e=\"100\"/><item_1 a=\"2\" b=\"7\" c=\"3\" d=\"8\" "
    "e=\"50\"/></g>"
    "<g key=\"20\">"
    "<item_1 a=\"1\" b=\"0\" c=\"2\" d=\"0\" e=\"10\"/><item_2 a=\"4\" b=\"0\" c=\"1\" d=\"0\" e=\"20\"/>"
    "<life a=\"7\" b=\"0\" c=\"0\" d=\"0\" e=\"30\"/><item_3 a=\"8\" b=\"0\" c=\"4\" d=\"0\" e=\"40\"/>"
    "<item_9 a=\"9\" b=\"0\" c=\"1\" d=\"0\" e=\"50\"/>"
    "</g>"
    "<g key=\"50\"><item_2 a=\"1\" b=\"0\" c=\"1\" d=\"0\" e=\"60\"/><item_3 a=\"2\" b=\"0\" c=\"1\" d=\"0\" e=\"70\"/>"
    "<item_1 a=\"3\" b=\"0\" c=\"1\" d=\"0\" e=\"80\"/></g>"
    "</shop>";

// Each test starts with kShop loaded through the same loadShopXml path that later table swaps use.
// A test steers the draw with the opened level and the stream's seed, and sets today's goods
// directly by storing a text and loading it.
class ShopComponentTest : public PlayerStateFixture {
protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        useShop(kShop);
        // Tests that count log lines need the table load above to leave nothing behind.
        log().clear();
    }

    static ShopComponent* shop() { return ShopComponent::getInstance(); }

    // Calling this again in the middle of a test replaces the whole table, so items of the former
    // one are no longer found.
    void useShop(const std::string& xml) {
        writeResource("shop.xml", xml);
        shop()->loadShopXml("shop.xml");
    }

    // Keeps the order of today's list, which is also the order of the ids in the stored text.
    static std::vector<int> todayIds() {
        std::vector<int> ids;
        for (const ShopGoodsConfig* item : shop()->getTodayGoods()) {
            ids.push_back(item->m_nId);
        }
        return ids;
    }
    // For draws whose order depends on the stream. Duplicates collapse here, so a size of 3 also
    // shows that three different goods were drawn.
    static std::set<int> todaySet() {
        const std::vector<int> ids = todayIds();
        return std::set<int>(ids.begin(), ids.end());
    }
    static std::string stored() { return eng::UserDefault::getInstance()->getStringForKey("shopGoods"); }
    static void store(const std::string& text) { eng::UserDefault::getInstance()->setStringForKey("shopGoods", text); }
    static std::string at(int seconds) { return std::to_string(seconds); }
    // The result is dereferenced unchecked, so pass only ids that the player's tool list can
    // answer for.
    static int stock(int id) { return tools()->getToolFromUserData(id)->m_nCount; }

    // Today's goods restored from a text stored a minute ago.
    static void restore(const std::string& goods) {
        // The goods argument begins with its own underscore, as in "_20_4_7": group 20, then items
        // 4 and 7. An empty argument leaves the time alone, which loads as a day with everything
        // bought. The minute must not reach back into the previous day, or loadShopGoods would
        // draw instead of restoring.
        store(at(now() - 60) + goods);
        shop()->loadShopGoods();
    }
};

// The five attributes become id, first value, count, second value and price, while the element's
// name gives the type and, after the underscore, the tool. So item_1 with 2, 7, 3, 8, 50 is item
// 2: three of tool 1 for 50 prestige.
TEST_F(ShopComponentTest, TheTableIsReadByPosition) {
    const ShopGoodsConfig* item = shop()->getShopGoodsByLvId(1, 2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_sType, "item");
    EXPECT_EQ(item->m_nToolId, 1);
    EXPECT_EQ(item->m_nLevelGroup, 1);
    EXPECT_EQ(item->m_nValue1, 7);
    EXPECT_EQ(item->m_nCount, 3);
    EXPECT_EQ(item->m_nValue2, 8);
    EXPECT_EQ(item->m_nPrice, 50);
    const ShopGoodsConfig* lives = shop()->getShopGoodsByLvId(1, 1);
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->m_sType, "life");
    EXPECT_EQ(lives->m_nToolId, 0);
    // The second argument is the item's id, not its place: group 20 has a second item, but its id
    // is 4.
    EXPECT_EQ(shop()->getShopGoodsByLvId(20, 2), nullptr);
    // The first argument must be a group's key exactly. Level 2 would be served by group 1, yet no
    // group has the key 2.
    EXPECT_EQ(shop()->getShopGoodsByLvId(2, 1), nullptr);
    EXPECT_EQ(state()->getShopGoodsByLvId(50, 3), shop()->getShopGoodsByLvId(50, 3));

    // Further name parts are ignored; an item of four attributes is skipped
    // with one line; a second group of a key is dropped.
    useShop(
        "<s><g k=\"3\"><item_3_9 a=\"1\" b=\"0\" c=\"2\" d=\"0\" e=\"5\"/><item_2 a=\"2\" b=\"0\" c=\"2\" d=\"0\"/>"
        "<item a=\"3\" b=\"0\" c=\"2\" d=\"0\" e=\"5\" f=\"6\"/></g>"
        "<g k=\"3\"><life a=\"4\" b=\"0\" c=\"0\" d=\"0\" e=\"1\"/></g></s>");
    ASSERT_NE(shop()->getShopGoodsByLvId(3, 1), nullptr);
    EXPECT_EQ(shop()->getShopGoodsByLvId(3, 1)->m_nToolId, 3);
    EXPECT_EQ(shop()->getShopGoodsByLvId(3, 2), nullptr);
    ASSERT_NE(shop()->getShopGoodsByLvId(3, 3), nullptr);
    // A name without a number gives tool 0, and the sixth attribute does not get the item refused.
    EXPECT_EQ(shop()->getShopGoodsByLvId(3, 3)->m_nToolId, 0);
    EXPECT_EQ(shop()->getShopGoodsByLvId(3, 4), nullptr);
    // The one line belongs to the item with too few attributes, so the dropped second group is
    // silent.
    EXPECT_EQ(log().lineCount(), 1) << log().text();
    EXPECT_TRUE(log().contains("item_2")) << log().text();
}

TEST_F(ShopComponentTest, AFileThatDoesNotParseGivesAnEmptyShop) {
    for (const char* text : {"<shop><g key=\"1\">", "", "no markup"}) {
        log().clear();
        useShop(text);
        EXPECT_EQ(shop()->getShopGoodsByLvId(1, 1), nullptr) << text;
        EXPECT_TRUE(log().contains("errorid: ")) << text << log().text();
        // Without open levels nothing would be drawn from a good table either; with them, the
        // empty list can come only from the table.
        openLevels(5);
        shop()->initShopGoods();
        EXPECT_TRUE(todayIds().empty()) << text;
        EXPECT_EQ(stored(), "") << text;
    }
}

// The group with the highest key not above the level is chosen: 19 still gets group 1, 20 gets
// group 20, and 75 gets group 50.
TEST_F(ShopComponentTest, TheLevelChoosesTheGroup) {
    const struct {
        const char* xml;
        int level, group;
    } cases[] = {
        {kShop, 1, 1},
        {kShop, 19, 1},
        {kShop, 20, 20},
        {kShop, 49, 20},
        {kShop, 75, 50},
        // A level below the first key takes the last group.
        {"<s><g k=\"5\"><life a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"1\"/></g>"
         "<g k=\"9\"><life a=\"2\" b=\"0\" c=\"0\" d=\"0\" e=\"1\"/></g></s>",
         3, 9},
    };
    for (const auto& c : cases) {
        useShop(c.xml);
        openLevels(c.level);
        shop()->initShopGoods();
        // The loop below would pass on an empty list without checking anything.
        ASSERT_FALSE(shop()->getTodayGoods().empty()) << c.level;
        for (const ShopGoodsConfig* item : shop()->getTodayGoods()) {
            EXPECT_EQ(item->m_nLevelGroup, c.group) << c.level;
        }
    }
}

TEST_F(ShopComponentTest, ADrawTakesThreeOfTheShuffledGroupAndStoresThem) {
    openLevels(5);
    shop()->initShopGoods();
    EXPECT_EQ(todaySet(), (std::set<int>{1, 2})) << "a group of two";
    // The stored form is time, group key, then the ids in drawn order, joined by underscores.
    EXPECT_EQ(stored(), at(now()) + "_1_" + std::to_string(todayIds()[0]) + "_" + std::to_string(todayIds()[1]));

    // Position p swaps with p + r(k), k the positions from p to the end, r
    // the game state's stream: the draw of a seed, worked out by hand.
    for (int seed : {3, 11, 12345}) {
        // Loading again puts the group back in file order, the order that expected starts from.
        useShop(kShop);
        std::vector<int> expected{1, 4, 7, 8, 9};  // file order
        Vesk_RandomStream::gameState().seed(seed);
        // Five goods take four draws, over 5, 4, 3 and 2 positions. At p = 1, for example,
        // nextInt(0, 3) picks one of positions 1 to 4. The last position has nothing left to swap
        // with.
        for (size_t p = 0; p + 1 < expected.size(); ++p) {
            const int k = static_cast<int>(expected.size() - p);
            std::swap(expected[p], expected[p + static_cast<size_t>(Vesk_RandomStream::gameState().nextInt(0, k - 1))]);
        }
        expected.resize(3);
        // Seeded a second time so that the shop sees the numbers just used for expected. Anything
        // drawn from this stream before initShopGoods would shift the result.
        Vesk_RandomStream::gameState().seed(seed);
        openLevels(25);
        shop()->initShopGoods();
        EXPECT_EQ(todayIds(), expected) << seed;
        EXPECT_EQ(todaySet().size(), 3u) << "three different goods";
        EXPECT_EQ(stored(), at(now()) + "_20_" + std::to_string(expected[0]) + "_" + std::to_string(expected[1]) + "_" +
                                std::to_string(expected[2]));
    }
}

// A text from the same day is kept even when it yields no goods, so a sold-out shop stays empty
// until the next day. Restored ids follow the text's order, and unknown ones are passed over: 99,
// 7, 4 gives 7, 4.
TEST_F(ShopComponentTest, TodaysGoodsAreRestoredTheSameDayAndDrawnAnewOnAnother) {
    const struct {
        const char* what;
        std::string text;
        std::vector<int> ids;
        bool drawn;
    } cases[] = {
        {"earlier today", at(now() - 3600) + "_20_4_7", {4, 7}, false},
        {"ids no longer in the table", at(now() - 3600) + "_20_99_7_4", {7, 4}, false},
        {"a group no longer in the table", at(now() - 3600) + "_30_4_7", {}, false},
        {"all bought earlier today", at(now() - 3600), {}, false},
        {"yesterday", at(now() - 86400) + "_20_4_7", {}, true},
        {"a time that is no number", "later_20_4_7", {}, true},
    };
    // Level 5 draws from group 1, whose ids 1 and 2 cannot be mistaken for the stored 4 and 7. It
    // also shows that restoring follows the group in the text, not the level.
    openLevels(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.text);
        shop()->loadShopGoods();
        if (c.drawn) {
            EXPECT_EQ(todaySet(), (std::set<int>{1, 2}));
            EXPECT_EQ(stored().substr(0, stored().find('_')), at(now()));
        } else {
            EXPECT_EQ(todayIds(), c.ids);
            EXPECT_EQ(stored(), c.text) << "not stored again";
        }
    }
    // No stored text: a draw.
    eng::UserDefault::getInstance()->deleteValueForKey("shopGoods");
    shop()->loadShopGoods();
    EXPECT_EQ(todayIds().size(), 2u);
}

TEST_F(ShopComponentTest, ANewPlayerWithoutLevelsGetsNothing) {
    levels()->setCheckpointList({});
    shop()->loadShopGoods();
    EXPECT_TRUE(todayIds().empty());
    // As no time is written, a later load still finds no text and can draw once levels exist.
    EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey("shopGoods"));
}

TEST_F(ShopComponentTest, BuyingRemovesTheItemStoresTheRestAndTellsTheNextTick) {
    restore("_20_1_4_8");
    const int prestige = res()->getPrestige();
    const int units = stock(2);
    eng::Clock::advance(5.0);
    bus().clear();
    EXPECT_EQ(state()->buyShopGoods(4), 1);
    EXPECT_EQ(res()->getPrestige(), prestige - 20);
    EXPECT_EQ(stock(2), units + 1);
    EXPECT_EQ(todayIds(), (std::vector<int>{1, 8}));
    // The remaining goods are stored with the time of the purchase, not the time they were
    // restored with.
    EXPECT_EQ(stored(), at(now()) + "_20_1_8");
    // The message carries the group key and the item's id, not the tool's id, which is 2 here.
    EXPECT_EQ(bus().postsOf("notify_get_update_shopgoods"),
              (std::vector<Post>{{"notify_get_update_shopgoods", "20_4", false}}));
    EXPECT_EQ(state()->buyShopGoods(4), 0) << "bought already";

    // The last ones: the time alone is stored.
    EXPECT_EQ(shop()->buyShopGoods(1), 1);
    EXPECT_EQ(shop()->buyShopGoods(8), 1);
    EXPECT_EQ(stock(3), 4);
    EXPECT_EQ(stored(), at(now()));
}

// Full lives are checked before the price, so 99 lives with no prestige gives -1, not 0. The
// prestige cases sit one below the price: 29 for 30 and 19 for 20. Item 9 is affordable and on
// sale, but its tool is unknown.
TEST_F(ShopComponentTest, RefusedPurchasesChangeNothing) {
    const struct {
        const char* what;
        int lives, prestige, id, result;
    } cases[] = {
        {"lives at 99", 99, 1000, 7, -1},           {"lives full, short of prestige too", 99, 0, 7, -1},
        {"lives, short of prestige", 96, 29, 7, 0}, {"a tool the table lacks", 5, 1000, 9, 0},
        {"a tool, short of prestige", 5, 19, 4, 0}, {"not among today's goods", 5, 1000, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restore("_20_4_7_9");
        // This text carries a time one minute old, so even storing the same ids again would show
        // as a change.
        const std::string before = stored();
        lives()->init(c.lives, 0);
        res()->init(0, 0, 0, 0, c.prestige);
        bus().clear();
        EXPECT_EQ(shop()->buyShopGoods(c.id), c.result);
        EXPECT_EQ(res()->getPrestige(), c.prestige);
        EXPECT_EQ(lives()->getLife(), c.lives);
        EXPECT_EQ(todayIds(), (std::vector<int>{4, 7, 9}));
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(bus().posts().empty());
    }
}

// Prestige equal to the price is enough: 30 pays for item 7 and leaves 0. The item's count is 0 in
// the table, yet lives go from 96 to 99, so the gain does not come from that count.
TEST_F(ShopComponentTest, LivesAreBoughtUpToNinetyNine) {
    restore("_20_7");
    lives()->init(96, 0);
    res()->init(0, 0, 0, 0, 30);
    EXPECT_EQ(shop()->buyShopGoods(7), 1);
    EXPECT_EQ(lives()->getLife(), 99);
    EXPECT_EQ(res()->getPrestige(), 0);
}

TEST_F(ShopComponentTest, ARefreshIsPaidOnlyOnceEverythingIsBought) {
    openLevels(5);
    restore("_1_2");
    res()->init(10, 0, 0, 0, 1000);
    // Item 2 is still on sale, so the refresh is refused and the gold stays at 10.
    EXPECT_FALSE(state()->refreshListData());
    EXPECT_EQ(res()->getMoney(), 10);
    EXPECT_EQ(shop()->buyShopGoods(2), 1);
    EXPECT_TRUE(state()->refreshListData());
    // A refresh costs 2 gold, and the new draw takes both goods of group 1.
    EXPECT_EQ(res()->getMoney(), 8);
    EXPECT_EQ(todayIds().size(), 2u);

    // An empty list meets the first condition, so the refusal below comes from having 1 gold where
    // 2 are needed.
    restore("");
    res()->init(1, 0, 0, 0, 1000);
    EXPECT_FALSE(shop()->refreshListData());
    EXPECT_EQ(res()->getMoney(), 1);
    EXPECT_TRUE(todayIds().empty());
}

}  // namespace
