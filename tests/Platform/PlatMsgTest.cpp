// The platform's start-up message and the channel to the platform side.

#include <gtest/gtest.h>

#include "Platform/PlatMsg.h"
#include "Vesk/Vesk_App.h"
#include "base/Log.h"

namespace {

class PlatMsgTest : public ::testing::Test {
protected:
    void TearDown() override { Vesk_App::releaseInstance(); }
};

TEST_F(PlatMsgTest, StartUpMessageFillsTheInformationRecords)
{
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

TEST_F(PlatMsgTest, MalformedStartUpMessageAndOtherIdsChangeNothing)
{
    Vesk_App* app = Vesk_App::getInstance();
    app->m_appInfo.m_sVersion = "kept";
    plat_msg_to_game(1, "{not json");
    plat_msg_to_game(2, R"({"version": "other"})");
    EXPECT_EQ(app->m_appInfo.m_sVersion, "kept");
}

TEST_F(PlatMsgTest, WithoutAChannelMessagesAreDroppedWithALine)
{
    const PlatMsgSender previous = plat_setMessageSender(nullptr);
    eng::LogCapture log;
    plat_msg_to_plat(13, "");
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("13"));
    plat_setMessageSender(previous);
}

}  // namespace
