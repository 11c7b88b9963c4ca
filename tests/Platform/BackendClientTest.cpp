// The backend clients against the backend stand-in (HTTPS on 127.0.0.1).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BackendStandIn.h"
#include "NetTestSupport.h"
#include "PlatTestSupport.h"
#include "Platform/BaseDefine.h"
#include "Platform/CustomNet.h"
#include "Platform/DeploymentSettings.h"
#include "Platform/NetManager.h"
#include "Vesk/Vesk_Plat.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/FakeJavaSide.h"
#include "net/HttpClient.h"

namespace {

// What one callback delivered. The defaults read as a failed call with no text, so a reply that
// never came cannot pass for a success.
struct Reply {
    bool ok = false;
    std::string body;
    bool onMain = false;
};

class BackendClientTest : public BackendTest {
protected:
    // Sends one call and waits for its reply.
    Reply call(BackendClient& client, const std::string& function, const std::string& body) {
        // The callback writes into these locals by reference, which is why the call has to be
        // waited for here. After 20 seconds without an answer the expectation fails under the
        // function's name and the default Reply is returned.
        Reply reply;
        bool done = false;
        client.httpSend(function, body, [&](bool ok, const std::string& text) {
            reply = Reply{ok, text, eng::MainThreadQueue::instance().isMainThread()};
            done = true;
        });
        EXPECT_TRUE(nettest::pumpUntil([&] { return done; }, 20000)) << function;
        return reply;
    }

    // The header lines this layer sets, as they arrived, in order.
    static std::vector<std::string> ownHeaders(const BackendStandIn::Request& request) {
        std::vector<std::string> out;
        for (const std::string& line : request.headers) {
            for (const char* name : {"Content-Type:", "X-ZRB-AppId:", "X-ZRB-APIKey:", "http_user_agent:"}) {
                // rfind with start 0 matches only at the beginning of the line, so a name inside
                // another header's value does not count. Lines with other names, such as Host, are
                // left out, and the kept ones stay whole, including any blank after the colon.
                if (line.rfind(name, 0) == 0) {
                    out.push_back(line);
                }
            }
        }
        return out;
    }
};

TEST_F(BackendClientTest, ACallIsAPostToTheFunctionWithTheFourHeaderLinesInOrder) {
    NetManager client(0);
    EXPECT_EQ(client.getServerHostName(), "https://" + s_backend->host() + "/2.0/functions/");
    s_backend->script("userLogin", {200, R"({"uid":7})"});
    const std::string body = R"({"uuid":"device-1","name":"Ann"})";
    const Reply reply = call(client, "userLogin", body);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.body, R"({"uid":7})");
    EXPECT_TRUE(reply.onMain);
    const auto requests = s_backend->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/2.0/functions/userLogin");
    EXPECT_EQ(requests[0].body, body);
    // The comparison covers order and exact spacing: for channel 0 there is no blank after the
    // colon.
    EXPECT_EQ(ownHeaders(requests[0]), (std::vector<std::string>{"Content-Type:application/json", "X-ZRB-AppId:app0",
                                                                 "X-ZRB-APIKey:key0", "http_user_agent:Orbisfall"}));
}

TEST_F(BackendClientTest, ChannelsTenAndElevenPutABlankAfterTheColon) {
    for (int channel : {10, 11}) {
        // Drops the previous channel's request, so that the count of one below holds on each pass.
        s_backend->forget();
        CustomNet client(channel);
        EXPECT_TRUE(call(client, "getFriend", "{}").ok);
        const auto requests = s_backend->requests();
        ASSERT_EQ(requests.size(), 1u);
        const std::string n = std::to_string(channel);
        EXPECT_EQ(ownHeaders(requests[0]),
                  (std::vector<std::string>{"Content-Type:application/json", "X-ZRB-AppId: app" + n,
                                            "X-ZRB-APIKey: key" + n, "http_user_agent:Orbisfall"}))
            << channel;
    }
}

TEST_F(BackendClientTest, OnlyStatus200IsASuccessAndAFailureHandsBackTheRequestBody) {
    const struct {
        BackendStandIn::Step step;
        bool ok;
        // The mark "=" saves repeating the request body, which is built inside the loop and is the
        // same for each case.
        std::string body;  // what the callback gets; "=" for the request body
    } cases[] = {
        {{200, std::string("a\0b\0\0c", 6)}, true, std::string("a\0b\0\0c", 6)},
        {{200, ""}, true, ""},
        {{201, R"({"created":1})"}, false, "="},
        {{204, ""}, false, "="},
        {{404, "not here"}, false, "="},
        {{500, "oops"}, false, "="},
        {{200, "late", 0, true}, false, "="},  // the connection closes without a reply
    };
    NetManager client(0);
    for (const auto& c : cases) {
        s_backend->script("getVersion", c.step);
        // The zero byte sits in the middle of the body, so a body treated as a C string anywhere
        // on the way out or back would lose "tail" and fail the comparison.
        const std::string body = std::string(R"({"platform":"store","v":"1.0"})") + '\0' + "tail";
        const Reply reply = call(client, "getVersion", body);
        EXPECT_EQ(reply.ok, c.ok) << c.step.status;
        EXPECT_EQ(reply.body, c.body == "=" ? body : c.body) << c.step.status;
    }
    // Every request carried its whole body.
    for (const auto& request : s_backend->requests()) {
        // The 5 is the zero byte plus the four letters of "tail".
        EXPECT_EQ(request.body.size(), std::string(R"({"platform":"store","v":"1.0"})").size() + 5);
    }
}

