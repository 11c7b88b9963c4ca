// Dream mode: the daily plays and their prices, the scene of the weekday,
// a run's reward, the reward bought back, the shuffle bags of scene levels
// and block lists, and the level table.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameData/DreamComponent.h"
#include "PlayerStateFixture.h"
#include "Vesk/Vesk_PlatformRand.h"
#include "platform/UserDefault.h"

namespace {

// Scene 3's rows: level 1 with three block lists, level 2 with one and a
// value list of two values, level 3 without blocks; a second row of 301
// that is never read.
const char* const kDreamTable =
    "key,steps,values,blocks1,blocks2,blocks3\n"
    "301,22,1|2|3,8|0|2,10|0|1,11|0|2|13|0|1\n"
    "302,24,5|10,8|0|3\n"
    "303,26,1|2|3|4\n"
    "301,99,7|7|7,9|9|9\n"
    "702,30,1|2|3,13|0|3\n";

// 14 November 2023 is a Tuesday (the tests run in UTC).
constexpr double kTuesdayNoon = 1699963200.0;

class DreamComponentTest : public PlayerStateFixture {
protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        writeResource("dream_boss.txt", kDreamTable);
        eng::Clock::setNow(kTuesdayNoon);
        dream()->finishDreamBattle();
        dream()->initDreamBattleData();
    }
    void TearDown() override {
        dream()->finishDreamBattle();
        dream()->m_vCurBlocks.clear();
        PlayerStateFixture::TearDown();
    }

    static DreamComponent* dream() { return DreamComponent::getInstance(); }
    static eng::UserDefault* settings() { return eng::UserDefault::getInstance(); }

    // The scene levels of a run of `levels` levels.
    static std::vector<int> runLevels(int levels) {
        dream()->finishDreamBattle();
        dream()->startDreamBattle();
        std::vector<int> drawn{dream()->m_nSceneLevel};
        for (int i = 1; i < levels; ++i) {
            dream()->goToNextLevel(0);
            drawn.push_back(dream()->m_nSceneLevel);
        }
        return drawn;
    }
};

TEST_F(DreamComponentTest, AFirstStartHasTwoPlaysAndStoresTheResetTime) {
    settings()->deleteValueForKey("dreamNum");
    settings()->deleteValueForKey("dreamTime");
    dream()->updateDreamData();
    EXPECT_EQ(dream()->getDreamPlayNum(), 2);
    EXPECT_EQ(settings()->getIntegerForKey("dreamNum", 100), 2);
    EXPECT_EQ(settings()->getIntegerForKey("dreamTime", 0), static_cast<int>(kTuesdayNoon));
    // A stored 100 means never stored.
    settings()->setIntegerForKey("dreamNum", 100);
    dream()->updateDreamData();
    EXPECT_EQ(dream()->getDreamPlayNum(), 2);
    EXPECT_EQ(settings()->getIntegerForKey("dreamNum", 0), 2);
}

TEST_F(DreamComponentTest, TwoFreePlaysThenFiveHundredSilverMoreForEachUntilTheNextDay) {
    res()->init(0, 3500, 0, 0, 0);
    const struct {
        int price;
        int silverAfter;
        int playsAfter;
    } plays[] = {{0, 3500, 1}, {0, 3500, 0}, {500, 3000, -1}, {1000, 2000, -2}, {1500, 500, -3}};
    for (const auto& play : plays) {
        SCOPED_TRACE(play.price);
        EXPECT_EQ(dream()->getBuyDreamNumCoin(), play.price);
        EXPECT_EQ(state()->getBuyDreamNumCoin(), play.price);
        ASSERT_TRUE(state()->reduceDreamNum());
        EXPECT_EQ(res()->getCoin(), play.silverAfter);
        EXPECT_EQ(state()->getDreamPlayNum(), play.playsAfter);
        EXPECT_EQ(settings()->getIntegerForKey("dreamNum", 100), play.playsAfter);
    }
    // 2000 silver for the sixth: too little; nothing changes.
    EXPECT_FALSE(dream()->reduceDreamNum());
    EXPECT_EQ(res()->getCoin(), 500);
    EXPECT_EQ(dream()->getDreamPlayNum(), -3);
    // Later the same day the plays stay; after midnight, once the entrance
    // opens again, there are two.
    eng::Clock::setNow(kTuesdayNoon + 11 * 3600);
    dream()->updateDreamData();
    EXPECT_EQ(dream()->getDreamPlayNum(), -3);
    eng::Clock::setNow(kTuesdayNoon + 12 * 3600 + 1);
    EXPECT_EQ(dream()->getDreamPlayNum(), -3) << "no reset by itself";
    state()->updateDreamData();
    EXPECT_EQ(dream()->getDreamPlayNum(), 2);
    EXPECT_EQ(settings()->getIntegerForKey("dreamTime", 0), static_cast<int>(kTuesdayNoon) + 12 * 3600 + 1);
}

