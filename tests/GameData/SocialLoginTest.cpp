// The social login: the platform's login through the in-process Java side,
// the one-time reward, the backend login "FaceBook_Login" against the
// backend stand-in with its status table, the timing of the two
// notifications and the login repeated after the game's login.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/LevelComponent.h"
#include "SocialFixture.h"

namespace {

class SocialLoginTest : public SocialFixture {
protected:
    static LevelComponent* levels() { return LevelComponent::getInstance(); }
    static std::string loginBody(const std::string& fbId) {
        return R"({"userName":"ann","fbId":")" + fbId + R"(","deviceNumber":"device-7"})";
    }
    // Logs in on the platform and waits for the backend's reply.
    void loginAndWait(size_t replies) {
        state()->FBLogin();
        ASSERT_TRUE(waitForReplies(replies));
    }
};

TEST_F(SocialLoginTest, TheRewardIsPaidOnceAcrossARestartAlsoWhenTheBackendLoginFails) {
    script("FaceBook_Login", "down", 503);
    const int gold = state()->getMoney();
    ASSERT_FALSE(state()->isFBReward());

    loginAndWait(1);
    EXPECT_EQ(state()->getMoney(), gold + 20);
    EXPECT_TRUE(state()->isFBReward());
    EXPECT_EQ(bodiesOf("FaceBook_Login"), Texts{loginBody("fake-user-1")});
    EXPECT_EQ(logLines("-----使用FB登陆服务器失败"), 1u);
    // The friend list is asked whatever the backend answered.
    EXPECT_EQ(eng::FakeJavaSide::instance().sent(35).size(), 1u);
    // The social texts keep the platform's user.
    EXPECT_EQ(state()->getFBId(), "fake-user-1");
    EXPECT_EQ(state()->getFBName(), "Fake Player");
    EXPECT_EQ(state()->getFBIcon(), "https://127.0.0.1/pictures/fake-user-1.jpg");

    restart();
    EXPECT_TRUE(state()->isFBReward());
    EXPECT_EQ(state()->getFBId(), "");
    script("FaceBook_Login", R"({"FBStatus":1,"NeedUpdate":0})");
    loginAndWait(2);
    EXPECT_EQ(state()->getMoney(), gold + 20);
    EXPECT_EQ(bodiesOf("FaceBook_Login").size(), 2u);
}

TEST_F(SocialLoginTest, ARefusedPlatformLoginSendsNothingAndPaysNothing) {
    eng::FakeJavaSide::instance().setAnswers(33, {{"33", "0"}});
    const int gold = state()->getMoney();
    state()->FBLogin();
    ASSERT_TRUE(waitFor([this] { return !postsOf("notify_fb_connect").empty(); }));
    EXPECT_EQ(postsOf("notify_fb_connect"), Texts{"0 (next tick)"});
    EXPECT_EQ(state()->getMoney(), gold);
    EXPECT_FALSE(state()->isFBReward());
    EXPECT_TRUE(bodiesOf("FaceBook_Login").empty());
    EXPECT_TRUE(m_dialog.empty());
    EXPECT_EQ(logLines("连接FB:0"), 1u);
}

// The reply's "FBStatus" by "NeedUpdate": the upload, the level records,
// the user name, the achievement code and the save.
TEST_F(SocialLoginTest, TheReplyFollowsTheStatusTable) {
    const char* const userData = R"(,"userData":{"userName":"bob","checkpoint":["1|500|2|0","2|300|1|1"]})";
    struct Case {
        int status;
        int needUpdate;
        bool withUserData;
        size_t uploads;
        int firstScore;  // level 1's best score after the reply (900 local)
        const char* name;
        bool achievement;
        bool saved;
    };
    const Case cases[] = {
        {2, 0, true, 1, 900, "ann", false, false},  // upload, no save
        {2, 1, true, 1, 900, "bob", true, true},    // upload; the name only
        {3, 1, true, 1, 900, "bob", true, true},    // merge keeps the better score, then upload
        {4, 1, true, 1, 500, "bob", true, true},    // overwrite, then upload
        {5, 1, true, 1, 500, "bob", true, true},
        {1, 1, true, 0, 900, "bob", true, true},    // any other status: the name only
        {3, 0, true, 0, 900, "ann", false, false},  // no update: records stay
        {4, 0, true, 0, 900, "ann", false, false},
        {5, 0, true, 0, 900, "ann", false, false},
        {3, 1, false, 0, 900, "ann", false, true},  // no user data: only the save
    };
    size_t replies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("FBStatus " + std::to_string(c.status) + " NeedUpdate " + std::to_string(c.needUpdate) +
                     (c.withUserData ? " with" : " without") + " userData");
        levels()->setCheckpointList({CheckPoint(1, 900, 3, false, false), CheckPoint(2, 0, 0, false, false)});
        state()->setUserName("ann");
        ASSERT_TRUE(state()->flushUserData());
        backend().forget();
        bus().clear();
        const size_t expectedReplies = replies + c.uploads;
        fb()->NET_FBLogin(true, R"({"FBStatus":)" + std::to_string(c.status) + R"(,"NeedUpdate":)" +
                                    std::to_string(c.needUpdate) + (c.withUserData ? userData : "") + "}");
        ASSERT_TRUE(waitForReplies(expectedReplies));
        replies = expectedReplies;
        EXPECT_EQ(bodiesOf("updateCheckpointData").size(), c.uploads);
        EXPECT_EQ(levels()->getCheckpointList().front()->m_nScore, c.firstScore);
        EXPECT_EQ(state()->getUserName(), c.name);
        EXPECT_EQ(state()->hasUnsavedUserData(), c.saved);
        EXPECT_EQ(fb()->getLoginStatus(), c.status);
        const Texts achievement =
            c.achievement ? Texts{"23_" + std::to_string(levels()->getCurrentCheckpointId())} : Texts{};
        EXPECT_EQ(postsOf("notify_achieve_target"), achievement);
    }
}