TEST_F(BackendClientTest, TimeOutsAreSetJustBeforeSending) {
    eng::HttpClient* shared = eng::HttpClient::getInstance();
    // Both values start at 30, so the 10 read back after httpSend cannot be left over from an
    // earlier test.
    shared->setTimeoutForConnect(30);
    shared->setTimeoutForRead(30);
    NetManager client(0);
    client.httpSend("getLadderNum", "{}", nullptr);
    EXPECT_EQ(shared->getTimeoutForConnect(), 10);
    EXPECT_EQ(shared->getTimeoutForRead(), 10);
    // A call without a callback is still sent and cleaned up.
    EXPECT_TRUE(nettest::pumpUntil([] { return s_backend->requests().size() == 1; }, 20000));
    // Arrival at the server is not the end of a call: the shared client's queue must also become
    // empty, although there is no callback to report it.
    EXPECT_TRUE(nettest::pumpUntil([shared] { return shared->queuedCount() == 0; }, 20000));
    // The condition is never true, so this simply keeps pumping for 200 ms, giving late work a
    // chance to run while the client still exists.
    nettest::pumpUntil([] { return false; }, 200);
}

TEST_F(BackendClientTest, CustomNetIsNotHeldUpByTheSharedClient) {
    NetManager shared(0);
    CustomNet own(0);
    // The first reply is held back for 1500 ms. If both clients shared one queue, "fast" would
    // have to wait behind "slow" and the order would be reversed.
    s_backend->script("getVersion", {200, "slow", 1500});
    s_backend->script("getFriend", {200, "fast"});
    std::vector<std::string> order;
    shared.httpSend("getVersion", "{}", [&](bool, const std::string& body) { order.push_back(body); });
    // Waits until the slow request has reached the server, so the fast one is certain to be sent
    // second and can only win by not waiting.
    nettest::pumpUntil([] { return !s_backend->requests().empty(); }, 20000);
    own.httpSend("getFriend", "{}", [&](bool, const std::string& body) { order.push_back(body); });
    ASSERT_TRUE(nettest::pumpUntil([&] { return order.size() == 2; }, 20000));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(BackendClientTest, AChannelWithoutABackendFailsBeforeHttpSendReturns) {
    // None of these three channels is among the ones deploymentJson writes, which are 0, 10 and
    // 11.
    for (int channel : {5, -1, 1}) {
        eng::LogCapture log;
        NetManager client(channel);
        EXPECT_FALSE(client.getNetConfig().hasBackend());
        bool called = false;
        // Starts as the opposite of the expected result, so the checks below prove that the
        // callback overwrote both values.
        Reply reply{true, "x"};
        client.httpSend("userLogin", "{}", [&](bool ok, const std::string& body) {
            called = true;
            reply = Reply{ok, body};
        });
        // Nothing is pumped between the send and this check: the callback must have run inside
        // httpSend. Unlike a failure after sending, this one hands back an empty text and not the
        // request body.
        EXPECT_TRUE(called) << channel;
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.body, "");
        // The early failure must also cope with having no callback to tell.
        client.httpSend("userLogin", "{}", nullptr);
    }
    // A request sent by mistake would need time to arrive, so the empty list is only checked after
    // 200 ms of pumping.
    nettest::pumpUntil([] { return false; }, 200);
    EXPECT_TRUE(s_backend->requests().empty());
}

