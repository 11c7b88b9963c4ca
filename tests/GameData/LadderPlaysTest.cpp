// The ladder's play cycle against the backend stand-in: the plays left and
// the day's data, the waiting dialog over its requests, the same-day
// opponents, the refresh countdown on the manual clock, paid and free
// matches, the rank reward, the prize wheel with its prices and draw, and
// the stored state across a restart.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "GameData/ActivityComponent.h"
#include "GameData/ActivityData.h"
#include "LadderFixture.h"
#include "Rand48State.h"
#include "Vesk/Vesk_Rand48Stream.h"

namespace {

constexpr const char* kThreeOpponents = R"({"ladderData":[1500,1200,900]})";

class LadderPlaysTest : public LadderFixture {
protected:
    void TearDown() override {
        setLadderWeekend(false);
        LadderFixture::TearDown();
    }

    // One match asked for, answered with the reply.
    bool startMatch(int type, const std::string& reply, int status = 200) {
        script("startLadder", reply, status);
        const int before = replies();
        const bool sent = state()->startLadderLevel(type);
        if (sent) {
            waitForReplies(before + 1);
        }
        return sent;
    }
    static void setGold(int gold) {
        res()->init(gold, res()->getCoin(), res()->getMacaron1(), res()->getMacaron2(), 0);
    }
    static void setLadderWeekend(bool open) { ActivityComponent::getInstance()->getActivity(3)->m_bOpen = open; }
    // Macaron 1 and 2 gained since the last call.
    std::pair<int, int> macaronsGained() {
        const std::pair<int, int> now{res()->getMacaron1() - m_nMacaron1, res()->getMacaron2() - m_nMacaron2};
        m_nMacaron1 = res()->getMacaron1();
        m_nMacaron2 = res()->getMacaron2();
        return now;
    }
    // The four stored settings as the file holds them.
    static std::vector<int> storedMirrors() {
        settings()->reload();
        return {settings()->getBoolForKey("ladderReward", false) ? 1 : 0, settings()->getIntegerForKey("turntableNum"),
                settings()->getBoolForKey("turntableReward", false) ? 1 : 0,
                settings()->getIntegerForKey("turntableIndex")};
    }

