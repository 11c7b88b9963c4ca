#include "support/TestSupport.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/Check.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "object/PoolManager.h"
#include "platform/FileUtils.h"

namespace orbis::test {

namespace {

// How long a test's end waits for the work it handed to workers.
constexpr double kWorkWaitSeconds = 60.0;

// The time zone the test process was started in (the test runner sets
// TZ=UTC), taken on the first reset; none when TZ was unset.
const std::optional<std::string>& startingTimeZone() {
    static const std::optional<std::string> zone = []() -> std::optional<std::string> {
        const char* tz = std::getenv("TZ");
        if (tz == nullptr) {
            return std::nullopt;
        }
        return std::string(tz);
    }();
    return zone;
}

}  // namespace

void TestSupport::beginTest(LayerReset above) {
    installCheckHandler();
    if (above != nullptr) {
        above();
    }
    resetBase();
}

void TestSupport::endTest(LayerReset above) {
    if (above != nullptr) {
        above();
    }
    resetBase();
    removeCheckHandler();
}

void TestSupport::resetBase() {
    eng::MainThreadQueue& queue = eng::MainThreadQueue::instance();
    // What a test handed to workers (an HTTP request, a picture, an answer
    // of the Java side) ends before the next test begins, so that it
    // reaches no other test; the queue leaves lockstep and the workers
    // their delay.
    queue.waitForWork(kWorkWaitSeconds);
    queue.setLockstep(false);
    queue.setWorkDelay(std::chrono::milliseconds(0));
    eng::PoolManager::getInstance()->drain();
    queue.setMainThread();
    queue.clear();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoots({""});
    files->setSearchPaths({""});
    eng::Clock::useSystem();
    eng::Log::setQuiet(false);
    // Only when a test changed it: other threads (a test server, a worker)
    // may be reading the environment.
    const std::optional<std::string>& zone = startingTimeZone();
    const char* current = std::getenv("TZ");
    if (zone.has_value() != (current != nullptr) || (current != nullptr && *zone != current)) {
        eng::Clock::setTimeZone(zone ? zone->c_str() : nullptr);
    }
}

void TestSupport::installCheckHandler() {
    // A failed engine check fails the running test. A test that expects a
    // check to fail records it with eng::CheckRecorder, which takes the
    // handler over for its own lifetime.
    eng::Check::setHandler([](const eng::CheckFailure& failure) {
        ADD_FAILURE_AT(failure.file.c_str(), failure.line)
            << "engine check failed: " << failure.message << " [" << failure.condition << "]";
    });
}

void TestSupport::removeCheckHandler() { eng::Check::setHandler(nullptr); }

}  // namespace orbis::test