TEST_F(BackendClientTest, MissingOrRefusedSettingsLeaveTheChannelWithoutABackend) {
    // The cases are no settings at all, a channel without its key, a key with a line break, and
    // text that is not JSON. In the raw string the break is still a JSON escape; parsing turns it
    // into a real CR LF, which would start a header line of its own.
    const struct {
        const char* file;
        const char* logged;
    } cases[] = {
        {"{}", "no backend settings for channel 0"},
        {R"({"backend":{"firstHost":"h","channels":{"0":{"appId":"a"}}}})", "no backend settings for channel 0"},
        {R"({"backend":{"firstHost":"h","channels":{"0":{"appId":"a","apiKey":"k\r\nX-Evil: 1"}}}})",
         "backend.channels.0.apiKey refused"},
        {"not json", "no backend settings for channel 0"},
    };
    for (const auto& c : cases) {
        writeResource(DeploymentSettings::kFileName, c.file);
        // The capture opens before reload(), so messages written while the file is read are caught
        // as well as those from the lookup.
        eng::LogCapture log;
        DeploymentSettings::getInstance()->reload();
        NetConfig config;
        EXPECT_FALSE(BaseDefine::getNetConfig(0, config)) << c.file;
        EXPECT_TRUE(config.m_sUrl.empty());
        EXPECT_TRUE(log.contains(c.logged)) << c.file << "\n" << log.text();
        // A refused value must not be repeated in the log; only the name of its setting may
        // appear.
        EXPECT_FALSE(log.contains("X-Evil")) << c.file;
    }
    // The tree's sample names no host.
    writeResource(DeploymentSettings::kFileName,
                  nettest::readFile(std::string(ORBIS_SOURCE_DIR) + "/Resources/deployment.sample.json"));
    DeploymentSettings::getInstance()->reload();
    for (int channel : {0, 10, 11}) {
        NetConfig config;
        EXPECT_FALSE(BaseDefine::getNetConfig(channel, config)) << channel;
    }
}

// No reply holds more than the cap: one byte past it is a failed call that
// hands back the request's body, as any other failure; at the cap it is a
// reply like any other. Over both clients.
TEST_F(BackendClientTest, AReplyPastTheCapIsAFailure) {
    NetManager shared(0);
    CustomNet payments(10);
    // The casts give the list a single element type, as the two clients are of different classes.
    for (BackendClient* client : {static_cast<BackendClient*>(&shared), static_cast<BackendClient*>(&payments)}) {
        const std::string atCap(BackendClient::kMaxReplyBytes, 'x');
        s_backend->script("userPay", {200, atCap});
        Reply reply = call(*client, "userPay", R"({"orderID":"o"})");
        EXPECT_TRUE(reply.ok);
        EXPECT_EQ(reply.body.size(), atCap.size());
        // The same function is scripted again with one byte more, replacing the reply at the cap.
        s_backend->script("userPay", {200, atCap + "x"});
        reply = call(*client, "userPay", R"({"orderID":"o"})");
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.body, R"({"orderID":"o"})");
    }
}

// A body is sent as UTF-8 whatever bytes its texts held.
TEST_F(BackendClientTest, ABodyThatIsNotUtf8GoesWithReplacementCharacters) {
    s_backend->forget();
    CustomNet client(10);
    eng::LogCapture log;
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that the quote after it
    // breaks off. Each becomes its own replacement character, ef bf bd, so two are expected.
    call(client, "userPay", "{\"userName\":\"a\xff\xc3\"}");
    // Here c3 is followed by a9, a complete sequence, so the body must pass through unchanged and
    // without a log line.
    call(client, "userPay", "{\"userName\":\"\xc3\xa9\"}");
    const auto requests = s_backend->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "{\"userName\":\"a\xef\xbf\xbd\xef\xbf\xbd\"}");
    EXPECT_EQ(requests[1].body, "{\"userName\":\"\xc3\xa9\"}");
    const std::string text = log.text();
    const std::string line = "the body of \"userPay\" holds bytes that are not UTF-8";
    const size_t first = text.find(line);
    EXPECT_NE(first, std::string::npos);
    // Searching again from one past the first hit finds a second line if there is one.
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "one line, for the first body only";
}

TEST_F(BackendClientTest, NoKeyOrHeaderIsLogged) {
    eng::LogCapture log;
    {
        NetManager client(0);
        CustomNet other(10);
        // One call succeeds and one fails, so that both logging paths are searched for the ids and
        // keys.
        s_backend->script("userPay", {500, "no"});
        call(client, "userLogin", "{}");
        call(other, "userPay", "{}");
    }
    EXPECT_TRUE(log.contains("response code: 200"));
    EXPECT_TRUE(log.contains("response failed，error buffer:"));
    EXPECT_TRUE(log.contains("通信地址:https://" + s_backend->host() + "/2.0/functions/"));
    for (const char* secret : {"key0", "key10", "app0", "app10", "X-ZRB", "Content-Type"}) {
        EXPECT_FALSE(log.contains(secret)) << secret;
    }
}

TEST_F(BackendClientTest, TheHostLookupGetsTheWholeBaseUrlAndThePlatformTakesTheHostOutOfIt) {
    eng::FakeJavaSide::instance().installDefaultScript();
    NetManager client(0);
    std::string answered;
    Vesk_Plat::setCallback_system_service([&](const std::string&, const std::string& answer) { answered = answer; });
    // The base URL goes in whole, with scheme, port and path, yet the answer must name the bare
    // host 127.0.0.1.
    Vesk_Plat::os_system_service_getIpByHostname(client.getServerHostName());
    ASSERT_TRUE(nettest::pumpUntil([&] { return !answered.empty(); }, 5000));
    EXPECT_EQ(answered, R"({"func":"getIpByHostname","info":{"code":0,"hostname":"127.0.0.1","ip":"127.0.0.1"}})");
}

}  // namespace
