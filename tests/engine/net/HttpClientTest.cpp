#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/CurlSupport.h"
#include "net/HttpClient.h"
#include "net/ScriptedHttpTransport.h"
#include "support/TestSupport.h"

using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;

namespace {

struct Completion {
    std::string tag;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    bool onMainThread = false;
    HttpClient* client = nullptr;
};

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new nettest::TempDir();
        s_certs = new nettest::TestCertificates();
        ASSERT_TRUE(nettest::makeCertificates(s_dir->path(), s_certs));
        s_http = new nettest::LoopbackServer();
        ASSERT_TRUE(s_http->start(s_dir->path()));
        s_https = new nettest::LoopbackServer();
        ASSERT_TRUE(s_https->start(s_dir->path(), s_certs));
    }
    static void TearDownTestSuite() {
        delete s_https;
        delete s_http;
        delete s_certs;
        delete s_dir;
    }

    void SetUp() override { orbis::test::TestSupport::beginTest(); }

    void TearDown() override {
        for (HttpRequest* r : m_owned) {
            r->release();
        }
        orbis::test::TestSupport::endTest();
    }

    // A request the test keeps one reference to until TearDown.
    HttpRequest* request(const std::string& url, const std::string& tag,
                         HttpRequest::Type type = HttpRequest::Type::GET) {
        auto* req = new HttpRequest();
        m_owned.push_back(req);
        req->setUrl(url);
        req->setTag(tag);
        req->setRequestType(type);
        req->setResponseCallback([this](HttpClient* client, HttpResponse* response) {
            Completion c;
            c.tag = response->getHttpRequest()->getTag();
            c.succeed = response->isSucceed();
            c.code = response->getResponseCode();
            c.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            c.error = response->getErrorBuffer();
            c.onMainThread = eng::MainThreadQueue::instance().isMainThread();
            c.client = client;
            m_done.push_back(c);
        });
        return req;
    }

    bool waitFor(size_t count, int timeoutMs = 10000) {
        return nettest::pumpUntil([&] { return m_done.size() >= count; }, timeoutMs);
    }

    const Completion* find(const std::string& tag) const {
        for (const Completion& c : m_done) {
            if (c.tag == tag) {
                return &c;
            }
        }
        return nullptr;
    }

    static nettest::TempDir* s_dir;
    static nettest::TestCertificates* s_certs;
    static nettest::LoopbackServer* s_http;
    static nettest::LoopbackServer* s_https;
    std::vector<Completion> m_done;
    std::vector<HttpRequest*> m_owned;
};

nettest::TempDir* HttpClientTest::s_dir = nullptr;
nettest::TestCertificates* HttpClientTest::s_certs = nullptr;
nettest::LoopbackServer* HttpClientTest::s_http = nullptr;
nettest::LoopbackServer* HttpClientTest::s_https = nullptr;

TEST_F(HttpClientTest, RunsRequestsOneAtATimeAndCompletesThemOnTheMainThreadInSendOrder) {
    auto client = HttpClient::create();
    const std::vector<std::string> tags = {"a", "b", "c", "d"};
    for (const std::string& tag : tags) {
        client->send(request(s_http->url("/slot/120"), tag));
    }
    // Nothing completes before the main thread runs its queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(m_done.empty());
    ASSERT_TRUE(waitFor(tags.size()));
    ASSERT_EQ(m_done.size(), tags.size());
    for (size_t i = 0; i < tags.size(); ++i) {
        EXPECT_EQ(m_done[i].tag, tags[i]);
        EXPECT_TRUE(m_done[i].succeed);
        EXPECT_TRUE(m_done[i].onMainThread);
        EXPECT_EQ(m_done[i].client, client.get());
        // The server never saw two of them at once.
        EXPECT_EQ(m_done[i].body, "active=1 peak=1") << tags[i];
    }
}

