// Every flow through the in-process Java side with its default answers,
// which come from its answer threads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/ResComponent.h"
#include "NetTestSupport.h"
#include "PlatTestSupport.h"
#include "Platform/PlatMsg.h"
#include "Platform/SDKManager.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Plat.h"
#include "Vesk/Vesk_Plat_Ad.h"
#include "base/MainThreadQueue.h"
#include "net/FakeJavaSide.h"

namespace {

class JavaSideFlowsTest : public PlatformTest {
protected:
    // The base set-up runs first and the default answers are installed on top of it; a test may
    // then replace single answers.
    void SetUp() override {
        PlatformTest::SetUp();
        eng::FakeJavaSide::instance().installDefaultScript();
    }
};

TEST_F(JavaSideFlowsTest, StartUpMessagesFillTheInformationAndTheBridgeState) {
    // Authorization is switched on by hand, so the false at the end has to come from the messages
    // and not from the starting state.
    plat_setAuthorized(true);
    eng::FakeJavaSide::instance().start();
    // The UUID is the only thing waited for. The checks below read once, so they count on their
    // messages having been handled by then.
    ASSERT_TRUE(waitFor([] { return !plat_getUUID().empty(); }));
    EXPECT_EQ(Vesk_App::getInstance()->m_appInfo.m_sAppName, "Orbisfall");
    EXPECT_EQ(Vesk_App::getInstance()->m_appInfo.m_sChannel, "desktop");
    EXPECT_FALSE(plat_IsServiceAuthorized(1));  // 32 "0" came after 1 and 100
}

TEST_F(JavaSideFlowsTest, LoginFriendsAndInvite) {
    std::string user;
    SDKManager::loginToSocialService(
        [&](SocialUserData* u, bool ok) { user = ok ? u->m_sId + " " + u->m_sName : "-"; });
    ASSERT_TRUE(waitFor([&] { return !user.empty(); }));
    EXPECT_EQ(user, "fake-user-1 Fake Player");

    std::vector<std::string> friends;
    std::vector<std::string> invitable;
    // Makes one callback per list. The pointer is captured by value, because the parameter is gone
    // when the callback runs; the vector it points to must outlive the answer.
    auto keep = [](std::vector<std::string>* into) {
        return [into](const std::vector<SocialUserData*>& list, bool ok) {
            // The outcome goes in first, so even an empty or failed list makes the vector
            // non-empty and ends the wait.
            into->push_back(ok ? "ok" : "failed");
            for (SocialUserData* f : list) {
                into->push_back(f->m_sId);
                // The callback owns the entries it is given, so each is deleted once its id has
                // been copied.
                delete f;
            }
        };
    };
    // Both requests are under way together, and each answer must reach its own callback.
    SDKManager::getSocialFriendList(keep(&friends));
    SDKManager::getSocialInviteFriendList(keep(&invitable));
    ASSERT_TRUE(waitFor([&] { return !friends.empty() && !invitable.empty(); }));
    EXPECT_EQ(friends, (std::vector<std::string>{"ok", "fake-friend-1", "fake-friend-2"}));
    EXPECT_EQ(invitable, friends);

    std::vector<std::string> invited;
    SDKManager::inviteFriends(
        {"fake-friend-1", "fake-friend-2"},
        [&](bool ok, const std::vector<std::string>& ids) {
            invited = ids;
            // The outcome is put in front of the ids, so one comparison covers success, ids and
            // their order.
            invited.insert(invited.begin(), ok ? "ok" : "failed");
        },
        "join me");
    ASSERT_TRUE(waitFor([&] { return !invited.empty(); }));
    EXPECT_EQ(invited, (std::vector<std::string>{"ok", "fake-friend-1", "fake-friend-2"}));
}

TEST_F(JavaSideFlowsTest, PurchaseThenItsVerification) {
    std::vector<std::string> reports;
    // Takes the place of the network sender: bodies for the verification report are kept, calls to
    // other functions are dropped, and no backend callback is run.
    DataComponent::setCustomNetSender(
        [&](const std::string& function, const std::string& body, const DataComponent::BackendCallback&) {
            if (function == "paymentVertify") {
                reports.push_back(body);
            }
        });
    // Message 17 must lead to a report with true and message 18 to one with false; the order
    // number is built from the same digits, "o-17" or "o-18".
    const struct {
        const char* verification;
        const char* report;
    } cases[] = {{"17", R"({"vertifyRet":true,"orderID":"o-17","vertifyInfo":"m"})"},
                 {"18", R"({"vertifyRet":false,"orderID":"o-18","vertifyInfo":"m"})"}};
    for (const auto& c : cases) {
        const std::string order = std::string("o-") + c.verification;
        const std::string result = R"({"channel":0,"coins":60,"ex":"2","orderID":")" + order + "\"}";
        // One request 16 gets two answers in a row: the purchase result, with "0" in front of its
        // JSON, and then the verification. The payment record is expected to hold the JSON without
        // that digit.
        eng::FakeJavaSide::instance().setAnswers(
            16, {{"16", "0" + result}, {c.verification, R"({"orderID":")" + order + R"(","msg":"m"})"}});
        SDKManager::payToBuyCoin(60, "com.tessaly.plumvale.pileofcoins", "2", 0, 100);
        const std::vector<std::string>& records = ResComponent::getInstance()->getPaymentRecords();
        // The lists still hold the first purchase during the second pass, so being non-empty
        // proves nothing there; the last entries must match this order. Record and report are
        // waited for together, as both follow from answers that come later.
        ASSERT_TRUE(waitFor([&] {
            return !reports.empty() && reports.back() == c.report && !records.empty() && records.back() == result;
        })) << order;
    }
    // The sender refers to the local reports, so it must be taken out before the test returns.
    DataComponent::setCustomNetSender(nullptr);
}

TEST_F(JavaSideFlowsTest, AdReadinessAndTheHostLookup) {
    Vesk_Plat_Ad::postAdReadyStatus(0, {"fake-ads"});
    // The status is polled, because the post only asks and the answer arrives later from another
    // thread.
    ASSERT_TRUE(waitFor([] { return Vesk_Plat_Ad::getAdReadyStatus(0, {"fake-ads"}); }));

    std::string answer;
    Vesk_Plat::setCallback_system_service(
        [&](const std::string& func, const std::string& text) { answer = func + " " + text; });
    // The lookup gets a full URL, and only the host part may come back: neither port 9 nor the
    // path appears in the answer.
    Vesk_Plat::os_system_service_getIpByHostname("https://127.0.0.1:9/2.0/functions/");
    ASSERT_TRUE(waitFor([&] { return !answer.empty(); }));
    EXPECT_EQ(
        answer,
        R"(getIpByHostname {"func":"getIpByHostname","info":{"code":0,"hostname":"127.0.0.1","ip":"127.0.0.1"}})");
}

}  // namespace
