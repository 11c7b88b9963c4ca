// The game-state facade: its own values, the level list and the forwarders
// to the components; the component base's JSON text and random integers.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "GameData/ActivityComponent.h"
#include "GameData/DataComponent.h"
#include "GameData/GameData.h"
#include "GameData/ToolComponent.h"
#include "Vesk/Vesk_Rand48.h"

namespace {

TEST(GameData, NewestOpenLevelIsTheLastOfTheList) {
    GameData* state = GameData::getInstance();
    ASSERT_EQ(state, GameData::getInstance());
    state->clearCheckpoints();
    EXPECT_EQ(state->getCurrentCheckpointId(), -1);
    EXPECT_EQ(state->getCheckpointCount(), 0);
    state->addCheckpointId(1);
    state->addCheckpointId(2);
    state->addCheckpointId(7);
    EXPECT_EQ(state->getCurrentCheckpointId(), 7);
    EXPECT_EQ(state->getCheckpointCount(), 3);
    state->clearCheckpoints();
    EXPECT_EQ(state->getCurrentCheckpointId(), -1);
}

TEST(GameData, ValuesAtConstruction) {
    GameData* state = GameData::getInstance();
    EXPECT_EQ(state->m_nRateOpen, 0);
    EXPECT_EQ(state->m_nShopOpen, 1);
    EXPECT_EQ(state->m_sGameVersion, "");
    EXPECT_EQ(state->m_nForceUpdate, 0);
    EXPECT_EQ(state->m_nHeadIcon, 0);
    EXPECT_TRUE(state->isLocalNotificationOn());
    EXPECT_FALSE(state->getIsControlMoneyChange());
    EXPECT_EQ(state->getAwardInfo(), "");
    EXPECT_FLOAT_EQ(state->m_fMapOffset, 0.0f);
    EXPECT_FALSE(state->m_bMapPositioned);
}

TEST(GameData, FinishedGuidesAreAppendedOnceAndHandedOutAsCopies) {
    GameData* state = GameData::getInstance();
    state->clearGuideData();
    EXPECT_TRUE(state->setGuideIndex(4));
    EXPECT_TRUE(state->setGuideIndex(2));
    EXPECT_FALSE(state->setGuideIndex(4));
    std::vector<int> guides = state->getGuideIndex();
    EXPECT_EQ(guides, (std::vector<int>{4, 2}));
    guides.push_back(9);
    EXPECT_EQ(state->getGuideIndex(), (std::vector<int>{4, 2}));

    state->m_bGuideRunning = true;
    EXPECT_TRUE(state->clearGuideData());
    EXPECT_TRUE(state->getGuideIndex().empty());
    EXPECT_FALSE(state->m_bGuideRunning);
}

TEST(GameData, TaskAndAchievementCodesAreKeptInTheirOrderUntilCleared) {
    GameData* state = GameData::getInstance();
    state->clearProgressState();
    state->updateTaskTarget("2_12_1_1");
    state->updateAchieveData("29_1");
    state->updateTaskTarget("2_12_1_16");
    state->updateTaskTarget("2_12_1_1");
    EXPECT_EQ(state->getTaskEvents(), (std::vector<std::string>{"2_12_1_1", "2_12_1_16", "2_12_1_1"}));
    EXPECT_EQ(state->getAchieveEvents(), (std::vector<std::string>{"29_1"}));
    state->clearProgressState();
    EXPECT_TRUE(state->getTaskEvents().empty());
    EXPECT_TRUE(state->getAchieveEvents().empty());
}

TEST(GameData, ToolAndActivityRequestsReachTheirComponents) {
    GameData* state = GameData::getInstance();
    ToolComponent* tools = ToolComponent::getInstance();
    tools->clearToolConfig();
    tools->setToolConfig(ToolConfigData(1, 3));
    tools->setUserToolList({Tool(1, 2, 0)});
    EXPECT_EQ(state->getToolById(1), tools->getToolById(1));
    EXPECT_EQ(state->getToolFromUserData(1), tools->getToolFromUserData(1));
    EXPECT_TRUE(state->useTool(1));
    EXPECT_EQ(tools->getToolFromUserData(1)->m_nCount, 1);
    EXPECT_TRUE(state->addGuideTool(1));
    EXPECT_EQ(tools->getToolFromUserData(1)->m_nCount, 3);

    ActivityComponent* activities = ActivityComponent::getInstance();
    EXPECT_EQ(state->getActivity(2), activities->getActivity(2));
    state->setIsNewActivity(true);
    EXPECT_TRUE(activities->getIsNewActivity());
    state->setIsNewActivity(false);
    EXPECT_FALSE(state->getIsNewActivity());
    tools->setUserToolList({});
    tools->clearToolConfig();
}

TEST(DataComponent, UserNameComesFromTheFacade) {
    GameData::getInstance()->setUserName("player_7");
    EXPECT_EQ(ToolComponent::getInstance()->getUserName(), "player_7");
    GameData::getInstance()->setUserName("");
}

TEST(DataComponent, JsonTextIsCompactAndTheBufferIsReused) {
    rapidjson::Document first;
    first.Parse(R"({ "userName" : "", "deviceNumber" : "d-1" })");
    rapidjson::Document second;
    second.Parse(R"([1, 2])");
    ToolComponent* component = ToolComponent::getInstance();
    EXPECT_EQ(component->JsonGetString(first), R"({"userName":"","deviceNumber":"d-1"})");
    EXPECT_EQ(component->JsonGetString(second), "[1,2]");
    EXPECT_EQ(GameData::getInstance()->JsonGetString(first), R"({"userName":"","deviceNumber":"d-1"})");
}

// The 48-bit state whose next draw is r (0 to 2^31 - 1).
uint64_t stateBefore(uint64_t r) {
    const uint64_t a = 0x5DEECE66DULL;
    const uint64_t mask = (1ULL << 48) - 1;
    uint64_t inverse = a;  // Newton's iteration for a's inverse modulo 2^64
    for (int i = 0; i < 6; ++i) {
        inverse *= 2 - a * inverse;
    }
    const uint64_t next = r << 17;
    return ((next - 0xB) * inverse) & mask;
}

TEST(DataComponent, RandomIntegersStayInTheirRange) {
    Vesk_Rand48::seed(11);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        EXPECT_EQ(DataComponent::getRandomInt(3, 3), 3);
        const int value = DataComponent::getRandomInt(0, 99);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 99);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(DataComponent::getRandomInt(5, 2), 5);  // an empty range gives its lower bound
}

// In single precision a draw within 64 of 2^31 makes the quotient exactly 1,
// which would give hi + 1.
TEST(DataComponent, TheTopOfTheGeneratorGivesTheUpperBound) {
    const struct {
        uint64_t r;
        int lo, hi, expected;
    } cases[] = {
        {(1ULL << 31) - 1, 0, 9, 9},
        {(1ULL << 31) - 64, 0, 9, 9},
        {(1ULL << 31) - 1, -5, 5, 5},
        {(1ULL << 31) - 1, -8, -3, -3},
        {0, -8, -3, -8},
        {0, 4, 9, 4},
        {1ULL << 30, 0, 9, 5},
    };
    for (const auto& c : cases) {
        Vesk_Rand48::setState(stateBefore(c.r));
        EXPECT_EQ(DataComponent::getRandomInt(c.lo, c.hi), c.expected) << c.r << " " << c.lo << ".." << c.hi;
    }
}

}  // namespace
