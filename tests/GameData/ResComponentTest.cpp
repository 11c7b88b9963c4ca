// The currencies: the cap of a gain, a spending's notification and codes,
// a shortfall, the gold price of missing macarons, the stored first-purchase
// flag and the facade's rating reward.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerStateFixture.h"
#include "platform/UserDefault.h"

namespace {

using Post = RecordingBus::Post;

// Adds nothing to PlayerStateFixture and only gives these tests a suite name of their own. Each
// test sets its own balances with init(), whose first two arguments are gold and silver.
class ResComponentTest : public PlayerStateFixture {};

// A gain is taken whole or refused whole, never cut to fit: from 99999990, a gain of 8 ends at
// 99999998, while 9 would make 99999999 and leaves both the balance and the bus untouched.
TEST_F(ResComponentTest, AGainStopsBelowTheCap) {
    res()->init(99999990, 0, 0, 0, 0);
    EXPECT_TRUE(res()->AddMoney(8));
    EXPECT_EQ(res()->getMoney(), 99999998);
    EXPECT_EQ(bus().posts(), (std::vector<Post>{{"notify_money_change", "99999998", true}}));

    res()->init(99999990, 0, 0, 0, 0);
    bus().clear();
    EXPECT_FALSE(res()->AddMoney(9));
    EXPECT_EQ(res()->getMoney(), 99999990);
    EXPECT_TRUE(bus().posts().empty());
    // A huge amount does not wrap around: a negative count cast to
    // unsigned is refused, not taken as a loss.
    EXPECT_FALSE(res()->AddCoin(4294967295u));
    EXPECT_EQ(res()->getCoin(), 0);
    // As an unsigned int, -5 is 4294967291, so the gain is far past the cap and has to be refused
    // before any signed arithmetic turns it into a loss of 5.
    EXPECT_FALSE(res()->AddMoney(static_cast<unsigned int>(-5)));
    EXPECT_EQ(res()->getMoney(), 99999990);
}

TEST_F(ResComponentTest, SilverPacksAreBoughtWithGold) {
    // The rows pin both sides of each limit. Pack 2 costs 30 gold for 3150 silver, so 31 and 5
    // become 1 and 3155. Pack 5 gives 60000 silver: 99939998 ends at 99999998 and is sold, while
    // one silver more would end at 99999999 and is refused.
    const struct {
        int pack;
        int gold, silver;
        bool bought;
        int goldAfter, silverAfter;
    } cases[] = {
        {1, 10, 0, true, 0, 1000},
        {2, 31, 5, true, 1, 3155},
        {3, 100, 0, true, 0, 11000},
        {4, 300, 0, true, 0, 34500},
        {5, 500, 99939998, true, 0, 99999998},
        {3, 99, 0, false, 99, 0},                  // short of gold
        {5, 500, 99939999, false, 500, 99939999},  // the silver would reach the cap: no gold paid
        {0, 1000, 0, false, 1000, 0},
        {6, 1000, 0, false, 1000, 0},
        {-1, 1000, 0, false, 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        res()->init(c.gold, c.silver, 0, 0, 0);
        bus().clear();
        EXPECT_EQ(state()->buySilver(c.pack), c.bought);
        EXPECT_EQ(res()->getMoney(), c.goldAfter);
        EXPECT_EQ(res()->getCoin(), c.silverAfter);
        // Equal balances alone would not show gold that was taken and then given back; the empty
        // bus proves that a refused purchase never touched it.
        if (!c.bought) {
            EXPECT_TRUE(bus().posts().empty());
        }
    }
    // The gold change and its codes come before the silver change.
    res()->init(100, 0, 0, 0, 0);
    bus().clear();
    ASSERT_TRUE(res()->buySilver(3));
    EXPECT_EQ(changesAndCodes(), (std::vector<Post>{{"notify_money_change", "0", true},
                                                    {"notify_task_judge", "4_2_100", true},
                                                    {"notify_achieve_target", "28_100", true},
                                                    {"notify_coin_change", "11000", true}}));
}

// Gold and silver each post the new balance first, then a task code and an achievement code that
// carry the amount spent. With 30 gold spent these are "4_2_30" and "28_30"; silver has "4_1_30"
// and "27_30". The macarons and prestige post their balance alone.
TEST_F(ResComponentTest, SpendingPostsTheBalanceThenItsCodes) {
    struct Case {
        const char* what;
        std::function<bool()> spend;
        std::vector<Post> posts;
        bool writtenAtOnce;  // gold, bought with money
    };
    const Case cases[] = {
        {"gold",
         [] { return res()->ReduceMoney(30); },
         {{"notify_money_change", "0", true},
          {"notify_task_judge", "4_2_30", true},
          {"notify_achieve_target", "28_30", true}},
         true},
        {"silver",
         [] { return res()->ReduceCoin(30); },
         {{"notify_coin_change", "0", true},
          {"notify_task_judge", "4_1_30", true},
          {"notify_achieve_target", "27_30", true}},
         false},
        {"nothing is spent and still counts",
         [] { return res()->ReduceMoney(0); },
         {{"notify_money_change", "30", true},
          {"notify_task_judge", "4_2_0", true},
          {"notify_achieve_target", "28_0", true}},
         true},
        {"macaron 1 has no codes",
         [] { return res()->ReduceMacaron1(30); },
         {{"notify_macaron1_change", "0", true}},
         false},
        {"macaron 2", [] { return res()->ReduceMacaron2(30); }, {{"notify_macaron2_change", "0", true}}, false},
        {"prestige", [] { return res()->ReducePrestige(30); }, {{"notify_prestige_change", "0", true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        res()->init(30, 30, 30, 30, 30);
        // Writes out what init() may have left pending, so that hasUnsavedUserData() at the end of
        // the round speaks of this spending alone.
        state()->flushUserData();
        bus().clear();
        EXPECT_TRUE(c.spend());
        std::vector<Post> posts;
        for (const Post& post : bus().posts()) {
            if (post.name != "notify_achieve_update") {  // the achievement component's answer
                posts.push_back(post);
            }
        }
        // The comparison covers order, payload and the immediate flag, so a code posted before the
        // new balance fails here.
        EXPECT_EQ(posts, c.posts);
        // Saved: gold at once, the others with the frame's write.
        EXPECT_EQ(state()->hasUnsavedUserData(), !c.writtenAtOnce);
    }
}

TEST_F(ResComponentTest, AShortfallChangesNothing) {
    res()->init(4, 4, 4, 4, 4);
    state()->flushUserData();
    EXPECT_FALSE(res()->ReduceMacaron1(5));
    EXPECT_FALSE(res()->ReduceMoney(5));
    // Read as a signed int this amount is -1, which a balance of 4 would cover, and the "spending"
    // would then raise the balance to 5.
    EXPECT_FALSE(res()->ReduceCoin(4294967295u));
    EXPECT_EQ(res()->getMacaron1(), 4);
    EXPECT_EQ(res()->getMoney(), 4);
    EXPECT_TRUE(bus().posts().empty());
    EXPECT_FALSE(state()->hasUnsavedUserData());
}

// The rate depends on the count and applies to the whole of it, so one macaron more can cost less:
// 500 of the first kind fit 0.09 each and cost 45, while 501 fit 0.08, giving 40.08, and cost 40.
// Fractions are dropped, which makes 3 of them free. The two kinds are priced apart and added: 45
// + 225 = 270 for 500 and 250.
TEST_F(ResComponentTest, GoldPriceOfMissingMacarons) {
    const struct {
        int m1, m2, gold;
    } cases[] = {{0, 0, 0},      {100, 0, 9},    {101, 0, 9},     {500, 0, 45},    {501, 0, 40}, {1000, 0, 80},
                 {2000, 0, 140}, {2001, 0, 200}, {0, 1, 0},       {0, 50, 47},     {0, 51, 45},  {0, 250, 225},
                 {0, 251, 200},  {0, 1000, 700}, {0, 1001, 1001}, {500, 250, 270}, {3, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ResComponent::ChangeMacaronToMoney(c.m1, c.m2), c.gold) << c.m1 << ", " << c.m2;
    }
}

TEST_F(ResComponentTest, TheFirstPurchaseFlagIsTheStoredSetting) {
    // A first start has none.
    res()->loadFirstCharge();
    EXPECT_FALSE(state()->isFirstCharge());
    // A purchase credited in an earlier run stored it.
    eng::UserDefault::getInstance()->setBoolForKey("isFirstCharge", true);
    res()->loadFirstCharge();
    EXPECT_TRUE(state()->isFirstCharge());
    eng::UserDefault::getInstance()->setBoolForKey("isFirstCharge", false);
    // Loading replaces the flag in memory in both directions: the stored false has to clear the
    // true that the load before it set.
    res()->loadFirstCharge();
    EXPECT_FALSE(state()->isFirstCharge());
}

TEST_F(ResComponentTest, TheRatingRewardPaysFiveGoldOncePerRun) {
    // The reward is refused once it has been paid in a run, so the test first puts the run flags
    // back; otherwise the outcome of the first claim would depend on what ran before.
    state()->resetRunFlags();
    res()->init(10, 0, 0, 0, 0);
    state()->flushUserData();
    EXPECT_TRUE(state()->getCommentReward());
    EXPECT_EQ(state()->getMoney(), 15);
    EXPECT_EQ(bus().postsOf("notify_money_change"), (std::vector<Post>{{"notify_money_change", "15", true}}));

    bus().clear();
    EXPECT_FALSE(state()->getCommentReward());
    EXPECT_EQ(state()->getMoney(), 15);
    EXPECT_TRUE(bus().posts().empty());

    // The flag is not saved: the next run of the program pays again.
    state()->resetRunFlags();
    EXPECT_TRUE(state()->getCommentReward());
    EXPECT_EQ(state()->getMoney(), 20);
}

}  // namespace
