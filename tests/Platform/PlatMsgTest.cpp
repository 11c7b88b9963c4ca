// The messages to the platform side and the requests built on them.

#include <gtest/gtest.h>

#include <functional>

#include "PlatTestSupport.h"
#include "Platform/PlatDispatch.h"
#include "Platform/PlatMsg.h"
#include "Vesk/Vesk_App.h"
#include "base/MainThreadQueue.h"
#include "net/FakeJavaSide.h"

namespace {

// The fake Java side records what the game sends, and takeSent() empties that record, so each
// check sees only the messages since the one before.
class PlatMsgTest : public PlatformTest {};

// Ids cross to the platform side as text, so -3 arrives as "-3", and an empty payload is still
// sent.
TEST_F(PlatMsgTest, MessagesReachThePlatformSideAsDecimalIds) {
    plat_msg_to_plat(12, "{\"a\":1}");
    plat_msg_to_plat(-3, "");
    EXPECT_EQ(takeSent(), (SentMessages{{"12", "{\"a\":1}"}, {"-3", ""}}));
}

TEST_F(PlatMsgTest, ConfigurationTextsGoToTheirOwnMethod) {
    plat_config_to_plat("cfg \"1\"");
    EXPECT_EQ(eng::FakeJavaSide::instance().configs(), std::vector<std::string>{"cfg \"1\""});
    // A configuration text has a channel of its own and must not also show up as a message with an
    // id.
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(PlatMsgTest, EachRequestIsOneMessage) {
    // Every request is checked for its exact messages, so an extra one fails too. Mail parts are
    // joined with "@_@" in the order subject, body, address. The last three cases expect nothing
    // sent, because the game answers them from its own side with the values that SetUp left.
    const struct {
        const char* what;
        std::function<void()> request;
        SentMessages sent;
    } cases[] = {
        {"login", [] { plat_LoginToService(1); }, {{"33", ""}}},
        {"logout", [] { plat_LogoutSocialService(1); }, {{"34", ""}}},
        {"friends", [] { plat_GetFriendList(1, false); }, {{"35", ""}}},
        {"invitable friends", [] { plat_GetFriendList(1, true); }, {{"36", ""}}},
        {"purchase", [] { plat_PayToBuyCoin("{\"id\":1}"); }, {{"16", "{\"id\":1}"}}},
        {"rating", [] { plat_rateApp(); }, {{"15", "1"}}},
        {"mail", [] { plat_MailToSupport("S", "B", "a@b"); }, {{"3", "S@_@B@_@a@b"}}},
        {"cancel notifications", [] { plat_RemoveLocalNofification(); }, {{"13", ""}}},
        {"notification",
         [] { plat_AddLocalNotification("n", "say \"hi\"", 90, ""); },
         {{"12", R"({"id":"n","body":"say \"hi\"","time":90,"type":""})"}}},
        {"invite",
         [] {
             plat_InviteFriends(1, {"a", "b", "c"}, "come");
         },
         {{"37", R"({"inviteInfo":"come","friends":"a,b,c"})"}}},
        {"invite nobody", [] { plat_InviteFriends(1, {}, "come"); }, {{"37", R"({"inviteInfo":"come","friends":""})"}}},
        // A quote in a text or an id cannot add a member.
        {"invite with quotes",
         [] { plat_InviteFriends(1, {"a\",\"x\":\"1"}, "\"}"); },
         {{"37", R"({"inviteInfo":"\"}","friends":"a\",\"x\":\"1"})"}}},
        {"device id", [] { EXPECT_EQ(plat_getUUID(), ""); }, {}},
        {"orientation", [] { EXPECT_TRUE(plat_DeviceOrientation()); }, {}},
        {"authorized", [] { EXPECT_FALSE(plat_IsServiceAuthorized(1)); }, {}},
    };
    for (const auto& c : cases) {
        c.request();
        EXPECT_EQ(takeSent(), c.sent) << c.what;
    }
}

// The user is forgotten on the request itself, without waiting for an answer. The getter still
// returns an object, with its texts emptied, so callers see empty fields and not null.
TEST_F(PlatMsgTest, LogoutForgetsTheUser) {
    plat_setUserData(SocialUserData("id", "name", "pic"));
    plat_LogoutSocialService(1);
    const SocialUserData* user = plat_GetUserData(1);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->m_sId, "");
    EXPECT_EQ(user->m_sName, "");
    EXPECT_EQ(user->m_sPicture, "");
}

// Leading blanks and a sign are accepted and reading stops at the first other character, so
// "16abc" is 16. Text without a number gives 0, and so does 99999999999, which is beyond the
// 2147483647 a 32-bit int can hold.
TEST_F(PlatMsgTest, IdsAreTheNumberAtTheStartOfTheirText) {
    const struct {
        const char* text;
        int id;
    } cases[] = {{"1", 1}, {" 16", 16}, {"16abc", 16}, {"+7", 7}, {"-2", -2}, {"abc", 0}, {"", 0}, {"99999999999", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(plat_parseMessageId(c.text), c.id) << c.text;
    }
}

TEST_F(PlatMsgTest, StartUpMessageFillsTheInformationRecords) {
    // The unknown member "extra" is ignored, and the two reserved fields, which no member of this
    // message fills, stay empty.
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

// A message that does not parse must leave the records alone, unlike a valid object with missing
// members, which empties those fields. Id 2 carries a proper version, but only id 1 may fill the
// records.
TEST_F(PlatMsgTest, MalformedStartUpMessageAndOtherIdsChangeNothing) {
    Vesk_App* app = Vesk_App::getInstance();
    app->m_appInfo.m_sVersion = "kept";
    plat_msg_to_game(1, "{not json");
    plat_msg_to_game(2, R"({"version": "other"})");
    EXPECT_EQ(app->m_appInfo.m_sVersion, "kept");
}

}  // namespace