    int m_nMacaron1 = 0;
    int m_nMacaron2 = 0;
};

TEST_F(LadderPlaysTest, PlaysAtStartUp) {
    const struct {
        int status;
        const char* reply;
        int plays;
        std::vector<std::string> posts;
    } cases[] = {
        {200, R"({"ladderNum":3})", 3, {"3!"}},
        {200, R"({"ladderNum":-2,"other":1})", -2, {"-2!"}},
        // Without "ladderNum" the plays stay and are announced.
        {200, R"({"other":1})", 5, {"5!"}},
        {200, "not json", 5, {"5!"}},
        // A failed call changes and announces nothing.
        {500, R"({"ladderNum":3})", 5, {}},
    };
    for (const auto& c : cases) {
        ladder()->m_nLadderNum = 5;
        bus().clear();
        backend().forget();
        script("getLadderNum", c.reply, c.status);
        const int before = replies();
        ladder()->getLadderNum();
        waitForReplies(before + 1);
        EXPECT_EQ(state()->getLadderNum(), c.plays) << c.reply;
        EXPECT_EQ(posted("notify_ladder_num"), c.posts) << c.reply;
        EXPECT_EQ(bodiesOf("getLadderNum"), std::vector<std::string>{R"({"userName":"ann","isActivity":0})"});
    }
    // The user name is written as a JSON text.
    backend().forget();
    state()->setUserName("a\"n\\");
    ladder()->getLadderNum();
    waitForReplies(replies() + 1);
    EXPECT_EQ(bodiesOf("getLadderNum"), std::vector<std::string>{R"({"userName":"a\"n\\","isActivity":0})"});
}

TEST_F(LadderPlaysTest, TheDaysDataAndItsReplies) {
    const struct {
        int status;
        const char* reply;
        const char* posted;
        int plays, score, secondsLeft;
        std::vector<std::string> ranking;
    } cases[] = {
        {200,
         R"({"ladderData":[1500,1200,900],"ladderNum":2,"isNewDay":false,"lastTime":3600})",
         "1_3600!",
         2,
         400,
         3600,
         {"Ann:1500", "Ann:1200", "Ann:900"}},
        {200, R"({"ladderData":[300],"lastTime":0})", "1_0!", 1, 400, 0, {"tips_1:400", "Ann:300"}},
        {200, R"({"ladderData":[]})", "1_0!", 1, 400, 0, {}},
        // Without a "ladderData" array nothing of the reply is taken.
        {200, R"({"ladderNum":9,"isNewDay":true,"lastTime":50})", "0_0!", 1, 400, 0, {}},
        {200, R"({"ladderData":5,"ladderNum":9,"lastTime":50})", "0_0!", 1, 400, 0, {}},
        {200, "[1,2]", "0_0!", 1, 400, 0, {}},
        {500, R"({"ladderData":[1500],"ladderNum":9,"lastTime":50})", "0_0!", 1, 400, 0, {}},
    };
    writeResource("nameList_en.txt", "Ann\nAnn\nAnn\n");
    for (const auto& c : cases) {
        ladder()->reload();
        settings()->setStringForKey("rankData", "");
        ladder()->m_nLadderNum = 1;
        ladder()->m_nLadderScore = 400;
        bus().clear();
        backend().forget();
        fetchData(c.reply, c.status);
        EXPECT_EQ(posted("notify_ladder_data"), std::vector<std::string>{c.posted}) << c.reply;
        EXPECT_EQ(state()->getLadderNum(), c.plays) << c.reply;
        EXPECT_EQ(state()->getLadderScore(), c.score) << c.reply;
        EXPECT_EQ(state()->getJJCTime(), c.secondsLeft) << c.reply;
        EXPECT_EQ(ranking(), c.ranking) << c.reply;
        EXPECT_EQ(bodiesOf("getLadderData"), std::vector<std::string>{R"({"userName":"ann","isActivity":0})"});
    }
    // A reply without "ladderData" started no countdown.
    advance(2);
    EXPECT_EQ(replies(), 7);
}

TEST_F(LadderPlaysTest, TheDaysDataAndAMatchStartWaitUnderTheWaitingDialogUntilTheirReply) {
    std::vector<std::string> calls;
    GameData::setWaitDialogHost({[&calls](float seconds) { calls.push_back("show " + std::to_string(int(seconds))); },
                                 [&calls] { calls.push_back("remove"); }});
    ladder()->m_nLadderNum = 3;
    const struct {
        const char* function;
        int status;
    } cases[] = {{"getLadderData", 200}, {"getLadderData", 500}, {"startLadder", 200}, {"startLadder", 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.status));
        calls.clear();
        script(c.function, kThreeOpponents, c.status);
        const int before = replies();
        if (std::string(c.function) == "getLadderData") {
            ladder()->getLadderData();
        } else {
            ASSERT_TRUE(state()->startLadderLevel(0));
        }
        EXPECT_EQ(calls, std::vector<std::string>{"show 10"}) << "shown while the request is out";
        waitForReplies(before + 1);
        EXPECT_EQ(calls, (std::vector<std::string>{"show 10", "remove"}));
    }
    GameData::setWaitDialogHost({});
}

TEST_F(LadderPlaysTest, ANewDayZeroesTheScoreAndSavesIt) {
    ladder()->m_nLadderScore = 700;
    state()->flushUserData();
    ASSERT_FALSE(state()->hasUnsavedUserData());
    fetchData(R"({"ladderData":[100],"isNewDay":true})");
    EXPECT_EQ(state()->getLadderScore(), 0);
    EXPECT_TRUE(state()->hasUnsavedUserData());
    EXPECT_EQ(ranking(), std::vector<std::string>{"Ann:100"});
}

