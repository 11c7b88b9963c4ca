// The framework's network module: enveloped requests on the shared HTTP
// client and threaded downloads, against the backend stand-in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackendStandIn.h"
#include "FrameworkHarness.h"
#include "NetTestSupport.h"
#include "Vesk/Vesk_Network.h"
#include "base/MainThreadQueue.h"
#include "net/HttpClient.h"

namespace {

// Tests enveloped GET and POST requests made through the shared HTTP client, and downloads that
// write straight to a file. For requests, a helper sends one, pumps the main loop until the
// callback has stored its outcome here, and the test compares that with what the backend received.
// For downloads, the callbacks append to an event list and note whether they ran on the main
// thread. The envelope key and the client's time-outs are shared state that outlasts a single
// request.
struct Reply {
    bool ok = false;
    std::string body;
    std::string tag;
};

class NetworkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_backend = new BackendStandIn();
        ASSERT_TRUE(s_backend->start());
        // Large enough that progress can be watched, and of a known length: the download test
        // expects exactly 300000 bytes.
        s_backend->serve("file.bin", std::string(300000, 'd'));
    }
    static void TearDownTestSuite() { delete s_backend; }

    void SetUp() override {
        s_backend->forget();
        // The key belongs to the module and not to the fixture, so it is cleared before and after
        // each test; otherwise one test's key would change the bodies of the next.
        Vesk_Network::Http_setCrytionKey("");
    }
    void TearDown() override { Vesk_Network::Http_setCrytionKey(""); }

    static Vesk_Network::Request_Info info(uint8_t envelope = 0) {
        Vesk_Network::Request_Info request;
        // Only the base address; the path passed with each request supplies the rest.
        request.m_sUrl = s_backend->url("");
        request.m_nEnvelope = envelope;
        return request;
    }

    // Sends one request and waits for its callback.
    Reply post(const Vesk_Network::Request_Info& request, const std::string& path, const std::string& data,
               bool get = false) {
        Reply reply;
        bool done = false;
        auto callback = [&](bool ok, const std::string& body, const std::string& tag) {
            reply = Reply{ok, body, tag};
            done = true;
        };
        if (get) {
            // The two calls use different tags, so a returned tag also shows which of them was
            // made.
            Vesk_Network::Http_get(request, path, data, callback, "t-get");
        } else {
            Vesk_Network::Http_post(request, path, data, callback, "t-post");
        }
        // Waits for the callback and not for success, since a failed request calls back as well.
        EXPECT_TRUE(nettest::pumpUntil([&] { return done; }, 20000)) << path;
        return reply;
    }

    static std::string lastBody() {
        const auto requests = s_backend->requests();
        // The marker keeps a request that never arrived apart from one that arrived with an empty
        // body.
        return requests.empty() ? std::string("<none>") : requests.back().body;
    }

    FrameworkHarness harness;
    static BackendStandIn* s_backend;
};

BackendStandIn* NetworkTest::s_backend = nullptr;

TEST_F(NetworkTest, WithoutAKeyTheEnvelopeLetsDataThrough) {
    // Envelope mode 2 is asked for, but no key is set, so both the request and the reply pass
    // unchanged.
    const Reply reply = post(info(2), "/2.0/functions/plain", "{\"a\":1}");
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.body, "{\"ok\":true}");
    EXPECT_EQ(reply.tag, "t-post");
    EXPECT_EQ(lastBody(), "{\"a\":1}");
    EXPECT_EQ(Vesk_Network::Http_encryption("x", 1), "x");
    EXPECT_EQ(Vesk_Network::Http_decryption("x", 2), "x");
}