TEST_F(DreamComponentTest, TheSceneIsTheLocalWeekdaySundaySeven) {
    const struct {
        double offsetDays;
        int scene;
    } days[] = {{-1, 1}, {0, 2}, {4, 6}, {5, 7}, {6, 1}};
    for (const auto& day : days) {
        eng::Clock::setNow(kTuesdayNoon + 86400.0 * day.offsetDays);
        EXPECT_EQ(DreamComponent::getDreamSceneId(), day.scene) << day.offsetDays;
    }
    // A run takes the day's scene and keeps it past midnight.
    eng::Clock::setNow(kTuesdayNoon + 86400.0 * 5);
    state()->startDreamBattle();
    eng::Clock::setNow(kTuesdayNoon + 86400.0 * 6);
    dream()->goToNextLevel(3);
    EXPECT_EQ(dream()->m_nSceneId, 7);
}

TEST_F(DreamComponentTest, TheRewardDoublesFromFiveToTheCapOf9999) {
    state()->startDreamBattle();
    EXPECT_EQ(dream()->m_nLevelNum, 1);
    EXPECT_EQ(dream()->getLastLevelLeftSteps(), 0);
    std::vector<int> rewards{state()->getCurRewardCount()};
    for (int level = 2; level <= 13; ++level) {
        dream()->goToNextLevel(level);
        EXPECT_EQ(dream()->m_nLevelNum, level);
        EXPECT_EQ(dream()->getLastLevelLeftSteps(), level);
        rewards.push_back(dream()->getCurRewardCount());
    }
    EXPECT_EQ(rewards, (std::vector<int>{5, 10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 9999, 9999}));
    // Ending the run pays nothing and leaves the scene as it was.
    const int macarons = res()->getMacaron1();
    const int scene = dream()->m_nSceneLevel;
    state()->finishDreamBattle();
    EXPECT_EQ(dream()->m_nLevelNum, 1);
    EXPECT_EQ(dream()->getLastLevelLeftSteps(), 0);
    EXPECT_EQ(dream()->getCurRewardCount(), 0);
    EXPECT_EQ(dream()->m_nSceneLevel, scene);
    EXPECT_EQ(res()->getMacaron1(), macarons);
    // Taking the reward pays it in macaron 1.
    state()->getDreamReward(40);
    EXPECT_EQ(res()->getMacaron1(), macarons + 40);
}

TEST_F(DreamComponentTest, ALostRewardIsBoughtBackForATwentiethInGoldAtLeastOne) {
    const struct {
        int reward;
        int gold;
    } cases[] = {{0, 1}, {39, 1}, {40, 2}, {5120, 256}, {9999, 499}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        res()->init(1000, 0, 0, 0, 0);
        ASSERT_TRUE(state()->buyDreamReward(c.reward));
        EXPECT_EQ(res()->getMoney(), 1000 - c.gold);
        EXPECT_EQ(res()->getMacaron1(), c.reward);
    }
    res()->init(255, 0, 0, 0, 0);
    EXPECT_FALSE(dream()->buyDreamReward(5120));
    EXPECT_EQ(res()->getMoney(), 255);
    EXPECT_EQ(res()->getMacaron1(), 0);
}

