// Lives: the catch-up at load, the refill tick, using, buying and granting
// lives, the time until they are full.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "PlayerStateFixture.h"

namespace {

// Puts the lives, the next refill time and the gold into a known state through init, runs an
// action and compares what it leaves. A refill time is absolute, with 0 for none pending, and the
// table expects the refill tick to run exactly while one is pending. The tests after it move the
// clock, work out the time until the lives are full, and check the codes and costs of purchases.
class LifeComponentTest : public PlayerStateFixture {
protected:
    static bool tickRunning() {
        return scheduler()->isScheduled(ENG_SCHEDULE_SELECTOR(LifeComponent::scheduleUpdate), lives());
    }
    // A purchase, answering what the callback heard (-1: not called).
    static int buy(int kind) {
        // The -1 stands until the callback writes 0 or 1. The callback refers to this local, so
        // the answer has to come before buy returns.
        int heard = -1;
        state()->buyLifeUseMoney(kind, [&heard](bool bought) { heard = bought ? 1 : 0; });
        EXPECT_NE(heard, -1) << "the callback is always called";
        return heard;
    }
};

// Next-life times are offsets from now; kNone is no refill pending.
constexpr int kNone = INT_MIN;

TEST_F(LifeComponentTest, LivesCases) {
    struct Case {
        const char* what;
        int lives;
        // Late times are negative, so -1 cannot mark a missing refill; INT_MIN is an offset no
        // case uses.
        int next;
        int gold;
        std::function<bool()> action;
        bool result;
        int livesAfter;
        int nextAfter;
        int goldAfter;
        bool tick;
        std::vector<std::string> lifeChanges;  // payloads of "notify_life_change"
        bool saved;
    };
    // Loading hands out the refills already due and counts on from the last due time. With 2 lives
    // and 1000 s late, refills were due 1000 and 100 s ago, which gives 4 lives and 800 s to go.
    // At 5 lives the time is dropped, and one more than 900 s ahead is cut to 900. Loading posts
    // no change and marks no save.
    auto load = [](int n, int next) {
        return [n, next] { return lives()->init(n, next == kNone ? 0 : now() + next); };
    };
    auto gain = [](unsigned int n, int kind) { return [n, kind] { return lives()->AddLife(n, kind); }; };
    auto use = [] { return state()->useLife(); };
    // Kind 1 takes 3 gold for one life and fails with 2 gold or at 99 lives. Kind 2 takes 9 for
    // five, and still 9 at 97 lives, where only two fit.
    auto buyOne = [] { return buy(1) == 1; };
    auto buyFive = [] { return buy(2) == 1; };
    auto grant200 = [] {
        lives()->addManyLife(200);
        return true;
    };
    auto saleShop = [] {
        lives()->recoverLife();
        return true;
    };
    // Refills stop at 5 lives, granted lives at 99. A gain that adds nothing returns false, and a
    // refill at 7 lives leaves the 7.
    const int refill = LifeComponent::kRefill;
    const int granted = LifeComponent::kGranted;
    // clang-format off
    const Case cases[] = {
        {"loaded 1000 s late with 2 lives",     0, kNone, 0, load(2, -1000),     true,  4, 800,   0, true,  {},     false},
        {"loaded 2000 s late with 2 lives",     0, kNone, 0, load(2, -2000),     true,  5, kNone, 0, false, {},     false},
        {"loaded 5 hours late with 4 lives",    0, kNone, 0, load(4, -5 * 3600), true,  5, kNone, 0, false, {},     false},
        {"loaded 3000 s early with 1 life",     0, kNone, 0, load(1, 3000),      true,  1, 900,   0, true,  {},     false},
        {"loaded 500 s early with 3 lives",     0, kNone, 0, load(3, 500),       true,  3, 500,   0, true,  {},     false},
        {"loaded full",                         0, kNone, 0, load(5, kNone),     true,  5, kNone, 0, false, {},     false},
        {"a life used at 5",                    5, kNone, 0, use,                true,  4, 900,   0, true,  {"4"},  true},
        {"a life used keeps a pending time",    3, 120,   0, use,                true,  2, 120,   0, true,  {"2"},  true},
        {"a life used at 0",                    0, kNone, 0, use,                false, 0, kNone, 0, false, {},     false},
        {"one life bought with 2 gold",         3, 300,   2, buyOne,             false, 3, 300,   2, true,  {},     false},
        {"one life bought with 3 gold",         3, 300,   3, buyOne,             true,  4, 300,   0, true,  {"4"},  true},
        {"one life bought at 99 lives",        99, kNone, 10, buyOne,            false, 99, kNone, 10, false, {},   false},
        {"five lives bought at 3",              3, 300,  10, buyFive,            true,  8, kNone, 1, false, {"8"},  true},
        {"five lives bought at 97 stop at 99", 97, kNone, 9, buyFive,            true, 99, kNone, 0, false, {"99"}, true},
        {"200 lives granted at 3",              3, 300,   0, grant200,           true, 99, kNone, 0, false, {"99"}, true},
        {"a grant at 99",                      99, kNone, 0, gain(1, granted),   false, 99, kNone, 0, false, {},    false},
        {"a refill at 5",                       5, kNone, 0, gain(1, refill),    false, 5, kNone, 0, false, {},     false},
        {"a refill above 5 keeps the lives",    7, kNone, 0, gain(1, refill),    false, 7, kNone, 0, false, {},     false},
        {"a refill stops at 5",                 3, 300,   0, gain(5, refill),    true,  5, kNone, 0, false, {"5"},  true},
        {"a gain of another kind",              3, 300,   0, gain(1, 3),         false, 3, 300,   0, true,  {},     false},
        {"the sale shop's five lives",          1, 300,   0, saleShop,           true,  6, kNone, 0, false, {"6"},  true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lives()->init(c.lives, c.next == kNone ? 0 : now() + c.next);
        res()->init(c.gold, 0, 0, 0, 0);
        // Flushing clears the mark left by the set-up, and the bytes are read after it, so the
        // last check sees only what the action saved.
        state()->flushUserData();
        const std::vector<unsigned char> before = savedBytes();
        bus().clear();
        EXPECT_EQ(c.action(), c.result);
        EXPECT_EQ(state()->getCurrentLife(), c.livesAfter);
        EXPECT_EQ(state()->getLifeRecoveryTime(), c.nextAfter == kNone ? 0 : now() + c.nextAfter);
        EXPECT_EQ(state()->getMoney(), c.goldAfter);
        EXPECT_EQ(tickRunning(), c.tick);
        std::vector<std::string> changes;
        for (const auto& post : bus().postsOf("notify_life_change")) {
            EXPECT_TRUE(post.immediate);
            changes.push_back(post.payload);
        }
        EXPECT_EQ(changes, c.lifeChanges);
        // Marked for the end of the frame, or (a purchase) written at once.
        EXPECT_EQ(state()->hasUnsavedUserData() || savedBytes() != before, c.saved);
    }
}

TEST_F(LifeComponentTest, TheTickHandsOutEachRefillWhenItIsDueAndStopsAt5) {
    lives()->init(3, now() + 900);
    advance(900);
    EXPECT_EQ(state()->getCurrentLife(), 3) << "due, not yet past";
    advance(1);
    EXPECT_EQ(state()->getCurrentLife(), 4);
    // The next refill counts from the due time, not from the tick: due at 900 and handed out at
    // 901, it leaves 1800 - 901 = 899 s.
    EXPECT_EQ(state()->getLifeRecoveryTime(), now() + 899);
    advance(900);
    EXPECT_EQ(state()->getCurrentLife(), 5);
    EXPECT_EQ(state()->getLifeRecoveryTime(), 0);
    EXPECT_FALSE(tickRunning());
    std::vector<std::string> changes;
    for (const auto& post : bus().postsOf("notify_life_change")) {
        changes.push_back(post.payload);
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"4", "5"}));

