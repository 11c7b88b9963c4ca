// The local notifications of the background and their cancelling.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameData/GameData.h"
#include "Platform/PlatMsg.h"
#include "Platform/SDKManager.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Vesk_App.h"
#include "net/FakeJavaSide.h"
#include "support/GameTestSupport.h"

namespace {

class SDKManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::GameTestSupport::beginTest();
        auto* model = new Abs_Vesk_GameModel();
        model->addStringRes("tips", "push_notice_life_max", "lives \"full\"");
        model->addStringRes("tips", "push_notice_time_max", "come back");
        Vesk_App::getInstance()->setModel(model);
    }

    void TearDown() override {
        SDKManager::getInstance()->setGameStateQueries(nullptr, nullptr);
        orbis::test::GameTestSupport::endTest();
    }

    void setState(bool on, int fullLifeTime) {
        SDKManager::getInstance()->setGameStateQueries([on]() { return on; },
                                                       [fullLifeTime]() { return fullLifeTime; });
    }

    // What reached the platform side, as (id, payload).
    static std::vector<std::pair<std::string, std::string>> sent() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& message : eng::FakeJavaSide::instance().sent()) {
            out.emplace_back(message.id, message.payload);
        }
        return out;
    }
};

const std::string kSleep = R"({"id":"applicationSleepTooLong","body":"come back","time":86400,"type":""})";

TEST_F(SDKManagerTest, FullLivesOnlyWhenAllowedAndLongerThan30Seconds) {
    const struct {
        bool on;
        int seconds;
        bool lives;
    } cases[] = {{true, 31, true}, {true, 30, false}, {true, 0, false}, {false, 3600, false}, {true, 3600, true}};
    for (const auto& c : cases) {
        eng::FakeJavaSide::instance().reset();
        setState(c.on, c.seconds);
        SDKManager::getInstance()->addLocalNotification();
        std::vector<std::pair<std::string, std::string>> expected;
        if (c.lives) {
            expected.emplace_back("12", R"({"id":"applicationLifesAreFull","body":"lives \"full\"","time":)" +
                                            std::to_string(c.seconds) + R"(,"type":""})");
        }
        expected.emplace_back("12", kSleep);
        EXPECT_EQ(sent(), expected) << c.on << " " << c.seconds;
    }
}

TEST_F(SDKManagerTest, WithoutGameStateOnlyTheLongAbsenceIsScheduled) {
    SDKManager::getInstance()->addLocalNotification();
    EXPECT_EQ(sent(), (std::vector<std::pair<std::string, std::string>>{{"12", kSleep}}));
}

TEST_F(SDKManagerTest, GameStateFlagIsOnFromTheStart) {
    EXPECT_TRUE(GameData::getInstance()->isLocalNotificationOn());
    SDKManager::getInstance()->setGameStateQueries(nullptr, []() { return 600; });
    SDKManager::getInstance()->addLocalNotification();
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_NE(sent()[0].second.find(R"("id":"applicationLifesAreFull")"), std::string::npos);
    EXPECT_NE(sent()[0].second.find(R"("time":600)"), std::string::npos);
    EXPECT_EQ(sent()[1], std::make_pair(std::string("12"), kSleep));
}

TEST_F(SDKManagerTest, RemovingSendsMessage13WithAnEmptyPayload) {
    SDKManager::getInstance()->removeLocalNofification();
    EXPECT_EQ(sent(), (std::vector<std::pair<std::string, std::string>>{{"13", ""}}));
}

}  // namespace