TEST_F(HttpClientTest, TwoClientsHaveIndependentWorkers) {
    HttpClient* shared = HttpClient::getInstance();
    EXPECT_EQ(shared, HttpClient::getInstance());
    auto second = HttpClient::create();
    shared->setTimeoutForRead(30);
    shared->send(request(s_http->url("/delay/2000"), "slow"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    second->send(request(s_http->url("/delay/0"), "fast"));
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(m_done[0].tag, "fast");
    EXPECT_EQ(m_done[0].client, second.get());
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(m_done[1].tag, "slow");
    EXPECT_EQ(m_done[1].client, shared);
}

TEST_F(HttpClientTest, ImmediateSendRunsOutsideTheQueue) {
    auto client = HttpClient::create();
    client->send(request(s_http->url("/delay/1500"), "queued"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client->sendImmediate(request(s_http->url("/delay/0"), "immediate"));
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(m_done[0].tag, "immediate");
    EXPECT_EQ(m_done[1].tag, "queued");
}

TEST_F(HttpClientTest, TimeOutsAreReadWhenTheWorkerStartsATransfer) {
    auto client = HttpClient::create();
    client->setTimeoutForConnect(10);
    client->setTimeoutForRead(10);
    client->send(request(s_http->url("/delay/400"), "first"));
    client->send(request(s_http->url("/delay/3000"), "second"));
    // Set after both were sent: the second transfer has not started yet.
    client->setTimeoutForRead(1);
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitFor(2));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const Completion* first = find("first");
    const Completion* second = find("second");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->succeed);
    EXPECT_FALSE(second->succeed);
    EXPECT_FALSE(second->error.empty());
    EXPECT_LT(seconds, 2.8);
}

TEST_F(HttpClientTest, KeepsStatusCodesAndBodiesWhateverTheStatus) {
    struct Case {
        std::string path;
        long code;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"/status/200", 200, "status 200"},         {"/status/201", 201, "status 201"},
        {"/status/404", 404, "status 404"},         {"/status/500", 500, "status 500"},
        {"/nul", 200, std::string("a\0b\0\0c", 6)},
    };
    auto client = HttpClient::create();
    for (const Case& c : cases) {
        client->send(request(s_http->url(c.path), c.path));
    }
    ASSERT_TRUE(waitFor(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(m_done[i].tag, cases[i].path);
        EXPECT_TRUE(m_done[i].succeed) << cases[i].path;
        EXPECT_EQ(m_done[i].code, cases[i].code) << cases[i].path;
        EXPECT_EQ(m_done[i].body, cases[i].body) << cases[i].path;
    }
}

TEST_F(HttpClientTest, AReplyPastTheSizeCapIsAFailedTransferWithNoBody) {
    struct Case {
        std::string path;
        bool succeed;
    };
    // Declared by Content-Length, or only counted as it arrives.
    const std::vector<Case> cases = {
        {"/bytes/1000", true},         {"/bytes/1001", false},         {"/bytes/300000", false},
        {"/bytes-unsized/1000", true}, {"/bytes-unsized/1001", false}, {"/bytes-unsized/300000", false},
    };
    auto client = HttpClient::create();
    for (const Case& c : cases) {
        HttpRequest* req = request(s_http->url(c.path), c.path);
        req->setMaxResponseSize(1000);
        client->send(req);
    }
    client->send(request(s_http->url("/bytes/300000"), "uncapped"));
    ASSERT_TRUE(waitFor(cases.size() + 1));
    for (const Case& c : cases) {
        const Completion* done = find(c.path);
        ASSERT_NE(done, nullptr) << c.path;
        EXPECT_EQ(done->succeed, c.succeed) << c.path;
        EXPECT_EQ(done->body, c.succeed ? std::string(1000, 'z') : std::string()) << c.path;
        if (!c.succeed) {
            EXPECT_EQ(done->error, "reply larger than 1000 bytes") << c.path;
        }
    }
    EXPECT_EQ(find("uncapped")->body.size(), 300000u);
}

TEST_F(HttpClientTest, TheSizeCapHoldsWhateverTheTransport) {
    auto client = HttpClient::create();
    auto transport = std::make_shared<eng::ScriptedHttpTransport>();
    transport->reply("https://backend/big", eng::ScriptedHttpTransport::completed(200, std::string(11, 'x')));
    client->setTransport(transport);
    HttpRequest* req = request("https://backend/big", "big");
    req->setMaxResponseSize(10);
    client->send(req);
    ASSERT_TRUE(waitFor(1));
    EXPECT_FALSE(m_done[0].succeed);
    EXPECT_TRUE(m_done[0].body.empty());
}

TEST_F(HttpClientTest, ATruncatedOrStalledTransferIsNotASuccess) {
    auto client = HttpClient::create();
    client->setTimeoutForConnect(2);
    client->setTimeoutForRead(2);
    client->send(request(s_http->url("/truncated"), "truncated"));
    client->send(request(s_http->url("/stall"), "stalled"));
    client->send(request(s_http->url("/status/200"), "after"));
    ASSERT_TRUE(waitFor(3));
    for (const char* tag : {"truncated", "stalled"}) {
        const Completion* c = find(tag);
        ASSERT_NE(c, nullptr) << tag;
        EXPECT_FALSE(c->succeed) << tag;
        EXPECT_FALSE(c->error.empty()) << tag;
    }
    // The worker goes on with the next request.
    const Completion* after = find("after");
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->succeed);
    EXPECT_EQ(after->body, "status 200");
}

TEST_F(HttpClientTest, PostSendsHeaderLinesInOrderAndTheWholeBody) {
    auto client = HttpClient::create();
    HttpRequest* req = request(s_http->url("/echo"), "post", HttpRequest::Type::POST);
    req->setHeaders(
        {"Content-Type:application/json", "X-ZRB-AppId: 0123abcd", "X-ZRB-APIKey:secret", "http_user_agent:Orbisfall"});
    const std::string body("{\"k\":1}\0tail", 12);
    req->setRequestData(body.data(), body.size());
    int marker = 7;
    req->setUserData(&marker);
    HttpRequest* seen = nullptr;
    void* seenUser = nullptr;
    std::string seenData;
    auto inner = req->getResponseCallback();
    req->setResponseCallback([&, inner](HttpClient* c, HttpResponse* r) {
        seen = r->getHttpRequest();
        seenUser = r->getHttpRequest()->getUserData();
        seenData.assign(seen->getRequestData(), seen->getRequestDataSize());
        inner(c, r);
    });
    client->send(req);
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(seen, req);
    EXPECT_EQ(seenUser, &marker);
    EXPECT_EQ(seenData, body);
    const std::string& echo = m_done[0].body;
    EXPECT_EQ(echo.rfind("POST\n", 0), 0u);
    size_t type = echo.find("Content-Type: application/json\n");
    size_t app = echo.find("X-ZRB-AppId: 0123abcd\n");
    size_t key = echo.find("X-ZRB-APIKey: secret\n");
    size_t agent = echo.find("http_user_agent: Orbisfall\n");
    ASSERT_NE(type, std::string::npos);
    ASSERT_NE(app, std::string::npos);
    ASSERT_NE(key, std::string::npos);
    ASSERT_NE(agent, std::string::npos);
    EXPECT_LT(type, app);
    EXPECT_LT(app, key);
    EXPECT_LT(key, agent);
    ASSERT_GE(echo.size(), body.size());
    EXPECT_EQ(echo.substr(echo.size() - body.size()), body);
}

TEST_F(HttpClientTest, GetFollowsRedirectsAndPostDoesNot) {
    auto client = HttpClient::create();
    client->send(request(s_http->url("/redirect"), "get"));
    HttpRequest* post = request(s_http->url("/redirect-temp"), "post", HttpRequest::Type::POST);
    post->setRequestData("x", 1);
    client->send(post);
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(m_done[0].code, 200);
    EXPECT_EQ(m_done[0].body.rfind("GET\n", 0), 0u);
    EXPECT_EQ(m_done[1].code, 307);
    EXPECT_EQ(m_done[1].body, "moved");
}

// A redirect may keep or raise the scheme, never lower it: after HTTPS the
// header lines must not go to a plain server in clear.
TEST_F(HttpClientTest, AnHttpsGetFollowsNoRedirectToPlainHttp) {
    nettest::LoopbackServer plain;
    ASSERT_TRUE(plain.start(s_dir->path()));
    auto client = HttpClient::create();
    client->setSslCaFile(s_certs->caFile);
    const std::string plainPort = std::to_string(plain.port());
    const std::string tlsPort = std::to_string(s_https->port());
    HttpRequest* down = request(s_https->url("/redirect-to/http/" + plainPort + "/echo"), "down");
    down->setHeaders({"X-ZRB-APIKey:header-secret"});
    client->send(down);
    client->send(request(s_https->url("/redirect-to/HTTP/" + plainPort + "/echo"), "down-upper-case"));
    client->send(request(s_https->url("/redirect-to/https/" + tlsPort + "/status/200"), "kept"));
    client->send(request(s_http->url("/redirect-to/https/" + tlsPort + "/status/200"), "raised"));
    client->send(request(s_http->url("/redirect-to/http/" + plainPort + "/status/200"), "plain"));
    ASSERT_TRUE(waitFor(5));
    const Completion* refused = find("down");
    const Completion* refusedUpper = find("down-upper-case");
    ASSERT_TRUE(refused && refusedUpper);
    EXPECT_FALSE(refused->succeed);
    EXPECT_FALSE(refusedUpper->succeed);
    for (const char* tag : {"kept", "raised", "plain"}) {
        const Completion* followed = find(tag);
        ASSERT_TRUE(followed) << tag;
        EXPECT_TRUE(followed->succeed) << tag;
        EXPECT_EQ(followed->body, "status 200") << tag;
    }

    // The plain server saw only the plain-to-plain redirect's target.
    client->send(request(plain.url("/count"), "count"));
    ASSERT_TRUE(waitFor(6));
    EXPECT_EQ(find("count")->body, "1");
}

TEST_F(HttpClientTest, HttpsVerifiesTheCertificateAndTheHostName) {
    auto untrusted = HttpClient::create();
    auto trusted = HttpClient::create();
    trusted->setSslCaFile(s_certs->caFile);
    untrusted->send(request(s_https->url("/status/200"), "untrusted"));
    trusted->send(request(s_https->url("/status/200"), "trusted"));
    trusted->send(request(s_https->urlWithHost("localhost", "/status/200"), "wrong-host"));
    ASSERT_TRUE(waitFor(3));
    const Completion* bad = find("untrusted");
    const Completion* good = find("trusted");
    const Completion* host = find("wrong-host");
    ASSERT_TRUE(bad && good && host);
    EXPECT_FALSE(bad->succeed);
    EXPECT_FALSE(bad->error.empty());
    EXPECT_TRUE(good->succeed);
    EXPECT_EQ(good->code, 200);
    EXPECT_EQ(good->body, "status 200");
    EXPECT_FALSE(host->succeed);
}

TEST_F(HttpClientTest, AConnectionFailureIsNotASuccessAndLogsNoSecret) {
    nettest::LoopbackServer gone;
    ASSERT_TRUE(gone.start(s_dir->path()));
    std::string url = gone.url("/status/200");
    gone.stop();
    auto client = HttpClient::create();
    HttpRequest* req = request(url + "?token=query-secret", "refused", HttpRequest::Type::POST);
    req->setHeaders({"X-ZRB-APIKey:header-secret"});
    req->setRequestData("body-secret", 11);
    eng::LogCapture log;
    client->send(req);
    ASSERT_TRUE(waitFor(1));
    EXPECT_FALSE(m_done[0].succeed);
    EXPECT_EQ(m_done[0].code, 0);
    EXPECT_FALSE(m_done[0].error.empty());
    // One line for the failure, without the key, the query or the body.
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_FALSE(log.contains("secret")) << log.text();
}

TEST_F(HttpClientTest, AFailedRequestLogsNoUserOrPasswordOfItsUrl) {
    nettest::LoopbackServer gone;
    ASSERT_TRUE(gone.start(s_dir->path()));
    const std::string port = std::to_string(gone.port());
    gone.stop();
    auto client = HttpClient::create();
    eng::LogCapture log;
    client->send(request("http://alice:hunter2@127.0.0.1:" + port + "/status/200", "refused"));
    ASSERT_TRUE(waitFor(1));
    EXPECT_FALSE(m_done[0].succeed);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("request to http://127.0.0.1/status/200 failed")) << log.text();
    EXPECT_FALSE(log.contains("alice")) << log.text();
    EXPECT_FALSE(log.contains("hunter2")) << log.text();
}

