// The facade's own timers and reminders: the waiting dialog's least time,
// the rating reward, the extra-time prices, the 3-hour gift countdown and
// the map's pet suggestions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "PlayerStateFixture.h"
#include "platform/UserDefault.h"

namespace {

// Drives the facade through calls on state() and checks the balances, stored settings and host
// calls that result. The gift countdown lives in two places, the stored "watchTime" and a
// per-second scheduler tick, so its tests move the clock and the ticks separately. In "watchTime"
// a positive value is the end time, 0 a gift ready to collect and -1 no gift. SetUp removes that
// key before initWatch, which reads it, so a test starts without a countdown.
class FacadeTimersTest : public PlayerStateFixture {
protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        state()->clearProgressState();
        settings()->deleteValueForKey("watchTime");
        state()->initWatch();
    }
    void TearDown() override {
        state()->stopWatchSchedule();
        // The dialog test's host captures a local vector by reference, so the host must be gone
        // before another test can call it.
        GameData::setWaitDialogHost({});
        state()->clearProgressState();
        PlayerStateFixture::TearDown();
    }
    static eng::UserDefault* settings() { return eng::UserDefault::getInstance(); }
    // The default -99 sets a missing key apart from 0 and -1, which the countdown itself stores.
    static int stored() { return settings()->getIntegerForKey("watchTime", -99); }
    // Engine timer steps of 1 s without the clock moving.
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            scheduler()->update(1.0f);
        }
    }
};

TEST_F(FacadeTimersTest, TheWaitingDialogShowsAtLeastTenSeconds) {
    std::vector<std::string> calls;
    GameData::setWaitDialogHost({[&calls](float seconds) { calls.push_back("show " + std::to_string(seconds)); },
                                 [&calls] { calls.push_back("remove"); }});
    // 3 seconds is raised to 10, 30 passes unchanged, and the component's 0.5 below becomes 10 as
    // well.
    state()->showWaitDlg(3.0f);
    state()->showWaitDlg(30.0f);
    // The components' own calls go to the facade.
    levels()->showWaitDlg(0.5f);
    levels()->removeWaitDlg();
    EXPECT_EQ(calls, (std::vector<std::string>{"show 10.000000", "show 30.000000", "show 10.000000", "remove"}));
}

TEST_F(FacadeTimersTest, TheRatingRewardPaysFiveGoldOncePerRun) {
    res()->init(0, 0, 0, 0, 0);
    EXPECT_TRUE(state()->getCommentReward());
    EXPECT_EQ(res()->getMoney(), 5);
    EXPECT_FALSE(state()->getCommentReward());
    EXPECT_EQ(res()->getMoney(), 5);
}

TEST_F(FacadeTimersTest, ExtraTimeCostsTwoThreeOrFourGold) {
    // Options 1 to 3 cost one gold more than their number. Numbers outside that range are priced
    // -1 and leave the ten gold as it was.
    const struct {
        int option;
        int price;
        int goldLeft;  // of 10
    } options[] = {{1, 2, 8}, {2, 3, 7}, {3, 4, 6}, {0, -1, 10}, {4, -1, 10}, {-2, -1, 10}};
    for (const auto& o : options) {
        SCOPED_TRACE(o.option);
        res()->init(10, 0, 0, 0, 0);
        EXPECT_EQ(state()->getCountdownValue(o.option), o.price);
        EXPECT_TRUE(state()->buyCountdown(o.option));
        EXPECT_EQ(res()->getMoney(), o.goldLeft);
    }
    // Option 2 costs 3, so 2 gold is one short and must stay untouched.
    res()->init(2, 0, 0, 0, 0);
    EXPECT_FALSE(state()->buyCountdown(2));
    EXPECT_EQ(res()->getMoney(), 2);
}

