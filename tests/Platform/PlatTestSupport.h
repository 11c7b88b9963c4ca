#pragma once
// What the platform bridge's tests share: a fresh framework (resource and
// writable folders) and the in-process Java side, the bridge's answer
// handler installed, and nothing left waiting from an earlier test.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FrameworkHarness.h"
#include "object/Ref.h"

using SentMessages = std::vector<std::pair<std::string, std::string>>;

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The platform side sends one message; it is handed to the main thread
    // and handled there.
    static void answer(int id, const std::string& payload);
    // Waits for the Java side's answer workers, then runs what they handed
    // to the main thread.
    static void settle();
    // Waits for the Java side's answer workers and runs what they handed to
    // the main thread, over and over, until `done` or the time-out.
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000);
    // What reached the platform side, as (id, payload), then forgets it.
    static SentMessages takeSent();
    // A resource file of the test's own (found through the search paths).
    void writeResource(const std::string& name, const std::string& text) { harness.writeResource(name, text); }

    class NotifyRecorder;
    // Records the payloads of `name` on the application's bus until the
    // test ends.
    NotifyRecorder* listen(const std::string& name);

    FrameworkHarness harness;

private:
    std::vector<NotifyRecorder*> m_recorders;
};

class BackendStandIn;

// A platform test whose suite runs the backend stand-in (HTTPS on
// 127.0.0.1), named for every channel in "deployment.json" while a test
// runs; each test starts with no requests recorded.
class BackendTest : public PlatformTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static BackendStandIn* s_backend;
};

class PlatformTest::NotifyRecorder : public eng::Ref {
public:
    void onNotify(const std::string& payload) { payloads.push_back(payload); }
    std::vector<std::string> payloads;
};