// Only the scheme, the host and the path: a log line never carries what a
// URL may hold beside them (credentials, tokens in the query), nor a line
// break of its own.
TEST(CurlSupport, UrlForLogKeepsOnlySchemeHostAndPath) {
    const struct {
        const char* url;
        const char* shown;
    } cases[] = {
        {"https://alice:hunter2@host/p?key=k#f", "https://host/p"},
        {"https://alice@host:8443/p", "https://host/p"},
        {"HTTP://a:b@c@host", "HTTP://host"},
        {"alice:hunter2@host/p", "host/p"},
        {"//alice:hunter2@host/p", "//host/p"},
        {"https://host/p@x", "https://host/p@x"},
        {"https://host?to=a@b", "https://host"},
        {"https://host:8443/path", "https://host/path"},
        {"http://[::1]:8080/x", "http://[::1]/x"},
        {"https://host/a\nb\tc", "https://host/a%0Ab%09c"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eng::CurlSupport::urlForLog(c.url), c.shown) << c.url;
    }
}

// A stand-in for a completion receiver such as a picture record.
class Receiver : public eng::Ref {};

TEST_F(HttpClientTest, TheClientHoldsARequestUntilItsCallbackRanAndTheRequestHoldsItsTarget) {
    const int64_t liveBefore = eng::Ref::liveObjectCount();
    auto client = HttpClient::create();
    auto* receiver = new Receiver();
    auto* req = new HttpRequest();
    req->setUrl(s_http->url("/delay/200"));
    unsigned int countInCallback = 0;
    unsigned int targetInCallback = 0;
    req->setResponseCallback(receiver, [&](HttpClient*, HttpResponse* r) {
        countInCallback = r->getHttpRequest()->getReferenceCount();
        targetInCallback = receiver->getReferenceCount();
        m_done.push_back(Completion());
    });
    EXPECT_EQ(receiver->getReferenceCount(), 2u);
    client->send(req);
    req->release();  // the sender lets go at once
    receiver->release();
    ASSERT_TRUE(waitFor(1));
    // The client's and the response's references; the receiver is held by the request.
    EXPECT_EQ(countInCallback, 2u);
    EXPECT_EQ(targetInCallback, 1u);
    // Afterwards both are gone.
    client.reset();
    EXPECT_EQ(eng::Ref::liveObjectCount(), liveBefore);
}

