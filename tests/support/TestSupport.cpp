#include "support/TestSupport.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "object/PoolManager.h"
#include "platform/FileUtils.h"

namespace orbis::test {

namespace {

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
    eng::PoolManager::getInstance()->drain();
    eng::MainThreadQueue::instance().setMainThread();
    eng::MainThreadQueue::instance().clear();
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
    // The one place where a test's handler of failed engine checks is put
    // in place, so that a failed check fails the running test. Nothing is
    // installed until the engine has a replaceable check handler.
}

void TestSupport::removeCheckHandler() {
    // The counterpart of installCheckHandler(): the engine's default
    // handler comes back.
}

}  // namespace orbis::test
