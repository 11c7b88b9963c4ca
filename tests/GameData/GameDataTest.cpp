// The game-state facade: its own values and the forwarders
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
#include "GameStateFixture.h"
#include "Rand48State.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "support/GameTestSupport.h"

namespace {

// The facade as a start leaves it before a player record is read: the
// game's test support restores that state on a scratch writable directory
// that stores no "isFirstCharge".
class GameDataStartTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        // Runs after the base set-up, which points the writable directory at an empty scratch
        // folder; the state is restored against that folder.
        orbis::test::GameTestSupport::resetGame();
    }
    void TearDown() override {
        // Resets the game while the scratch folder still exists, since the base tear-down removes
        // it.
        orbis::test::GameTestSupport::resetGame();
        GameStateFixture::TearDown();
    }
};

TEST_F(GameDataStartTest, ValuesAtConstruction) {
    GameData* state = GameData::getInstance();
    EXPECT_EQ(state->m_nRateOpen, 0);
    EXPECT_EQ(state->m_nShopOpen, 1);
    EXPECT_EQ(state->m_sGameVersion, "");
    EXPECT_EQ(state->m_nForceUpdate, 0);
    EXPECT_EQ(state->m_nHeadIcon, 0);
    EXPECT_TRUE(state->m_bLifeFullNotify);
    EXPECT_FALSE(state->getIsControlMoneyChange());
    EXPECT_EQ(state->getAwardInfo(), "");
    EXPECT_FLOAT_EQ(state->m_fMapOffset, 0.0f);
    EXPECT_FALSE(state->m_bMapPositioned);
    EXPECT_FALSE(state->isFirstCharge()) << "no stored \"isFirstCharge\"";
}

TEST(GameData, FinishedGuidesAreAppendedOnceAndHandedOutAsCopies) {
    GameData* state = GameData::getInstance();
    // The facade is shared by the tests of the process, so guides finished elsewhere are dropped
    // before the order is checked.
    state->clearGuideData();
    EXPECT_TRUE(state->setGuideIndex(4));
    EXPECT_TRUE(state->setGuideIndex(2));
    // A repeated index is refused with false and leaves the list as it was: 4 stays first, in the
    // order of finishing and not of number.
    EXPECT_FALSE(state->setGuideIndex(4));
    std::vector<int> guides = state->getGuideIndex();
    EXPECT_EQ(guides, (std::vector<int>{4, 2}));
    guides.push_back(9);
    EXPECT_EQ(state->getGuideIndex(), (std::vector<int>{4, 2}));

    // Set by hand so that clearing has something to undo: clearGuideData empties the list and also
    // ends a running guide.
    state->m_bGuideRunning = true;
    EXPECT_TRUE(state->clearGuideData());
    EXPECT_TRUE(state->getGuideIndex().empty());
    EXPECT_FALSE(state->m_bGuideRunning);
}

TEST(GameData, ToolAndActivityRequestsReachTheirComponents) {
    GameData* state = GameData::getInstance();
    ToolComponent* tools = ToolComponent::getInstance();
    tools->clearToolConfig();
    tools->setToolConfig(ToolConfigData(1, 3));
    tools->setUserToolList({Tool(1, 2, 0)});
    // Comparing the results of both calls shows that the facade hands out the component's own tool
    // rather than one it keeps itself.
    EXPECT_EQ(state->getToolById(1), tools->getToolById(1));
    EXPECT_EQ(state->getToolFromUserData(1), tools->getToolFromUserData(1));
    // The stock of tool 1 runs 2, then 1 after useTool, then 3 after addGuideTool; each step is
    // read from the component to show that the facade's call changed it there.
    EXPECT_TRUE(state->useTool(1));
    EXPECT_EQ(tools->getToolFromUserData(1)->m_nCount, 1);
    EXPECT_TRUE(state->addGuideTool(1));
    EXPECT_EQ(tools->getToolFromUserData(1)->m_nCount, 3);

    ActivityComponent* activities = ActivityComponent::getInstance();
    EXPECT_EQ(state->getActivity(2), activities->getActivity(2));
    // The flag is written through the facade and read from the component, then read back through
    // the facade, which covers both directions.
    state->setIsNewActivity(true);
    EXPECT_TRUE(activities->getIsNewActivity());
    state->setIsNewActivity(false);
    EXPECT_FALSE(state->getIsNewActivity());
    // Empties the stocks and the table again, because the component outlives this test.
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
    // The second text is much shorter than the first, so anything left in the reused buffer would
    // show up behind "[1,2]".
    EXPECT_EQ(component->JsonGetString(second), "[1,2]");
    EXPECT_EQ(GameData::getInstance()->JsonGetString(first), R"({"userName":"","deviceNumber":"d-1"})");
}