TEST_F(HttpClientTest, DestroyingAClientAbortsItsTransferAndDropsItsQueue) {
    auto client = HttpClient::create();
    client->setTimeoutForRead(30);
    client->send(request(s_http->url("/delay/5000"), "running"));
    client->send(request(s_http->url("/status/200"), "queued"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    eng::LogCapture log;
    auto started = std::chrono::steady_clock::now();
    client.reset();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 3.0);
    EXPECT_TRUE(log.contains("dropped"));
    nettest::pumpUntil([] { return false; }, 200);
    EXPECT_TRUE(m_done.empty());
    // The client let go of both requests: only the test's references remain.
    for (HttpRequest* r : m_owned) {
        EXPECT_EQ(r->getReferenceCount(), 1u);
    }
}

TEST_F(HttpClientTest, ScriptedTransportHoldsRepliesForFramesAndRecordsSettings) {
    auto client = HttpClient::create();
    auto transport = std::make_shared<eng::ScriptedHttpTransport>();
    transport->reply("https://backend/fn", eng::ScriptedHttpTransport::completed(200, std::string("ok\0!", 4)), 2);
    client->setTransport(transport);
    client->setTimeoutForConnect(10);
    client->setTimeoutForRead(10);
    client->send(request("https://backend/fn", "scripted", HttpRequest::Type::POST));
    client->send(request("https://backend/unknown", "unscripted"));
    ASSERT_TRUE(transport->waitForRequests(1, 5000));
    nettest::pumpUntil([] { return false; }, 100);
    EXPECT_TRUE(m_done.empty());
    transport->onFrame();
    nettest::pumpUntil([] { return false; }, 100);
    EXPECT_TRUE(m_done.empty());
    transport->onFrame();
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(m_done[0].tag, "scripted");
    EXPECT_EQ(m_done[0].body, std::string("ok\0!", 4));
    EXPECT_FALSE(m_done[1].succeed);
    auto seen = transport->requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, HttpRequest::Type::POST);
    EXPECT_EQ(seen[0].settings.connectTimeoutSeconds, 10);
    EXPECT_EQ(seen[0].settings.readTimeoutSeconds, 10);
}

}  // namespace