// The opponents hold for a calendar day (the tests run in UTC; the clock
// starts at 22:13).
TEST_F(LadderPlaysTest, TheOpponentsHoldForTheDay) {
    auto scores = [] {
        std::vector<int> out;
        for (const RankData* row : ladder()->getOpponentList()) {
            out.push_back(row->m_nScore);
        }
        return out;
    };
    Vesk_Rand48Stream::gameState().seed(7);
    fetchData(kThreeOpponents);
    const std::string stored = settings()->getStringForKey("rankData");
    EXPECT_EQ(scores(), (std::vector<int>{1500, 1200, 900}));

    // An hour later, the same day: read back, names and icons included.
    eng::Clock::setNow(eng::Clock::now() + 3600);
    fetchData(R"({"ladderData":[10,20]})");
    EXPECT_EQ(scores(), (std::vector<int>{1500, 1200, 900}));
    EXPECT_EQ(settings()->getStringForKey("rankData"), stored);

    // Past midnight: a new day's opponents.
    eng::Clock::setNow(eng::Clock::now() + 3600);
    fetchData(R"({"ladderData":[10,20]})");
    EXPECT_EQ(scores(), (std::vector<int>{10, 20}));
    EXPECT_EQ(settings()->getIntegerForKey("dataTime"), now());

    // The same day with nothing readable stored: made from the reply.
    for (const char* store : {"", "x|y-z"}) {
        settings()->setStringForKey("rankData", store);
        fetchData(R"({"ladderData":[7]})");
        EXPECT_EQ(scores(), std::vector<int>{7}) << store;
    }
}

TEST_F(LadderPlaysTest, TheCountdownAsksAgainWhenThePeriodEnds) {
    for (int lastTime : {0, 1, 3}) {
        backend().forget();
        fetchData(R"({"ladderData":[100],"lastTime":)" + std::to_string(lastTime) + "}");
        EXPECT_EQ(state()->getJJCTime(), lastTime);
        script("getLadderData", R"({"ladderData":[100],"lastTime":3600})");
        const int before = replies();
        // A second before the end nothing is asked.
        if (lastTime > 1) {
            advance(lastTime - 1);
            EXPECT_EQ(state()->getJJCTime(), 1);
        }
        EXPECT_EQ(replies(), before);
        advance(1);
        waitForReplies(before + 1);
        EXPECT_EQ(bodiesOf("getLadderData").size(), 2u) << lastTime;
        EXPECT_EQ(state()->getJJCTime(), 3600) << lastTime;
    }
    // Scheduled twice, it counts once a second.
    fetchData(R"({"ladderData":[100],"lastTime":5})");
    fetchData(R"({"ladderData":[100],"lastTime":5})");
    advance(1);
    EXPECT_EQ(state()->getJJCTime(), 4);
    advance(2);
    EXPECT_EQ(state()->getJJCTime(), 2);
}