    // The game came back after a long pause of the engine: the next tick
    // hands out every refill that came due meanwhile.
    lives()->init(1, now() + 900);
    // Only the clock moves here, by 2701 s, before a single tick. Refills were due at 900, 1800
    // and 2700, so 1 life becomes 4 and the next, at 3600, is 899 s away.
    eng::Clock::setNow(eng::Clock::now() + 3 * 900 + 1);
    scheduler()->update(1.0f);
    EXPECT_EQ(state()->getCurrentLife(), 4);
    EXPECT_EQ(state()->getLifeRecoveryTime(), now() + 899);
}

// The result is the wait for the next life plus 900 s for each further one missing: 2 lives with
// 100 s to go need 100 + 2 * 900 = 1900. The last case is 20 s late, so init has already given the
// fifth life.
TEST_F(LifeComponentTest, TimeUntilTheLivesAreFull) {
    const struct {
        int lives;
        int next;
        int seconds;
    } cases[] = {{2, 100, 1900}, {4, 31, 31}, {0, 900, 4500}, {5, kNone, 0}, {7, kNone, 0}, {4, -20, 0}};
    for (const auto& c : cases) {
        lives()->init(c.lives, c.next == kNone ? 0 : now() + c.next);
        EXPECT_EQ(state()->getFullLifeTime(), c.seconds) << c.lives << " lives, next in " << c.next;
    }
}

// Part of the event codes: buying five lives for gold counts the lives
// bought and the gold spent.
TEST_F(LifeComponentTest, BuyingFiveLivesPostsItsCodesInOrder) {
    lives()->init(3, now() + 300);
    res()->init(9, 0, 0, 0, 0);
    bus().clear();
    ASSERT_EQ(buy(2), 1);
    std::vector<RecordingBus::Post> codes;
    for (const auto& post : bus().posts()) {
        // Other notices, such as the life change, are left out. The posting order is kept, because
        // the codes for the gold have to come before those for the lives.
        if (post.name == "notify_task_judge" || post.name == "notify_achieve_target") {
            codes.push_back(post);
        }
    }
    const std::vector<RecordingBus::Post> expected = {
        {"notify_task_judge", "4_2_9", true},
        {"notify_achieve_target", "28_9", true},
        {"notify_task_judge", "5_0_5", false},
        {"notify_achieve_target", "22_5", true},
    };
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(state()->findAchieveData(22)->m_nProgress, 5);
    EXPECT_EQ(state()->findAchieveData(28)->m_nProgress, 9);
}

TEST_F(LifeComponentTest, PrestigeBuysOneLifeAndNothingAt99) {
    res()->init(0, 0, 0, 0, 5);
    lives()->init(2, now() + 300);
    // The flag starts as the opposite of the expected answer, here and in the second half, so a
    // callback that is not called fails the test. One life costs 3 of the 5 prestige.
    bool heard = false;
    state()->buyLifeUsePrestige([&heard](bool bought) { heard = bought; });
    EXPECT_TRUE(heard);
    EXPECT_EQ(state()->getCurrentLife(), 3);
    EXPECT_EQ(state()->getPrestige(), 2);

    res()->init(0, 0, 0, 0, 5);
    lives()->init(99, 0);
    heard = true;
    state()->buyLifeUsePrestige([&heard](bool bought) { heard = bought; });
    EXPECT_FALSE(heard);
    EXPECT_EQ(state()->getPrestige(), 5);
}

}  // namespace