TEST_F(NetworkTest, EnvelopeRoundTripAndRepliesOutOfForm) {
    Vesk_Network::Http_setCrytionKey("K3yOfTheTestsOnly16");
    // The quotes in the text show that content which would need escaping in JSON survives the
    // wrapping.
    const std::string wrapped = Vesk_Network::Http_encryption("pong \"1\"", 2);
    ASSERT_EQ(wrapped.rfind("{\"data\":\"", 0), 0u);
    ASSERT_EQ(wrapped.substr(wrapped.size() - 2), "\"}");
    const std::string bare = Vesk_Network::Http_encryption("pong \"1\"", 1);
    // Mode 2 is the mode 1 text placed in a "data" member. The equality also shows that the same
    // key and text give the same cipher text on every call here.
    EXPECT_EQ(wrapped, "{\"data\":\"" + bare + "\"}");

    s_backend->script("wrapped", {200, wrapped});
    Reply reply = post(info(2), "/2.0/functions/wrapped", "ping");
    EXPECT_TRUE(reply.ok);
    // The callback gets the text already decrypted, in the mode that the request named.
    EXPECT_EQ(reply.body, "pong \"1\"");
    // The backend saw the wrapped form of "ping", which is decrypted here with the same key to
    // check it.
    EXPECT_EQ(Vesk_Network::Http_decryption(lastBody(), 2), "ping");
    EXPECT_EQ(lastBody().rfind("{\"data\":\"", 0), 0u);

    s_backend->script("bare", {200, bare});
    reply = post(info(1), "/2.0/functions/bare", "ping");
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.body, "pong \"1\"");
    EXPECT_EQ(Vesk_Network::Http_decryption(lastBody(), 1), "ping");

    // Every reply here comes with status 200, so only its form is wrong for the mode beside it:
    // text that was never enciphered, the wrong member, a missing wrapper, damaged cipher text or
    // nothing at all.
    const struct {
        const char* what;
        std::string reply;
        uint8_t mode;
    } wrong[] = {
        {"plain text", "pong", 2},
        {"another member", "{\"body\":\"" + bare + "\"}", 2},
        {"bare cipher for the wrapped form", bare, 2},
        {"not cipher text", "{\"data\":\"bm90IGNpcGhlcg==\"}", 2},
        {"cipher text cut short", bare.substr(0, bare.size() - 4), 1},
        {"empty", "", 1},
    };
    for (const auto& c : wrong) {
        s_backend->script("wrong", {200, c.reply});
        reply = post(info(c.mode), "/2.0/functions/wrong", "ping");
        // A reply that cannot be opened counts as a failure, and the raw text is withheld from the
        // caller, though the tag still comes back.
        EXPECT_FALSE(reply.ok) << c.what;
        EXPECT_EQ(reply.body, "") << c.what;
        EXPECT_EQ(reply.tag, "t-post") << c.what;
    }
}

TEST_F(NetworkTest, GetCarriesNoBodyAndSendsTheGivenHeaderLinesInOrder) {
    Vesk_Network::Request_Info request = info();
    // Empty entries are mixed in to show that they do not disturb the header lines around them.
    request.m_vHeaders = {"X-First: 1", "", "X-Second: 2", ""};
    const Reply reply = post(request, "/echo", "ignored", true);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.tag, "t-get");
    EXPECT_EQ(reply.body.rfind("GET\n", 0), 0u);
    const size_t first = reply.body.find("X-First: 1\n");
    const size_t second = reply.body.find("X-Second: 2\n");
    EXPECT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    // The echoed request ends at the blank line after its headers, so the data given to the GET
    // was dropped.
    EXPECT_EQ(reply.body.substr(reply.body.size() - 2), "\n\n");  // no body
}

TEST_F(NetworkTest, AnErrorStatusIsASuccessAndAFailedTransferIsNot) {
    Reply reply = post(info(), "/status/404", "");
    // The flag speaks of the transfer and not of the HTTP status, so a caller that cares about a
    // 404 has to find it in the body.
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.body, "status 404");
    Vesk_Network::Request_Info refused = info();
    // Nothing is expected to listen on this port, so the connection itself fails and there is no
    // body to hand over.
    refused.m_sUrl = "https://127.0.0.1:1";
    reply = post(refused, "/x", "data");
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.body, "");
    EXPECT_EQ(reply.tag, "t-post");
}

TEST_F(NetworkTest, ATimeOutOfZeroKeepsTheClientsOwn) {
    eng::HttpClient* client = eng::HttpClient::getInstance();
    // Two different values, so that mixing up the connect and read time-outs would show.
    client->setTimeoutForConnect(17);
    client->setTimeoutForRead(19);
    Vesk_Network::Request_Info request = info();
    post(request, "/status/200", "");
    EXPECT_EQ(client->getTimeoutForConnect(), 17);
    EXPECT_EQ(client->getTimeoutForRead(), 19);
    request.m_nConnectTimeout = 5;
    // Each time-out is applied on its own: 5 replaces the client's 17, while -1, like zero, leaves
    // the 19 alone.
    request.m_nReadTimeout = -1;
    post(request, "/status/200", "");
    // The 5 is still there after the request has ended, because it is set on the shared client;
    // later requests without a time-out inherit it.
    EXPECT_EQ(client->getTimeoutForConnect(), 5);
    EXPECT_EQ(client->getTimeoutForRead(), 19);
}

TEST_F(NetworkTest, AnImmediateRequestDoesNotWaitForTheQueue) {
    std::vector<std::string> order;
    Vesk_Network::Request_Info slow = info();
    // Started first and answered late, this request occupies the queue. Another queued request
    // would have to come second, so the immediate one finishing first shows that it went around.
    Vesk_Network::Http_get(
        slow, "/delay/1500", "", [&](bool, const std::string&, const std::string& tag) { order.push_back(tag); },
        "queued");
    Vesk_Network::Request_Info fast = info();
    fast.m_bImmediate = true;
    Vesk_Network::Http_get(
        fast, "/status/200", "", [&](bool, const std::string&, const std::string& tag) { order.push_back(tag); },
        "immediate");
    // Waits for both, because each callback writes to a local of this test.
    ASSERT_TRUE(nettest::pumpUntil([&] { return order.size() == 2; }, 20000));
    EXPECT_EQ(order, (std::vector<std::string>{"immediate", "queued"}));
}

