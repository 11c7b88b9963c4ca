// The economy's steps of the start-up: the day's sale-shop goods, and the
// login reply's activities.

#include <gtest/gtest.h>

#include <string>

#include "GameData/ActivityComponent.h"
#include "GameData/ShopComponent.h"
#include "PlayerStateFixture.h"
#include "platform/UserDefault.h"

namespace {

class StartupEconomyTest : public PlayerStateFixture {
protected:
    // ActivityComponent is a singleton, so activities applied by a login reply would stay for the
    // next test; they are cleared here before the base fixture tears down.
    void TearDown() override {
        ActivityComponent::getInstance()->reset();
        PlayerStateFixture::TearDown();
    }
};

TEST_F(StartupEconomyTest, TheStartUpDrawsTheDaysSaleGoods) {
    writeResource("shop.xml",
                  "<s><g k=\"1\"><life a=\"1\" b=\"0\" c=\"0\" d=\"0\" e=\"5\"/>"
                  "<item_1 a=\"2\" b=\"0\" c=\"1\" d=\"0\" e=\"5\"/></g></s>");
    ShopComponent::getInstance()->loadShopXml("shop.xml");
    openLevels(3);
    state()->InitGameData();
    EXPECT_EQ(ShopComponent::getInstance()->getTodayGoods().size(), 2u);
    const std::string stored = eng::UserDefault::getInstance()->getStringForKey("shopGoods");
    // With position 0, rfind can match at the very start alone, so this is a prefix test on the
    // saved string.
    EXPECT_EQ(stored.rfind(std::to_string(now()) + "_1_", 0), 0u) << stored;
}

TEST_F(StartupEconomyTest, TheLoginReplyHandsItsActivitiesOn) {
    ActivityComponent* activities = ActivityComponent::getInstance();
    // The first two rows share one body and differ in ok, so the failed reply alone explains the
    // missing activity. The other rows lack activityData, break off inside the JSON or have an
    // array at the top.
    const struct {
        bool ok;
        const char* body;
        bool applied;
    } cases[] = {
        {false, R"({"userName": "u", "activityData": {"a": {"activityId": 8, "work": true}}})", false},
        {true, R"({"userName": "u", "activityData": {"a": {"activityId": 8, "work": true}}})", true},
        {true, R"({"userName": "u"})", false},
        {true, R"({"userName": "u", "activityData": {"a": )", false},
        {true, R"([{"activityData": {"a": {"activityId": 8, "work": true}}}])", false},
    };
    for (const auto& c : cases) {
        // The second row applies activity 8; without this reset the third would still find it.
        activities->reset();
        state()->NET_getServerUserData(c.ok, c.body);
        EXPECT_EQ(activities->getActivity(8) != nullptr, c.applied) << c.body;
        EXPECT_EQ(activities->getIsNewActivity(), c.applied) << c.body;
    }
}

}  // namespace
