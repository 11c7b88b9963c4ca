// The platform side's answers, message by message, and their arrival on
// the main thread.

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/ResComponent.h"
#include "PlatTestSupport.h"
#include "Platform/PlatDispatch.h"
#include "Platform/PlatMsg.h"
#include "Platform/SDKManager.h"
#include "Vesk/Vesk_Plat.h"
#include "Vesk/Vesk_Plat_Ad.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/FakeJavaSide.h"

namespace {

// Most tests send a message with answer(), which posts it from the fake Java side and drains the
// main-thread queue, and then check what the game stored, logged or called back. Bus notifications
// come later than that, so tests that listen for them also call tick(), which runs 13 frames of
// 1/60 s, about 0.22 s of game time.
class PlatDispatchTest : public PlatformTest {
protected:
    // One logic tick: the deferred notifications reach their listeners.
    void tick() { harness.stepFrames(13, 1.0f / 60.0f); }
};

// What one friend-list callback received. Users are kept as "id/name/picture" texts, because the
// user objects are gone once the callback has returned.
struct Friends {
    bool called = false;
    bool ok = false;
    std::vector<std::string> ids;
};

// The callback has to delete the users it is handed, so each one is copied to text first and then
// freed. The pointers in `list` dangle afterwards.
void keepFriends(Friends* out, const std::vector<SocialUserData*>& list, bool ok) {
    out->called = true;
    out->ok = ok;
    for (SocialUserData* user : list) {
        out->ids.push_back(user->m_sId + "/" + user->m_sName + "/" + user->m_sPicture);
        delete user;
    }
}

// The payload is split at "@_@". "a@_@b" gives two pieces and fails, "i@_@n@_@p@_@extra" gives
// four and the last is ignored, and "@_@@_@" gives three empty pieces, which still count as a
// login.
TEST_F(PlatDispatchTest, LoginNeedsThreePiecesAndOtherwiseForgetsTheUser) {
    const struct {
        const char* payload;
        bool ok;
        const char* user;  // id/name/picture, null for no user
    } cases[] = {
        {"i@_@n@_@p", true, "i/n/p"}, {"i@_@n@_@p@_@extra", true, "i/n/p"},
        {"0", false, nullptr},        {"", false, nullptr},
        {"a@_@b", false, nullptr},    {"@_@@_@", true, "//"},
    };
    for (const auto& c : cases) {
        // An earlier user is stored first; otherwise the empty "//" expected after a failed login
        // would prove nothing.
        plat_setUserData(SocialUserData("old", "Old", "old.jpg"));
        bool called = false;
        // Starts as the opposite of the expected result, so the check passes only if the callback
        // really delivered the flag.
        bool ok = !c.ok;
        SocialUserData* got = nullptr;
        SDKManager::loginToSocialService([&](SocialUserData* user, bool success) {
            called = true;
            ok = success;
            got = user;
        });
        eng::LogCapture log;
        answer(33, c.payload);
        ASSERT_TRUE(called) << c.payload;
        EXPECT_EQ(ok, c.ok) << c.payload;
        EXPECT_TRUE(log.contains(c.ok ? "fb is login true" : "fb is login false")) << c.payload;
        const SocialUserData* kept = plat_GetUserData(1);
        const std::string keptText = kept->m_sId + "/" + kept->m_sName + "/" + kept->m_sPicture;
        if (c.user == nullptr) {
            EXPECT_EQ(got, nullptr) << c.payload;
            EXPECT_EQ(keptText, "//") << c.payload;
        } else {
            // On success the callback gets the stored user itself, not a copy, so unlike the
            // friend lists it is not deleted here.
            EXPECT_EQ(got, kept) << c.payload;
            EXPECT_EQ(keptText, c.user) << c.payload;
        }
    }
    // Each of the six login requests sent exactly one message, and the answers caused no further
    // ones.
    EXPECT_EQ(takeSent().size(), std::size(cases));
}

// Pieces are taken three at a time and an incomplete rest is dropped:
// "a@_@A@_@pa@_@b@_@B@_@pb@_@c" has seven pieces, which make two friends and leave "c" over. A
// payload without a separator is a failure, while "@_@" alone is a success with no friends.
TEST_F(PlatDispatchTest, FriendListsAreWholeTriplesAndGoToTheirOwnCallback) {
    const struct {
        const char* payload;
        bool ok;
        std::vector<std::string> friends;
    } cases[] = {
        {"", false, {}},
        {"no separator", false, {}},
        {"@_@", true, {}},
        {"a@_@A@_@pa@_@b@_@B@_@pb@_@c", true, {"a/A/pa", "b/B/pb"}},
        {"a@_@A@_@pa@_@", true, {"a/A/pa"}},
    };
    // 35 answers the ordinary list and 36 the invitable one. Both requests are open at once, so an
    // answer given to the wrong callback shows up in `other`.
    for (int id : {35, 36}) {
        for (const auto& c : cases) {
            // Both callbacks refer to these locals, so both requests must be answered before the
            // iteration ends; a callback left waiting would write to dead objects later.
            Friends shown;
            Friends invitable;
            SDKManager::getSocialFriendList(
                [&](const std::vector<SocialUserData*>& list, bool ok) { keepFriends(&shown, list, ok); });
            SDKManager::getSocialInviteFriendList(
                [&](const std::vector<SocialUserData*>& list, bool ok) { keepFriends(&invitable, list, ok); });
            answer(id, c.payload);
            const Friends& got = id == 35 ? shown : invitable;
            const Friends& other = id == 35 ? invitable : shown;
            EXPECT_TRUE(got.called) << id << " " << c.payload;
            EXPECT_FALSE(other.called) << id << " " << c.payload;
            EXPECT_EQ(got.ok, c.ok) << id << " " << c.payload;
            EXPECT_EQ(got.ids, c.friends) << id << " " << c.payload;
            // The other list's request still waits; answer it.
            answer(id == 35 ? 36 : 35, "");
        }
    }
}

// The answer is split at commas and needs at least two pieces. "h,b,c" yields b and c, and ",b"
// yields b because its empty first piece is the one dropped; "x" is a single piece and fails.
TEST_F(PlatDispatchTest, InviteAnswerDropsItsFirstPiece) {
    const struct {
        const char* payload;
        bool ok;
        std::vector<std::string> ids;
    } cases[] = {
        {"0", false, {}}, {"x", false, {}}, {"", false, {}}, {"h,b,c", true, {"b", "c"}}, {",b", true, {"b"}},
    };
    for (const auto& c : cases) {
        bool called = false;
        bool ok = !c.ok;
        // Starts non-empty, so the failing cases show that the callback was passed an empty list
        // and did not merely leave this one alone.
        std::vector<std::string> ids{"untouched"};
        SDKManager::inviteFriends(
            {"b", "c"},
            [&](bool success, const std::vector<std::string>& invited) {
                called = true;
                ok = success;
                ids = invited;
            },
            "come");
        answer(37, c.payload);
        EXPECT_TRUE(called) << c.payload;
        EXPECT_EQ(ok, c.ok) << c.payload;
        EXPECT_EQ(ids, c.ids) << c.payload;
    }
}

// The economy logs the flag and the order of each result it handles, and
// keeps every successful JSON result as a payment record.
TEST_F(PlatDispatchTest, PurchaseResultSucceedsOnALeadingZeroAndReachesTheEconomyOneFrameLater) {
    // The first character is the result and the rest is the JSON: "0{...o1...}" logs flag 1 with
    // order o1, while a leading 1 logs flag 0 and keeps no record. A bare "0" succeeds but has no
    // JSON to keep. The id is read as a leading number, so "16xyz" acts as 16.
    const struct {
        const char* id;
        const char* payload;
        const char* handled;  // the economy's log line
        const char* record;   // the record kept, or null
    } cases[] = {
        {"16", "0{\"orderID\":\"o1\"}", "充值结果返回：1--o1", "{\"orderID\":\"o1\"}"},
        {"16", "1{\"orderID\":\"o2\"}", "充值结果返回：0--o2", nullptr},
        {"16", "", "充值结果返回：0--", nullptr},
        {"16", "0", "充值结果返回：1--", nullptr},
        {"16xyz", "0{\"orderID\":\"o5\"}", "充值结果返回：1--o5", "{\"orderID\":\"o5\"}"},
    };
    ResComponent* economy = ResComponent::getInstance();
    for (const auto& c : cases) {
        eng::LogCapture log;
        // Records pile up in the shared economy from case to case, so each case compares with the
        // count before it.
        const size_t before = economy->getPaymentRecords().size();
        // Called directly because answer() would drain the queue straight away and hide the
        // one-frame delay being tested.
        plat_onMessageFromPlat(c.id, c.payload);
        EXPECT_FALSE(log.contains("充值结果返回")) << "not in the same frame";
        eng::MainThreadQueue::instance().runPending();
        EXPECT_TRUE(log.contains(c.handled)) << c.payload;
        if (c.record != nullptr) {
            ASSERT_EQ(economy->getPaymentRecords().size(), before + 1) << c.payload;
            EXPECT_EQ(economy->getPaymentRecords().back(), c.record);
        } else {
            EXPECT_EQ(economy->getPaymentRecords().size(), before) << c.payload;
        }
    }
}

// 17 reports a verified purchase and 18 a refused one, and the answer's "msg" becomes
// "vertifyInfo". The queue run inside answer() is enough here, whereas a purchase result waits for
// a further run.
TEST_F(PlatDispatchTest, VerificationResultsGoToTheEconomyAtOnce) {
    std::vector<std::string> reports;
    DataComponent::setCustomNetSender(
        [&](const std::string& function, const std::string& body, const DataComponent::BackendCallback&) {
            reports.push_back(function + " " + body);
        });
    answer(17, R"({"orderID":"o","msg":"fine"})");
    answer(18, R"({"orderID":"o","msg":"bad"})");
    // The sender refers to the local `reports`, so it must be taken out before the test returns.
    DataComponent::setCustomNetSender(nullptr);
    EXPECT_EQ(reports,
              (std::vector<std::string>{R"(paymentVertify {"vertifyRet":true,"orderID":"o","vertifyInfo":"fine"})",
                                        R"(paymentVertify {"vertifyRet":false,"orderID":"o","vertifyInfo":"bad"})"}));
}

// The payload is compared as text, not read as a number: " 1" and "11" leave the game logged out
// just as "0" does.
TEST_F(PlatDispatchTest, SocialFlagIsSetOnlyByExactlyOne) {
    const struct {
        const char* payload;
        bool authorized;
    } cases[] = {{"1", true}, {" 1", false}, {"1 ", false}, {"", false}, {"0", false}, {"true", false}, {"11", false}};
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected value, so every case, including the
        // false ones, has to change it.
        plat_setAuthorized(!c.authorized);
        eng::LogCapture log;
        answer(32, c.payload);
        EXPECT_EQ(plat_IsServiceAuthorized(1), c.authorized) << "'" << c.payload << "'";
        EXPECT_TRUE(log.contains(c.authorized ? "fb is login" : "fb is logout"));
    }
}

