// The platform's start-up message and the channel to the platform side.

#include <gtest/gtest.h>

#include "Platform/PlatMsg.h"
#include "Vesk/Vesk_App.h"
#include "base/MainThreadQueue.h"
#include "net/FakeJavaSide.h"
#include "net/JavaMessageRouter.h"
#include "support/GameTestSupport.h"

namespace {

class PlatMsgTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::GameTestSupport::beginTest(); }
    void TearDown() override { orbis::test::GameTestSupport::endTest(); }
};

TEST_F(PlatMsgTest, StartUpMessageFillsTheInformationRecords) {
    plat_msg_to_game(1, R"({"version": "1.2.3", "app_name": "Orbisfall", "app_channel": "store",
                            "app_dl_url": "https://example.invalid/app", "phoneVersion": "13",
                            "deviceName": "Pixel", "phoneModel": "P7", "extra": 5})");
    const Vesk_App* app = Vesk_App::getInstance();
    EXPECT_EQ(app->m_appInfo.m_sVersion, "1.2.3");
    EXPECT_EQ(app->m_appInfo.m_sReserved1, "");
    EXPECT_EQ(app->m_appInfo.m_sAppName, "Orbisfall");
    EXPECT_EQ(app->m_appInfo.m_sReserved2, "");
    EXPECT_EQ(app->m_appInfo.m_sChannel, "store");
    EXPECT_EQ(app->m_appInfo.m_sDownloadUrl, "https://example.invalid/app");
    EXPECT_EQ(app->m_deviceInfo.m_sOsVersion, "13");
    EXPECT_EQ(app->m_deviceInfo.m_sDeviceName, "Pixel");
    EXPECT_EQ(app->m_deviceInfo.m_sDeviceModel, "P7");

    // Every field is overwritten: a missing or mistyped member empties it.
    plat_msg_to_game(1, R"({"version": "2.0", "app_name": 7})");
    EXPECT_EQ(app->m_appInfo.m_sVersion, "2.0");
    EXPECT_EQ(app->m_appInfo.m_sAppName, "");
    EXPECT_EQ(app->m_appInfo.m_sChannel, "");
    EXPECT_EQ(app->m_deviceInfo.m_sDeviceModel, "");
}

TEST_F(PlatMsgTest, MalformedStartUpMessageAndOtherIdsChangeNothing) {
    Vesk_App* app = Vesk_App::getInstance();
    app->m_appInfo.m_sVersion = "kept";
    plat_msg_to_game(1, "{not json");
    plat_msg_to_game(2, R"({"version": "other"})");
    EXPECT_EQ(app->m_appInfo.m_sVersion, "kept");
}

TEST_F(PlatMsgTest, MessagesReachThePlatformSideAsDecimalIds) {
    eng::FakeJavaSide::instance().reset();
    plat_msg_to_plat(12, "{\"a\":1}");
    plat_msg_to_plat(-3, "");
    const auto sent = eng::FakeJavaSide::instance().sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, "12");
    EXPECT_EQ(sent[0].payload, "{\"a\":1}");
    EXPECT_EQ(sent[1].id, "-3");
    EXPECT_EQ(sent[1].payload, "");
}

TEST_F(PlatMsgTest, IdsAreTheNumberAtTheStartOfTheirText) {
    const struct {
        const char* text;
        int id;
    } cases[] = {{"1", 1}, {" 16", 16}, {"16abc", 16}, {"+7", 7}, {"-2", -2}, {"abc", 0}, {"", 0}, {"99999999999", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(plat_parseMessageId(c.text), c.id) << c.text;
    }
}

TEST_F(PlatMsgTest, AnswersReachTheGameOnTheMainThread) {
    eng::FakeJavaSide::instance().reset();
    plat_installMessageHandler();
    eng::FakeJavaSide::instance().postMsgFromJava(1, R"({"version": "9.9"})");
    eng::FakeJavaSide::instance().waitForWorkers();
    EXPECT_EQ(Vesk_App::getInstance()->m_appInfo.m_sVersion, "");  // not before the hand-over
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(Vesk_App::getInstance()->m_appInfo.m_sVersion, "9.9");
    eng::JavaMessageRouter::setHandler(nullptr);
}

}  // namespace