TEST_F(SocialLoginTest, MalformedRepliesCountAsZeroAndKeepTheName) {
    const struct {
        const char* reply;
        int messages;
    } cases[] = {
        {"not json", 0},
        {R"({"FBStatus":"3","NeedUpdate":"1","messageNum":4})", 4},
        {R"({"FBStatus":3.5,"NeedUpdate":1.0})", 0},
        // A count below none is none.
        {R"({"messageNum":-4})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ASSERT_TRUE(state()->flushUserData());
        friends()->setReceiveMessageNum(7);
        fb()->NET_FBLogin(true, c.reply);
        EXPECT_EQ(fb()->getLoginStatus(), 0);
        EXPECT_EQ(fb()->getUpdateFlag(), 0);
        EXPECT_EQ(friends()->getReceiveMessageNum(), c.messages);
        EXPECT_FALSE(state()->hasUnsavedUserData());
    }
    // A user name that is no text, or empty, is not taken; the records
    // still follow the status.
    for (const char* name : {R"(7)", R"("")"}) {
        SCOPED_TRACE(name);
        fb()->NET_FBLogin(true, std::string(R"({"FBStatus":1,"NeedUpdate":1,"userData":{"userName":)") + name + "}}");
        EXPECT_EQ(state()->getUserName(), "ann");
        EXPECT_TRUE(state()->hasUnsavedUserData());
    }
    // The success line gives the status, never the reply with its name.
    log().clear();
    fb()->NET_FBLogin(true, R"({"FBStatus":1,"NeedUpdate":1,"userData":{"userName":"secret-name"}})");
    EXPECT_EQ(logLines("FB登陆服务器成功:FBStatus 1, NeedUpdate 1"), 1u);
    EXPECT_FALSE(log().contains("secret-name"));
}

// "notify_fb_connect" is queued for the next tick after the backend
// request has gone; "notify_fb_disconnect" is delivered before the
// platform is asked to log out. The waiting dialog is shown before the
// request, so a reply that comes at once still removes it.
TEST_F(SocialLoginTest, TheNotificationsAndTheDialogKeepTheirOrder) {
    std::vector<std::string> events;
    DataComponent::setBackendSender(
        [&events](const std::string& function, const std::string&, const DataComponent::BackendCallback& callback) {
            events.push_back("send " + function);
            callback(false, std::string());  // no backend: the reply comes at once
        });
    DataComponent::setNotifyPoster([&events](const std::string& name, const std::string& payload, bool immediate) {
        events.push_back((immediate ? "post " : "queue ") + name + " " + payload +
                         (name == "notify_fb_disconnect"
                              ? " (logout asked " + std::to_string(eng::FakeJavaSide::instance().sent(34).size()) + ")"
                              : ""));
    });
    GameData::setWaitDialogHost({[&events](float seconds) { events.push_back("show " + std::to_string(int(seconds))); },
                                 [&events] { events.push_back("remove"); }});
    state()->FBLogin();
    ASSERT_TRUE(waitFor([&events] { return !events.empty() && events.back().rfind("queue", 0) == 0; }));
    state()->FBLogout();
    settle();
    const Texts expected{"show 30", "send FaceBook_Login", "remove", "queue notify_fb_connect 1",
                         "post notify_fb_disconnect  (logout asked 0)"};
    // The reward's gold change goes between (it is immediate).
    Texts kept;
    for (const std::string& event : events) {
        if (event.find("notify_money_change") == std::string::npos) {
            kept.push_back(event);
        }
    }
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(eng::FakeJavaSide::instance().sent(34).size(), 1u);
    // The logout keeps the last user's texts; the platform decides the login.
    EXPECT_EQ(state()->getFBId(), "fake-user-1");
    EXPECT_FALSE(state()->isFBLogined());
    DataComponent::setNotifyPoster(nullptr);
}

TEST_F(SocialLoginTest, TheLoginAfterTheGameLoginFollowsThePlatform) {
    // Not logged in: nothing.
    fb()->getFBServerData();
    settle();
    EXPECT_TRUE(bodiesOf("FaceBook_Login").empty());
    EXPECT_TRUE(postsOf("notify_fb_disconnect").empty());

    // Logged in without a user: a logout.
    plat_setAuthorized(true);
    fb()->getFBServerData();
    settle();
    EXPECT_EQ(postsOf("notify_fb_disconnect"), Texts{""});
    EXPECT_EQ(eng::FakeJavaSide::instance().sent(34).size(), 1u);
    EXPECT_TRUE(bodiesOf("FaceBook_Login").empty());

    // Logged in with a user: the whole backend flow, without a dialog.
    plat_setUserData(SocialUserData("u-9", "Nine", "https://127.0.0.1/9.jpg"));
    script("FaceBook_Login", R"({"FBStatus":1,"NeedUpdate":0})");
    const int gold = state()->getMoney();
    fb()->getFBServerData();
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(bodiesOf("FaceBook_Login"), Texts{loginBody("u-9")});
    EXPECT_EQ(state()->getMoney(), gold + 20);
    EXPECT_EQ(eng::FakeJavaSide::instance().sent(35).size(), 1u);
    EXPECT_EQ(m_dialog, Texts{"remove"});
}

}  // namespace
