// Time helpers. The clock is the engine's, so tests and the headless host
// can fix it; calendar work uses the local time zone.

#include "Vesk/Vesk_Helper.h"

#include <cmath>
#include <cstdio>

#include "base/Clock.h"

namespace {

bool localCalendar(time_t t, std::tm& out) {
    return localtime_r(&t, &out) != nullptr;
}

}  // namespace

int Vesk_Helper::time_getCurrentTime() {
    // Seconds * 1000 + microseconds / 1000, kept in 32 bits (it wraps).
    return static_cast<int>(static_cast<uint32_t>(eng::Clock::nowMillis()));
}

int Vesk_Helper::time_now() {
    return static_cast<int>(static_cast<int64_t>(std::floor(eng::Clock::now())));
}

long Vesk_Helper::time_diff(const time_t* t1, const time_t* t2) {
    if (t1 == nullptr || t2 == nullptr) {
        return 0;
    }
    return static_cast<long>(*t2 - *t1);
}

bool Vesk_Helper::time_isSameDay(const time_t* t1, const time_t* t2) {
    if (t1 == nullptr || t2 == nullptr) {
        return false;
    }
    time_t apart = *t2 > *t1 ? *t2 - *t1 : *t1 - *t2;
    if (apart >= 86400) {
        return false;
    }
    std::tm a{};
    std::tm b{};
    return localCalendar(*t1, a) && localCalendar(*t2, b) && a.tm_yday == b.tm_yday;
}

std::string Vesk_Helper::time_ttos(const time_t* t) {
    std::tm tm{};
    if (t == nullptr || !localCalendar(*t, tm)) {
        return std::string();
    }
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                          tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

void Vesk_Helper::time_stot(const std::string& text, time_t* t) {
    if (t == nullptr) {
        return;
    }
    // Fields the text does not supply stay at 1970-01-01 00:00:00.
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the C library decide, so time_ttos output reads back exactly
    *t = std::mktime(&tm);
}
