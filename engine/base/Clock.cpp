/*
 * Serves one process-wide time, either the system clock or a stored number of seconds, chosen by a
 * flag that setNow sets and useSystem clears. That state sits behind one mutex, so time may be
 * read and moved from different threads. localTime and nextLocalMidnight go through the C library
 * and the process time zone instead, so setTimeZone has to come before them.
 */
#include "Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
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
            // Truncates toward zero: a clock fixed at 1.5 gives 1500.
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
    // Cleared too, so a clock fixed later stands still until advanceWithFrames is called again.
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
    // Makes the C library reread TZ, which the local time functions below depend on.
    tzset();
}

double Clock::localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    date.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    date.tm_isdst = -1;
    return static_cast<double>(std::mktime(&date));
}

void Clock::setLocalNow(int year, int month, int day, int hour, int minute, int second) {
    setNow(localTime(year, month, day, hour, minute, second));
}

double Clock::nextLocalMidnight(double epochSeconds) {
    // A plain cast would move a time before the epoch forward: -0.5 belongs to second -1, not 0.
    const std::time_t t = static_cast<std::time_t>(std::floor(epochSeconds));
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return static_cast<double>(t) + 86400.0;
    }
    // mktime carries the extra day over: from 31 January it gets day 32, which is 1 February.
    // Adding 86400 seconds would miss midnight on a day of 23 or 25 hours.
    return localTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday + 1, 0, 0, 0);
}

}  // namespace eng
