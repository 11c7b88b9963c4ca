// Gift packs and mall items: their tables read by position, buying them
// (payment, grants by award kind, event codes, refusals) and the offer of a
// pack after a level.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameData/GameData_Codes.h"
#include "GameData/GiftComponet.h"
#include "GameData/MallComponet.h"
#include "GameData/Tool.h"
#include "PlayerStateFixture.h"
#include "Rand48State.h"
#include "Vesk/Vesk_Rand48Stream.h"

namespace {

using Texts = std::vector<std::string>;
using Ints = std::vector<int>;

// Writes small gift and mall tables into the scratch configuration folder, has the components read
// them, and checks what buying does to balances, lives, tools and pets. Purchases go through the
// GameData facade, and the recorded bus shows the order in which payment and grants were
// announced. Gift packs are paid in gold only; in the mall a positive price takes gold, and a zero
// or negative one takes silver. The offer tests instead fix the state of the shared random
// generator, so each chance is decided by a known draw.
class GiftMallTest : public PlayerStateFixture {
protected:
    void useGifts(const std::string& rows) {
        writeConfig("giftreward.txt", "id,name,kinds,counts,old,price\n" + rows);
        // The component keeps its table until told to reload, so the file has to be written first.
        gifts()->reloadConfig();
    }
    void useMall(const std::string& rows) {
        writeConfig("shop.txt", "id,kind,count,price\n" + rows);
        mall()->reloadConfig();
    }
    // The posts of the currencies', lives' and stocks' changes and of the
    // codes, as "name payload" with "!" for those delivered at once.
    Texts changes() const {
        Texts out;
        for (const RecordingBus::Post& post : changesAndCodes()) {
            out.push_back(post.name + " " + post.payload + (post.immediate ? "!" : ""));
        }
        return out;
    }
    int toolCount(int id) {
        const Tool* tool = tools()->getToolFromUserData(id);
        // A tool the player has no entry for counts as 0, the same as an empty stock.
        return tool != nullptr ? tool->m_nCount : 0;
    }
    // The generator's next draw gives `value` in getRandomInt(0, 100).
    static void nextPercentDraw(int value) {
        // Aims at the middle of slice `value` of the 101 equal slices of 0..2^31, clear of
        // rounding at the edges. For 59 the draw is 119/202 of 2^31, and times 101 that is 59.5,
        // which truncates to 59. The product stays far below 2^64.
        Vesk_Rand48Stream::gameState().setState(stateBefore((2ULL * value + 1) * (1ULL << 31) / 202));
    }