TEST_F(LadderPlaysTest, PaidPlaysCostAPowerOfTwo) {
    const struct {
        int plays, price;
    } prices[] = {{0, 2}, {-1, 4}, {-2, 8}, {-9, 1024}, {-29, 1 << 30}, {-30, 1 << 30}, {INT_MIN, 1 << 30}};
    for (const auto& p : prices) {
        EXPECT_EQ(LadderComponent::getLadderPlayPrice(p.plays), p.price) << p.plays;
    }

    // Free while plays are left; the gold is not looked at.
    ladder()->m_nLadderNum = 3;
    setGold(0);
    ASSERT_TRUE(startMatch(0, R"({"ladderNum":2})"));
    EXPECT_EQ(state()->getLadderNum(), 2);
    EXPECT_EQ(state()->getMoney(), 0);
    EXPECT_EQ(bodiesOf("startLadder"), std::vector<std::string>{R"({"userName":"ann"})"});
    EXPECT_EQ(posted("notify_task_judge"), std::vector<std::string>{"6_0_1"});
    EXPECT_EQ(posted("notify_achieve_target"), std::vector<std::string>{"25_1!"});
    EXPECT_EQ(posted("notify_ladder_start"), std::vector<std::string>{"1!"});

    // None left: 2 gold, then 4.
    ladder()->m_nLadderNum = 0;
    setGold(1);
    backend().forget();
    EXPECT_FALSE(startMatch(1, R"({"ladderNum":-1})"));
    EXPECT_TRUE(bodiesOf("startLadder").empty());
    setGold(5);
    ASSERT_TRUE(startMatch(1, R"({"ladderNum":-1})"));
    EXPECT_EQ(state()->getMoney(), 3);
    EXPECT_EQ(state()->getLadderNum(), -1);
    setGold(3);
    EXPECT_FALSE(startMatch(1, R"({"ladderNum":-2})"));
    setGold(4);
    ASSERT_TRUE(startMatch(1, R"({"ladderNum":-2})"));
    EXPECT_EQ(state()->getMoney(), 0);
    EXPECT_EQ(state()->getLadderNum(), -2);

    // A reply without "ladderNum" still charges the paid play.
    ladder()->m_nLadderNum = 0;
    setGold(5);
    bus().clear();
    ASSERT_TRUE(startMatch(1, R"({"other":1})"));
    EXPECT_EQ(state()->getMoney(), 3);
    EXPECT_EQ(state()->getLadderNum(), 0);
    EXPECT_EQ(posted("notify_achieve_target"), (std::vector<std::string>{"28_2!", "25_1!"}));
    EXPECT_EQ(posted("notify_ladder_start"), std::vector<std::string>{"1!"});
}

TEST_F(LadderPlaysTest, AMatchThatIsNotPaidDoesNotStart) {
    // The gold went between the request and the reply.
    ladder()->m_nLadderNum = 0;
    setGold(2);
    script("startLadder", R"({"ladderNum":-1})");
    ASSERT_TRUE(state()->startLadderLevel(1));
    ASSERT_TRUE(res()->ReduceMoney(1));
    bus().clear();
    waitForReplies(1);
    EXPECT_EQ(state()->getMoney(), 1);
    EXPECT_EQ(state()->getLadderNum(), -1);
    EXPECT_EQ(posted("notify_ladder_start"), std::vector<std::string>{"0!"});
    EXPECT_TRUE(posted("notify_task_judge").empty());
    EXPECT_TRUE(posted("notify_achieve_target").empty());
    EXPECT_EQ(logLinesWith("the match does not start"), 1u);

    // A failed call takes no gold and keeps the plays.
    ladder()->m_nLadderNum = 0;
    setGold(5);
    bus().clear();
    ASSERT_TRUE(startMatch(1, R"({"ladderNum":-1})", 500));
    EXPECT_EQ(state()->getMoney(), 5);
    EXPECT_EQ(state()->getLadderNum(), 0);
    EXPECT_EQ(posted("notify_ladder_start"), std::vector<std::string>{"0!"});
    EXPECT_TRUE(posted("notify_task_judge").empty());
    EXPECT_TRUE(posted("notify_achieve_target").empty());
}