TEST(DataComponent, RandomIntegersStayInTheirRange) {
    // A fixed seed makes the 5000 draws the same on each run, so the demand below that all 100
    // values turn up cannot fail by chance.
    Vesk_Rand48Stream::gameState().seed(11);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        // A range of one value gives that value whatever the generator draws.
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
    // The draw r is scaled by r / 2^31 over the hi - lo + 1 values and counted up from lo: 2^30 is
    // one half, and half of the ten values 0..9 gives 5. Single precision steps by 128 just below
    // 2^31, so 2^31 - 64 lies halfway and rounds up to 2^31; the result must then be held at hi.
    // The negative ranges check that counting starts at lo, as r = 0 gives -8 for -8..-3.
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
        // Puts the generator in the state whose next draw is r, so one call of getRandomInt meets
        // exactly that value.
        Vesk_Rand48Stream::gameState().setState(stateBefore(c.r));
        EXPECT_EQ(DataComponent::getRandomInt(c.lo, c.hi), c.expected) << c.r << " " << c.lo << ".." << c.hi;
    }
}

// Without an installed sender a backend call fails before httpSend
// returns, as a client without a backend answers; with one the call goes
// there whole. The language is the installed source's.
TEST(DataComponent, BackendCallsAndTheLanguageGoWhereTheyAreInstalled) {
    std::vector<std::string> events;
    DataComponent::httpSend("getLadderNum", "{}", [&](bool ok, const std::string& body) {
        events.push_back(std::string(ok ? "ok " : "failed ") + "[" + body + "]");
    });
    events.push_back("returned");
    // "failed []" stands before "returned": the callback ran inside httpSend, with an empty body.
    EXPECT_EQ(events, (std::vector<std::string>{"failed []", "returned"}));
    EXPECT_EQ(DataComponent::getLocalLang(), "");

    DataComponent::BackendCallback kept;
    DataComponent::setBackendSender(
        [&](const std::string& function, const std::string& body, const DataComponent::BackendCallback& callback) {
            events.push_back("send " + function + " " + body);
            // Keeps the callback instead of calling it, so that the reply can come after httpSend
            // has returned, as over a real connection.
            kept = callback;
        });
    DataComponent::setLanguageSource([] { return std::string("zh-Hant"); });
    events.clear();
    DataComponent::httpSend("startLadder", R"({"userName":"ann"})", [&](bool ok, const std::string& body) {
        events.push_back(std::string(ok ? "ok " : "failed ") + "[" + body + "]");
    });
    events.push_back("returned");
    // Calling an empty std::function throws, so the test stops here if the sender was not reached.
    ASSERT_TRUE(kept);
    kept(true, R"({"ladderNum":2})");
    EXPECT_EQ(events, (std::vector<std::string>{R"(send startLadder {"userName":"ann"})", "returned",
                                                R"(ok [{"ladderNum":2}])"}));
    EXPECT_EQ(DataComponent::getLocalLang(), "zh-Hant");
    // The installed sender refers to locals of this test and must be removed before they go out of
    // scope; a later backend call would otherwise use dead references.
    DataComponent::setBackendSender(nullptr);
    DataComponent::setLanguageSource(nullptr);
}

}  // namespace