TEST_F(PlatDispatchTest, DeviceIdIsStored) {
    answer(100, "device-7");
    EXPECT_EQ(plat_getUUID(), "device-7");
    EXPECT_EQ(Vesk_Plat::getUUID(), "device-7");
}

TEST_F(PlatDispatchTest, IdsTheGameDoesNotActOnChangeNothing) {
    harness.startApp();
    auto* like = listen("mac_notify_Facebook_Like");
    plat_setUUID("kept");
    // "abc" has no leading number and so counts as id 0. The payload "1" is the one that message
    // 32 would take as authorized.
    for (const char* id : {"14", "15", "34", "40", "0", "abc", "2", "99"}) {
        plat_onMessageFromPlat(id, "1");
    }
    // Both the queue and the logic tick run before the checks, since an unwanted effect could
    // still be waiting in either.
    eng::MainThreadQueue::instance().runPending();
    tick();
    EXPECT_EQ(plat_getUUID(), "kept");
    EXPECT_FALSE(plat_IsServiceAuthorized(1));
    EXPECT_TRUE(like->payloads.empty());
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(PlatDispatchTest, ShareLikeAndAdAnswersArePostedForTheNextLogicTick) {
    harness.startApp();
    auto* like = listen("mac_notify_Facebook_Like");
    auto* share = listen("mac_notify_Facebook_Share");
    auto* received = listen("mac_notify_ad_receive");
    answer(38, "liked");
    answer(39, "");
    answer(41, "{\"x\":1}");
    // answer() has already handled the messages, so an empty recorder here shows that the
    // notification itself is held back until the tick.
    EXPECT_TRUE(like->payloads.empty());
    EXPECT_TRUE(share->payloads.empty());
    tick();
    EXPECT_EQ(like->payloads, std::vector<std::string>{"liked"});
    EXPECT_EQ(share->payloads, std::vector<std::string>{""});
    EXPECT_EQ(received->payloads, std::vector<std::string>{"{\"x\":1}"});
}

// Only a JSON true notifies; false and the number 1 are reports of an ad that is not ready. A
// "plat" that is not a text, or a missing "isReady", sends no notification, while an empty "plat"
// still does.
TEST_F(PlatDispatchTest, AdReadyNeedsATextPlatformAndAnIsReadyMember) {
    harness.startApp();
    auto* ready = listen("mac_notify_ad_ready");
    const struct {
        const char* payload;
        bool notified;
        const char* notifiedWith;
    } cases[] = {
        {R"({"plat":"ads-a","isReady":true})", true, "ads-a"},
        {R"({"plat":"ads-b","isReady":false})", false, ""},
        {R"({"plat":"ads-c","isReady":1})", false, ""},
        {R"({"plat":"","isReady":true})", true, ""},
        {R"({"plat":5,"isReady":true})", false, ""},
        {R"({"plat":"ads-d"})", false, ""},
        {"not json", false, ""},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the count below covers that case's report only.
        ready->payloads.clear();
        answer(42, c.payload);
        tick();
        EXPECT_EQ(ready->payloads.size(), c.notified ? 1u : 0u) << c.payload;
        if (c.notified) {
            EXPECT_EQ(ready->payloads[0], c.notifiedWith);
        }
    }
    EXPECT_TRUE(Vesk_Plat_Ad::getAdReadyStatus(0, {"ads-a"}));
    // The empty name is not ready here, even though its report above said true and was notified.
    EXPECT_FALSE(Vesk_Plat_Ad::getAdReadyStatus(0, {"ads-b", "ads-c", "ads-d", ""}));
    // A later report replaces the entry.
    answer(42, R"({"plat":"ads-a","isReady":false})");
    EXPECT_FALSE(Vesk_Plat_Ad::getAdReadyStatus(0, {"ads-a"}));
}

// Both members must be present, and the listener gets the whole payload unchanged. The answer
// without "ret" and the array "[1]" are dropped, leaving one notification out of three answers.
TEST_F(PlatDispatchTest, GoogleAnswerNeedsFuncAndRet) {
    harness.startApp();
    auto* google = listen("mac_notify_Google_Plus");
    answer(50, R"({"func":"plus","ret":"anything"})");
    answer(50, R"({"func":"plus"})");
    answer(50, "[1]");
    tick();
    EXPECT_EQ(google->payloads, std::vector<std::string>{R"({"func":"plus","ret":"anything"})"});
}

// The callback is used up by the first answer with a text "func". An answer that cannot be
// delivered does not use it up.
TEST_F(PlatDispatchTest, SystemServiceAnswerReachesItsCallbackOnce) {
    std::vector<std::string> got;
    Vesk_Plat::setCallback_system_service(
        [&](const std::string& func, const std::string& payload) { got.push_back(func + " " + payload); });
    const std::string lookup = R"({"func":"getIpByHostname","info":{"code":0}})";
    answer(90, R"({"func":7})");  // not a text: dropped, the callback still waits
    answer(90, lookup);
    // Capturing starts after the first two answers, so the single line counted below belongs to
    // the repeated one.
    eng::LogCapture log;
    answer(90, lookup);  // nothing waits any more
    EXPECT_EQ(got, std::vector<std::string>{"getIpByHostname " + lookup});
    EXPECT_EQ(log.lineCount(), 1);
}

// Threads may interleave freely; only the order within each thread is fixed. The payload "2:7" is
// the eighth message of thread 2.
TEST_F(PlatDispatchTest, AnswersFromSeveralThreadsArriveOnTheMainThreadInOrder) {
    harness.startApp();
    auto* share = listen("mac_notify_Facebook_Share");
    const int threads = 4;
    const int perThread = 50;
    std::vector<std::thread> senders;
    for (int k = 0; k < threads; ++k) {
        senders.emplace_back([k] {
            for (int i = 0; i < perThread; ++i) {
                eng::FakeJavaSide::instance().postMsgFromJava(39, std::to_string(k) + ":" + std::to_string(i));
            }
        });
    }
    // After the joins all 200 messages are waiting, and the tick below both handles them and
    // delivers their notifications.
    for (std::thread& t : senders) {
        t.join();
    }
    // Nothing happens off the main thread.
    tick();
    ASSERT_EQ(share->payloads.size(), static_cast<size_t>(threads * perThread));
    std::map<int, int> next;
    for (const std::string& payload : share->payloads) {
        const int k = std::stoi(payload.substr(0, payload.find(':')));
        const int i = std::stoi(payload.substr(payload.find(':') + 1));
        // A thread not seen before starts at 0 in the map. Setting the next number from `i` makes
        // one gap fail once instead of failing every later message.
        EXPECT_EQ(i, next[k]) << payload;
        next[k] = i + 1;
    }
}

}  // namespace