TEST_F(LadderPlaysTest, AChangeOfPlaceEarnsItsRankReward) {
    fetchData(kThreeOpponents);
    macaronsGained();
    bus().clear();
    // 0 -> 3: the place's macarons become pending.
    EXPECT_TRUE(state()->endLadderLevel(1000));
    EXPECT_EQ(state()->getLadderScore(), 1000);
    EXPECT_EQ(state()->getRank(), 3);
    EXPECT_EQ(posted("notify_task_judge"), std::vector<std::string>{"7_3_1"});
    EXPECT_EQ(posted("notify_achieve_target"), std::vector<std::string>{"26_1!"});
    EXPECT_EQ(storedMirrors(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_TRUE(state()->hasUnsavedUserData());

    // No move: nothing earned, the pending reward reported.
    bus().clear();
    EXPECT_TRUE(state()->endLadderLevel(0));
    EXPECT_TRUE(bus().posts().empty());

    EXPECT_EQ(state()->getLadderReward(), 0);
    EXPECT_EQ(macaronsGained(), std::make_pair(10, 4));
    EXPECT_EQ(storedMirrors(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(state()->getLadderReward(), -1);
    EXPECT_EQ(macaronsGained(), std::make_pair(0, 0));
    EXPECT_FALSE(state()->endLadderLevel(0));

    // A place beyond the table (more opponents than rows) earns nothing.
    settings()->setStringForKey("rankData", "");
    fetchData(R"({"ladderData":[5000,4000,3000,2000,1500,500]})");
    ASSERT_EQ(state()->getRank(), 6);
    bus().clear();
    EXPECT_FALSE(state()->endLadderLevel(600));
    EXPECT_EQ(state()->getRank(), 5);
    EXPECT_TRUE(posted("notify_task_judge").empty());
    EXPECT_EQ(state()->getLadderReward(), -1);
    EXPECT_EQ(macaronsGained(), std::make_pair(0, 0));
}

TEST_F(LadderPlaysTest, TheLadderWeekendDoublesEveryPrize) {
    setLadderWeekend(true);
    fetchData(kThreeOpponents);
    macaronsGained();
    // Place 3 pays 10 and 4, doubled.
    ASSERT_TRUE(state()->endLadderLevel(1000));
    EXPECT_EQ(state()->getLadderReward(), 0);
    EXPECT_EQ(macaronsGained(), std::make_pair(20, 8));
    // Place 2's wheel: sector 1 pays 0 and 7, doubled.
    ASSERT_TRUE(state()->endLadderLevel(300));
    ASSERT_EQ(state()->getRank(), 2);
    ASSERT_GE(state()->startTurntable(), 0);
    EXPECT_TRUE(state()->getTurntableReward(1));
    EXPECT_EQ(macaronsGained(), std::make_pair(0, 14));
}

TEST_F(LadderPlaysTest, ThePrizeWheel) {
    fetchData(kThreeOpponents);
    macaronsGained();
    // Place 2 has a wheel: one free spin, and the reward is the spin.
    ASSERT_TRUE(state()->endLadderLevel(1300));
    ASSERT_EQ(state()->getRank(), 2);
    EXPECT_EQ(state()->getTurntableNum(), 1);
    EXPECT_EQ(storedMirrors(), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(state()->getLadderReward(), 1);
    EXPECT_EQ(macaronsGained(), std::make_pair(0, 0));

    setGold(100);
    const int sector = state()->startTurntable();
    ASSERT_TRUE(sector == 0 || sector == 1) << sector;
    EXPECT_EQ(state()->getMoney(), 100);
    EXPECT_EQ(state()->getTurntableNum(), 0);
    EXPECT_EQ(storedMirrors(), (std::vector<int>{1, 0, 1, sector}));

    // Only a sector of the wheel, and only once (a second tap on Get).
    EXPECT_FALSE(state()->getTurntableReward(-1));
    EXPECT_FALSE(state()->getTurntableReward(2));
    EXPECT_EQ(macaronsGained(), std::make_pair(0, 0));
    EXPECT_TRUE(state()->getTurntableReward(sector));
    EXPECT_EQ(macaronsGained(), sector == 0 ? std::make_pair(7, 0) : std::make_pair(0, 7));
    EXPECT_EQ(storedMirrors(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(state()->getTurntableReward(sector));
    EXPECT_EQ(macaronsGained(), std::make_pair(0, 0));
    EXPECT_EQ(state()->getLadderReward(), -1);

    // Paid spins grow dearer.
    for (int price : {1, 2, 5, 10, 20, 20}) {
        EXPECT_EQ(state()->getBuyTurntableMoney(), price);
        const int gold = state()->getMoney();
        EXPECT_GE(state()->startTurntable(), 0);
        EXPECT_EQ(state()->getMoney(), gold - price);
    }
    EXPECT_EQ(state()->getTurntableNum(), -6);
    // Short of gold: -1 and no change.
    setGold(19);
    ASSERT_TRUE(state()->getTurntableReward(0));
    const std::vector<int> before = storedMirrors();
    EXPECT_EQ(state()->startTurntable(), -1);
    EXPECT_EQ(state()->getMoney(), 19);
    EXPECT_EQ(state()->getTurntableNum(), -6);
    EXPECT_FALSE(ladder()->isWheelPrizePending());
    EXPECT_EQ(storedMirrors(), before);

    // A match end at a wheel place gives one free spin (not one more) and
    // the paid prices start again.
    ASSERT_TRUE(state()->endLadderLevel(1000));
    ASSERT_EQ(state()->getRank(), 1);
    EXPECT_EQ(state()->getTurntableNum(), 1);
    EXPECT_EQ(state()->getBuyTurntableMoney(), 2);
    EXPECT_GE(state()->startTurntable(), 0);
    EXPECT_EQ(state()->getMoney(), 19);
    EXPECT_EQ(state()->getBuyTurntableMoney(), 1);
}

// Every roll of 0 to 100 against the weights 30, 30, 40 and 20, 20.
TEST_F(LadderPlaysTest, TheDrawTakesTheFirstSectorWhoseRunningWeightReachesTheRoll) {
    auto expected = [](int rank, int roll) {
        if (rank == 1) {
            return roll <= 30 ? 0 : (roll <= 60 ? 1 : 2);
        }
        if (rank == 2) {
            return roll <= 20 ? 0 : (roll <= 40 ? 1 : 0);
        }
        return 0;  // no wheel (3) or no row (9)
    };
    std::set<int> rolls;
    constexpr uint64_t kSteps = 4040;
    for (uint64_t i = 0; i < kSteps; ++i) {
        const uint64_t r = i * ((1ULL << 31) / kSteps);
        Vesk_Rand48Stream::gameState().setState(stateBefore(r));
        const int roll = DataComponent::getRandomInt(0, 100);
        rolls.insert(roll);
        for (int rank : {1, 2, 3, 9}) {
            Vesk_Rand48Stream::gameState().setState(stateBefore(r));
            ASSERT_EQ(ladder()->getTurntableIndex(rank), expected(rank, roll)) << "rank " << rank << " roll " << roll;
        }
    }
    EXPECT_EQ(rolls.size(), 101u);
}

TEST_F(LadderPlaysTest, TheRewardAndWheelStateOutlastARestart) {
    fetchData(kThreeOpponents);
    ASSERT_TRUE(state()->endLadderLevel(1300));
    const int sector = state()->startTurntable();
    ASSERT_GE(sector, 0);
    ASSERT_TRUE(state()->flushUserData());
    ladder()->m_nLadderNum = 4;

    // A new start: the stored settings read from their file, the ladder
    // component made again, the player record loaded.
    settings()->reload();
    ladder()->reload();
    EXPECT_EQ(state()->getLadderScore(), 0);
    state()->loadLocalUserData();
    EXPECT_EQ(state()->getLadderScore(), 1300);
    EXPECT_TRUE(ladder()->isRankRewardPending());
    EXPECT_EQ(state()->getTurntableNum(), 0);
    EXPECT_TRUE(ladder()->isWheelPrizePending());
    EXPECT_EQ(ladder()->getDrawnSector(), sector);
    // Plays, countdown and ranking come from the backend again.
    EXPECT_EQ(state()->getLadderNum(), 0);
    EXPECT_EQ(state()->getJJCTime(), 0);
    EXPECT_TRUE(state()->getLadderRankData().empty());
    // The day's opponents are read back and the prize is still there.
    fetchData(kThreeOpponents);
    EXPECT_EQ(state()->getRank(), 2);
    EXPECT_TRUE(state()->getTurntableReward(sector));
}

}  // namespace