TEST_F(DreamComponentTest, TheFirstThreeLevelsOfARunNeverRepeatASceneLevel) {
    std::set<std::vector<int>> orders;
    for (unsigned int seed = 1; seed <= 40; ++seed) {
        Vesk_PlatformRand::seed(seed);
        std::vector<int> levels = runLevels(5);
        std::vector<int> first(levels.begin(), levels.begin() + 3);
        orders.insert(first);
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<int>{1, 2, 3})) << "seed " << seed;
        EXPECT_GE(levels[3], 1);
        EXPECT_LE(levels[3], 3);
    }
    EXPECT_EQ(orders.size(), 6u) << "every order of the three comes up";
    // The bag is shuffled twice with the process-wide rand: each pass swaps
    // position i with rand() % (i + 1).
    Vesk_PlatformRand::seed(9);
    std::vector<int> expected{1, 2, 3};
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 1; i < expected.size(); ++i) {
            std::swap(expected[i], expected[static_cast<size_t>(Vesk_PlatformRand::rand()) % (i + 1)]);
        }
    }
    Vesk_PlatformRand::seed(9);
    dream()->finishDreamBattle();
    std::vector<int> drawn;
    for (int i = 0; i < 3; ++i) {
        drawn.push_back(dream()->getRndLevelId());
    }
    EXPECT_EQ(drawn, expected);
}

TEST_F(DreamComponentTest, BlockListsComeFromABagPerLevelThatRefillsWhenEmpty) {
    eng::Clock::setNow(kTuesdayNoon + 86400.0);  // Wednesday: scene 3
    dream()->m_nSceneId = 3;
    const std::vector<std::vector<int>> lists301{{8, 0, 2}, {10, 0, 1}, {11, 0, 2, 13, 0, 1}};
    for (unsigned int seed : {3u, 4u}) {
        Vesk_PlatformRand::seed(seed);
        dream()->m_nSceneLevel = 1;
        std::vector<std::vector<int>> drawn;
        for (int i = 0; i < 6; ++i) {
            drawn.push_back(dream()->getCurBlockConfigData());
        }
        // Each three draws are the three lists in some order.
        for (size_t start : {0u, 3u}) {
            std::vector<std::vector<int>> round(drawn.begin() + static_cast<long>(start),
                                                drawn.begin() + static_cast<long>(start) + 3);
            std::sort(round.begin(), round.end());
            std::vector<std::vector<int>> all = lists301;
            std::sort(all.begin(), all.end());
            EXPECT_EQ(round, all) << "seed " << seed << ", draws from " << start;
        }
    }
    // A level of one list gives it every time; a level without lists gives
    // none.
    dream()->m_nSceneLevel = 2;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dream()->getCurBlockConfigData(), (std::vector<int>{8, 0, 3})) << "draw " << i;
    }
    dream()->m_nSceneLevel = 3;
    EXPECT_TRUE(dream()->getCurBlockConfigData().empty());
    EXPECT_TRUE(dream()->getCurBlockConfigData().empty());
    // A run's blocks are drawn at its start and at each next level.
    eng::Clock::setNow(kTuesdayNoon + 86400.0 * 5);  // Sunday: 702 only
    for (int i = 0; i < 3; ++i) {
        dream()->startDreamBattle();
        if (dream()->m_nSceneLevel == 2) {
            break;
        }
    }
    ASSERT_EQ(dream()->getSceneLevelId(), "702");
    EXPECT_EQ(dream()->getCurBlocks(), (std::vector<int>{13, 0, 3}));
    EXPECT_EQ(dream()->getOriginalSteps(), 30);
}

TEST_F(DreamComponentTest, TheTableKeepsTheFirstRowOfAKeyAndValueListsOfThreeOrMore) {
    dream()->m_nSceneId = 3;
    dream()->m_nSceneLevel = 1;
    const DreamConfigData* row = dream()->getCurDreamConfigData();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_sKey, "301");
    EXPECT_EQ(row->m_nSteps, 22);
    EXPECT_EQ(row->m_vValues, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(row->m_vBlockLists.size(), 3u);
    dream()->m_nSceneLevel = 2;
    EXPECT_TRUE(dream()->getCurDreamConfigData()->m_vValues.empty()) << "two values only";
    dream()->m_nSceneLevel = 3;
    EXPECT_EQ(dream()->getCurDreamConfigData()->m_vValues, (std::vector<int>{1, 2, 3, 4}));
    // A key without a row, and no table at all.
    dream()->m_nSceneId = 5;
    EXPECT_EQ(dream()->getCurDreamConfigData(), nullptr);
    EXPECT_EQ(dream()->getOriginalSteps(), 0);
    EXPECT_TRUE(dream()->getCurBlockConfigData().empty());
    writeResource("dream_boss.txt", "");
    dream()->readDreamConfig();
    dream()->m_nSceneId = 3;
    EXPECT_EQ(dream()->getCurDreamConfigData(), nullptr);
    EXPECT_EQ(dream()->getOriginalSteps(), 0);
}

}  // namespace