TEST_F(FacadeTimersTest, TheGiftCountdownCountsTicksAndPaysOnlyAReadyGift) {
    res()->init(0, 0, 0, 0, 0);
    EXPECT_EQ(state()->WATCH_getTime(), -1);
    state()->WATCH_collect();
    EXPECT_EQ(res()->getMacaron1(), 0) << "no gift without a countdown";

    state()->WATCH_startTime();
    EXPECT_EQ(state()->WATCH_getTime(), 10800);
    EXPECT_EQ(stored(), now() + 10800);
    advance(100);
    EXPECT_EQ(state()->WATCH_getTime(), 10700);
    state()->WATCH_collect();
    EXPECT_EQ(res()->getMacaron1(), 0) << "not ready yet";
    // The end time was stored before the clock moved on by 100, hence the subtraction; the early
    // collect must not have changed it.
    EXPECT_EQ(stored(), now() - 100 + 10800);

    // The tick counts ticks, whatever the clock does.
    ticks(10699);
    // The 100 seconds advanced above count too: 100 + 10699 leaves one tick of 10800, so the
    // stored end time still stands. The next tick replaces it with 0, although the clock has not
    // moved since.
    EXPECT_EQ(stored(), now() - 100 + 10800);
    ticks(1);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(state()->WATCH_getTime(), 0);
    state()->WATCH_collect();
    EXPECT_EQ(res()->getMacaron1(), 5);
    EXPECT_EQ(res()->getMacaron2(), 2);
    EXPECT_EQ(stored(), -1);
    EXPECT_EQ(state()->WATCH_getTime(), -1);
    state()->WATCH_collect();
    EXPECT_EQ(res()->getMacaron1(), 5) << "collected once";
}

TEST_F(FacadeTimersTest, AnEndTimePassedWhileClosedStaysAndItsGiftCanBeCollected) {
    res()->init(0, 0, 0, 0, 0);
    settings()->setIntegerForKey("watchTime", now() - 50);
    state()->initWatch();
    // The remaining time is the end time less the clock, so an end 50 seconds ago reads as -50 and
    // not as the -1 of no countdown.
    EXPECT_EQ(state()->WATCH_getTime(), -50);
    ticks(60);
    EXPECT_EQ(stored(), now() - 50) << "no tick runs for it";
    state()->WATCH_collect();
    EXPECT_EQ(res()->getMacaron1(), 5);
    EXPECT_EQ(stored(), -1);

    // A countdown still running when the game starts goes on ticking.
    settings()->setIntegerForKey("watchTime", now() + 3);
    state()->initWatch();
    ticks(2);
    EXPECT_EQ(stored(), now() + 3);
    ticks(1);
    EXPECT_EQ(stored(), 0);
}

TEST_F(FacadeTimersTest, ThePetSuggestionsNameAFeedablePetAndAnUnownedPetForSale) {
    // Pets 1 and 2 owned; feeding 1 at level 2 costs (20, 10), 2 at level 1
    // costs (10, 5). Pet 2 sells for (50, 30) macarons, pet 3 for gold only.
    pets()->setOwnPetList({PetData(1, 2), PetData(2, 1)});
    // The third and fourth amounts are macarons 1 and 2. 20 and 10 feed either pet, 15 and 10 only
    // pet 2, and 9 is one short of pet 2's 10.
    res()->init(0, 0, 20, 10, 0);
    EXPECT_EQ(state()->showPetUpPushBox(), 2) << "both can be fed: the later one";
    res()->init(0, 0, 15, 10, 0);
    EXPECT_EQ(state()->showPetUpPushBox(), 2);
    res()->init(0, 0, 9, 10, 0);
    EXPECT_EQ(state()->showPetUpPushBox(), 0);
    pets()->setOwnPetList({PetData(1, 4)});
    res()->init(0, 0, 999, 999, 0);
    EXPECT_EQ(state()->showPetUpPushBox(), 0) << "no feeding beyond the last level";

    EXPECT_EQ(state()->showPetBuyPushBox(), 2);
    // Pet 2 needs 30 of the second macaron, so 29 gives no suggestion even though the first amount
    // is met.
    res()->init(0, 0, 50, 29, 0);
    EXPECT_EQ(state()->showPetBuyPushBox(), 0);
    res()->init(0, 0, 999, 999, 0);
    pets()->setOwnPetList({PetData(1, 1), PetData(2, 1)});
    EXPECT_EQ(state()->showPetBuyPushBox(), 0) << "an owned pet is not offered";

    // Pet 2 is unowned and affordable again, so the 0 for buying comes from the calls below and
    // not from the balance.
    pets()->setOwnPetList({PetData(1, 1)});
    state()->setIsShowPetUpPushBox();
    state()->setIsShowPetBuyPushBox();
    EXPECT_EQ(state()->showPetUpPushBox(), 0);
    EXPECT_EQ(state()->showPetBuyPushBox(), 0);
}

}  // namespace