// What one download reported, in order of arrival. Once a callback has run off the main thread,
// onMain stays false whatever follows.
struct DownloadReport {
    std::vector<std::string> events;  // "progress <received> <expected>", "result <code>"
    bool onMain = true;
    bool ended = false;
};

// The callback keeps only the pointer, so the report must live until the result has come in; the
// tests pump until it has ended.
Vesk_Network::ResultCallback resultInto(DownloadReport* report) {
    return [report](int tag, int code) {
        // Tag first, then code: a download tagged 9 that ends with code 0 is noted as "result 9
        // 0".
        report->events.push_back("result " + std::to_string(tag) + " " + std::to_string(code));
        report->onMain = report->onMain && eng::MainThreadQueue::instance().isMainThread();
        report->ended = true;
    };
}

TEST_F(NetworkTest, ADownloadReportsItsProgressAndItsEndOnTheMainThread) {
    DownloadReport report;
    double lastReceived = 0;
    const Vesk_Network::ProgressCallback progress = [&](int tag, double received, double expected) {
        EXPECT_EQ(tag, 9);
        // The received figure is a running total and not the size of the latest piece, so it may
        // repeat but not fall.
        EXPECT_GE(received, lastReceived);
        lastReceived = received;
        report.events.push_back("progress");
        report.onMain = report.onMain && eng::MainThreadQueue::instance().isMainThread();
        // The total may not be known yet, so it is compared only when one is given.
        if (expected > 0) {
            EXPECT_EQ(expected, 300000.0);
        }
    };
    const std::string path = harness.writablePath() + "file.bin";
    ASSERT_TRUE(
        Vesk_Network::Http_download({s_backend->url("/files/file.bin"), path}, resultInto(&report), progress, 9));
    ASSERT_TRUE(nettest::pumpUntil([&] { return report.ended; }, 20000));
    EXPECT_TRUE(report.onMain);
    // At least one progress report must come besides the result, and the result must be the last
    // event.
    ASSERT_GE(report.events.size(), 2u);
    EXPECT_EQ(report.events.back(), "result 9 0");
    EXPECT_EQ(lastReceived, 300000.0);
    EXPECT_EQ(nettest::readFile(path), std::string(300000, 'd'));
}

TEST_F(NetworkTest, FailedDownloadsReportTheirCodeAndLeaveNoFile) {
    // Here a 404 is a failure, unlike with GET and POST, where the error page is handed over as a
    // success. The middle number is the tag, 3, and the last one the code.
    const struct {
        std::string url;
        const char* result;
    } cases[] = {
        {s_backend->url("/status/404"), "result 3 22"},
        {"https://127.0.0.1:1/file.bin", "result 3 7"},
        // Stops sending after one byte: aborted after 5 s below 1 byte per second.
        {s_backend->url("/stall"), "result 3 28"},
    };
    for (const auto& c : cases) {
        DownloadReport report;
        const std::string path = harness.writablePath() + "failed.bin";
        // Without a progress callback the end is still reported.
        Vesk_Network::Http_download({c.url, path}, resultInto(&report), nullptr, 3);
        // The limit has to exceed the five seconds that the stalled transfer takes to be given up.
        ASSERT_TRUE(nettest::pumpUntil([&] { return report.ended; }, 20000)) << c.url;
        // The comparison is exact, so a failed download ends with one result and no second report.
        EXPECT_EQ(report.events, std::vector<std::string>{c.result}) << c.url;
        // The whole writable folder is listed, so a partial file under any other name would be
        // noticed too.
        EXPECT_TRUE(nettest::listFiles(harness.writablePath()).empty()) << c.url;
    }
}

TEST_F(NetworkTest, ADownloadWhosePathCannotBeCreatedReportsNothing) {
    DownloadReport report;
    int progressCalls = 0;
    // The folders in this path do not exist, so the file cannot be opened, and the download ends
    // before anything is sent.
    Vesk_Network::Http_download(
        {s_backend->url("/files/file.bin"), harness.writablePath() + "no/such/folder/f.bin"}, resultInto(&report),
        [&](int, double, double) { ++progressCalls; }, 4);
    // The record is released on the main thread (the sanitizer build checks
    // it is not leaked); nothing else happens.
    nettest::pumpUntil([] { return false; }, 500);
    // Unlike a failed transfer, this case makes no callback, so callers cannot rely on a result to
    // learn of it. The empty request list shows that the backend was not contacted.
    EXPECT_FALSE(report.ended);
    EXPECT_EQ(progressCalls, 0);
    EXPECT_TRUE(s_backend->requests().empty());
}

}  // namespace
