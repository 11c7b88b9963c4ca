#include "Clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace eng {
namespace {

struct ClockState {
    std::mutex mutex;
    bool manual = false;
    bool followFrames = false;
    double manualNow = 0.0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

}  // namespace

double Clock::now() {
    ClockState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.manual) {
            return s.manualNow;
        }
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::nowMillis() {
    ClockState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.manual) {
            return static_cast<int64_t>(s.manualNow * 1000.0);
        }
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::setNow(double epochSeconds) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.manual = true;
    s.manualNow = epochSeconds;
}

void Clock::advance(double seconds) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.manual) {
        s.manualNow += seconds;
    }
}

void Clock::useSystem() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.manual = false;
    s.followFrames = false;
}

bool Clock::isManual() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.manual;
}

void Clock::advanceWithFrames(bool on) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.followFrames = on;
}

void Clock::onFrame(double dt) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.manual && s.followFrames) {
        s.manualNow += dt;
    }
}

void Clock::setTimeZone(const char* tz) {
    if (tz == nullptr) {
        unsetenv("TZ");
    } else {
        setenv("TZ", tz, 1);
    }
    tzset();
}

}  // namespace eng