    static GiftComponet* gifts() { return GiftComponet::getInstance(); }
    static MallComponet* mall() { return MallComponet::getInstance(); }
};

TEST_F(GiftMallTest, GiftRowsAreReadByPosition) {
    // The rows cover a repeated id, where the first row wins, a row with only an id, uneven lists
    // and odd numbers. A list entry must be a number as a whole, so "x" and "3a" give 0, while a
    // price cell takes its leading digits, "12abc" giving 12. Cells past the sixth are ignored.
    useGifts(
        "7,Starter,1|8|4,100|5|2,60,30\n"
        "3,Short,1|2|8,10|20,5,4\n"
        "7,Second,2,1,1,1\n"
        "9\n"
        "5,Odd,1|x|3,+4|-2|3a,12abc,-8,ignored,cells\n");
    const struct {
        int id;
        const char* name;
        Ints kinds;
        Ints counts;
        int oldPrice;
        int price;
    } cases[] = {
        {7, "Starter", {1, 8, 4}, {100, 5, 2}, 60, 30},
        {3, "Short", {1, 2}, {10, 20}, 5, 4},
        {9, "", {}, {}, 0, 0},
        {5, "Odd", {1, 0, 3}, {4, -2, 0}, 12, -8},
    };
    for (const auto& c : cases) {
        const GiftConfigData* pack = state()->getGiftConfigData(c.id);
        ASSERT_NE(pack, nullptr) << c.id;
        EXPECT_EQ(pack->m_sName, c.name);
        EXPECT_EQ(pack->m_vAwardTypes, c.kinds) << c.id;
        EXPECT_EQ(pack->m_vAwardCounts, c.counts) << c.id;
        EXPECT_EQ(pack->m_nOldPrice, c.oldPrice) << c.id;
        EXPECT_EQ(pack->m_nPrice, c.price) << c.id;
    }
    EXPECT_EQ(state()->getGiftConfigData(1), nullptr);
    EXPECT_TRUE(log().contains("gift pack 3 lists 3 award kinds and 2 counts: only the whole pairs are granted"));

    std::vector<GiftData*> onSale;
    state()->getGiftDataList(onSale);
    // The lists come out by ascending id, not in file order, and the repeated 7 appears once.
    EXPECT_EQ(idsOf(onSale), (Ints{3, 5, 7, 9}));
    // Starts with a null entry to show that the call replaces what the list held.
    std::vector<GiftConfigData*> configs{nullptr};
    gifts()->getGiftConfigDataList(configs);
    EXPECT_EQ(idsOf(configs), (Ints{3, 5, 7, 9}));
}

TEST_F(GiftMallTest, MallRowsAreReadByPosition) {
    // A negative price is kept as read, since its sign selects silver; the missing cells of "2,8"
    // become 0.
    useMall("3,4,3,-300\n1,1,5,2\n3,2,1,1\n2,8\n");
    const struct {
        int id;
        int kind;
        int count;
        int price;
    } cases[] = {{3, 4, 3, -300}, {1, 1, 5, 2}, {2, 8, 0, 0}};
    for (const auto& c : cases) {
        const MallConfigData* item = state()->getMallConfigDataByID(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->m_nAwardType, c.kind);
        EXPECT_EQ(item->m_nCount, c.count);
        EXPECT_EQ(item->m_nPrice, c.price);
    }
    std::vector<MallData*> onSale;
    state()->getMallDataList(onSale);
    EXPECT_EQ(idsOf(onSale), (Ints{1, 2, 3}));
    std::vector<MallConfigData*> configs;
    mall()->getConfigDataList(configs);
    EXPECT_EQ(idsOf(configs), (Ints{1, 2, 3}));
}

TEST_F(GiftMallTest, MissingTablesSellNothing) {
    // No table was written in this test, so reloading drops whatever rows the shared components
    // still hold from an earlier one.
    gifts()->reloadConfig();
    mall()->reloadConfig();
    std::vector<GiftData*> packs;
    std::vector<MallData*> items;
    state()->getGiftDataList(packs);
    state()->getMallDataList(items);
    EXPECT_TRUE(packs.empty());
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(state()->buyGift(1));
    EXPECT_FALSE(state()->buyCommodity(1));
    EXPECT_EQ(state()->getMoney(), 10);
}

TEST_F(GiftMallTest, AGiftPackIsPaidThenGrantedInTableOrder) {
    useGifts("7,Starter,1|8|4,100|5|2,60,30\n");
    // The gold is exactly the price: 30 - 30 = 0, then the grants add 100 gold, 5 lives to the 5
    // at hand, and 2 of tool 1.
    res()->init(30, 500, 0, 0, 1000);
    ASSERT_TRUE(state()->buyGift(7));
    EXPECT_EQ(state()->getMoney(), 100);
    EXPECT_EQ(state()->getCurrentLife(), 10);
    EXPECT_EQ(toolCount(1), 2);
    // The payment and its two codes come before any grant, and the grants follow the order 1, 8, 4
    // of the row. Only the task code for the lives is not delivered at once.
    EXPECT_EQ(changes(), (Texts{"notify_money_change 0!", "notify_task_judge 4_2_30!", "notify_achieve_target 28_30!",
                                "notify_money_change 100!", "notify_life_change 10!", "notify_task_judge 5_0_5",
                                "notify_achieve_target 22_5!", "notify_chessboard_prop_status_change 1_2!"}));
}

TEST_F(GiftMallTest, AGiftPackTheGoldCannotPayOrTheTableLacksChangesNothing) {
    useGifts("7,Starter,1|8|4,100|5|2,60,30\n8,Negative,1,5,0,-1\n");
    EXPECT_FALSE(state()->buyGift(7));  // 10 gold
    // Unlike in the mall, a negative price does not mean silver for a pack; it is refused.
    EXPECT_FALSE(state()->buyGift(8));
    EXPECT_FALSE(state()->buyGift(1));
    EXPECT_EQ(state()->getMoney(), 10);
    EXPECT_EQ(state()->getCurrentLife(), 5);
    EXPECT_TRUE(bus().posts().empty());
}

// A reward its component refuses is skipped; the price stays paid and the
// other rewards are granted.
TEST_F(GiftMallTest, ARefusedGiftRewardKeepsThePriceAndTheOtherRewards) {
    useGifts("4,Pets,11|2|13|12,1|50|1|1,0,5\n");
    ASSERT_TRUE(state()->addNewPet(4));
    // Silver is 10 short of the cap, so the reward of 50 is refused whole and not cut down to 10.
    // Pet 4, added above, makes the reward of kind 11 a duplicate.
    res()->init(10, ResComponent::kBalanceCap - 10, 0, 0, 0);
    ASSERT_TRUE(state()->buyGift(4));
    EXPECT_EQ(state()->getMoney(), 5);
    EXPECT_EQ(state()->getCoin(), ResComponent::kBalanceCap - 10);
    EXPECT_NE(state()->getPetData(6), nullptr);
    EXPECT_TRUE(log().contains("gift pack 4: reward 11 x 1 not granted"));
    EXPECT_TRUE(log().contains("gift pack 4: reward 2 x 50 not granted"));
    EXPECT_TRUE(log().contains("gift pack 4: reward 13 x 1 not granted"));
}

TEST_F(GiftMallTest, MallItemsArePaidInGoldOrSilverAndGranted) {
    useMall("3,4,3,-300\n5,2,100,0\n8,8,4,-10\n9,8,4,10\n10,11,1,2\n");
    // The balances carry over from case to case, so the order matters: silver goes 500, 200, 300,
    // 290 and gold 20, 10, 8.
    res()->init(20, 500, 0, 0, 0);
    const struct {
        int id;
        Texts posts;
    } cases[] = {
        {3,
         {"notify_coin_change 200!", "notify_task_judge 4_1_300!", "notify_achieve_target 27_300!",
          "notify_chessboard_prop_status_change 1_3!"}},
        {5,
         {"notify_coin_change 200!", "notify_task_judge 4_1_0!", "notify_achieve_target 27_0!",
          "notify_coin_change 300!"}},
        {8,
         {"notify_coin_change 290!", "notify_task_judge 4_1_10!", "notify_achieve_target 27_10!",
          "notify_life_change 9!"}},
        {9,
         {"notify_money_change 10!", "notify_task_judge 4_2_10!", "notify_achieve_target 28_10!",
          "notify_life_change 13!", "notify_task_judge 5_0_4", "notify_achieve_target 22_4!"}},
        {10, {"notify_money_change 8!", "notify_task_judge 4_2_2!", "notify_achieve_target 28_2!"}},
    };
    for (const auto& c : cases) {
        // Leaves only the posts of this one purchase to compare.
        bus().clear();
        ASSERT_TRUE(state()->buyCommodity(c.id)) << c.id;
        EXPECT_EQ(changes(), c.posts) << c.id;
    }
    EXPECT_EQ(toolCount(1), 3);
    EXPECT_EQ(state()->getCurrentLife(), 13);
    EXPECT_NE(state()->getPetData(4), nullptr);
}

// Nothing is paid for an item that cannot be granted now or that the
// balance cannot pay.
TEST_F(GiftMallTest, MallItemsThatCannotBeGrantedOrPaidAreRefusedBeforePayment) {
    // Each row breaks one condition. Items 7 and 8 cost one more than the 10 gold and 500 silver
    // at hand. The price of item 9 is the lowest 32-bit integer, whose positive value does not fit
    // the type, so it cannot simply be negated.
    useMall("1,0,1,1\n2,13,1,1\n3,9,1,1\n4,1,5,1\n5,8,1,1\n6,4,-3,1\n7,4,1,11\n8,4,1,-501\n9,4,1,-2147483648\n");
    res()->init(10, 500, 0, 0, 0);
    const struct {
        int id;
        const char* why;
    } cases[] = {
        {1, "kind 0"},          {2, "kind 13"},          {3, "pet 1 owned"},
        {5, "99 lives"},        {6, "a negative count"}, {7, "short of gold"},
        {8, "short of silver"}, {9, "2^31 silver"},      {4, "gold at the cap"},
    };
    lives()->init(LifeComponent::kMaxLives, 0);
    for (const auto& c : cases) {
        // Runs last because it raises the gold to 4 below the cap, where 5 more would pass it;
        // with that much gold, item 7 would no longer be short.
        if (c.id == 4) {
            res()->init(ResComponent::kBalanceCap - 4, 500, 0, 0, 0);
        }
        const int gold = state()->getMoney();
        bus().clear();
        EXPECT_FALSE(state()->buyCommodity(c.id)) << c.why;
        EXPECT_EQ(state()->getMoney(), gold) << c.why;
        EXPECT_EQ(state()->getCoin(), 500) << c.why;
        EXPECT_TRUE(bus().posts().empty()) << c.why;
    }
    EXPECT_FALSE(state()->buyCommodity(42));
}

TEST_F(GiftMallTest, APackIsOfferedAfterALevelByChance) {
    useGifts("1,a,1,1,0,1\n2,b,1,1,0,1\n3,c,1,1,0,1\n");
    // Kind 1 offers a pack on draws 0..29 and kind 0 on 0..59; the pairs 29/30 and 59/60 test both
    // edges. Levels 5 to 29 get pack 1, levels from 30 on pack 2 or 3, and 0 means no offer.
    const struct {
        int level;
        int kind;
        int draw;
        int pack;  // -1: pack 2 or 3
    } cases[] = {
        {4, 1, 0, 0},  {4, 0, 0, 0},    {5, 1, 29, 1},  {5, 1, 30, 0},   {12, 0, 59, 1},  {12, 0, 60, 0},
        {29, 1, 0, 1}, {30, 1, 29, -1}, {30, 1, 30, 0}, {99, 0, 59, -1}, {99, 0, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.kind) + " " + std::to_string(c.draw));
        nextPercentDraw(c.draw);
        // Kept so that the same draws can be repeated below, and to show whether the call drew at
        // all.
        const uint64_t before = Vesk_Rand48Stream::gameState().state();
        const int offered = gifts()->popupGiftPackage(c.level, c.kind);
        if (c.pack >= 0) {
            EXPECT_EQ(offered, c.pack);
        } else {
            // The second draw picks 2 or 3: the same draws made directly.
            Vesk_Rand48Stream::gameState().setState(before);
            ASSERT_EQ(DataComponent::getRandomInt(0, 100), c.draw);
            EXPECT_EQ(offered, DataComponent::getRandomInt(2, 3));
        }
        if (c.level < 5) {
            EXPECT_EQ(Vesk_Rand48Stream::gameState().state(), before) << "no draw below level 5";
        }
    }
    // Both later packs are offered.
    std::set<int> later;
    // With a fixed seed, 200 offers give the same set on each run; 0 is in it because some draws
    // miss the chance.
    Vesk_Rand48Stream::gameState().seed(7);
    for (int i = 0; i < 200; ++i) {
        later.insert(gifts()->popupGiftPackage(40, 0));
    }
    EXPECT_EQ(later, (std::set<int>{0, 2, 3}));
}

TEST_F(GiftMallTest, AnOfferNamesOnlyAPackTheTableHas) {
    useGifts("2,b,1,1,0,1\n");
    // Draw 0 passes the chance and level 12 calls for pack 1, which this table lacks; the result
    // is no offer, not the pack 2 it does have.
    nextPercentDraw(0);
    EXPECT_EQ(gifts()->popupGiftPackage(12, 1), 0);
}

}  // namespace
