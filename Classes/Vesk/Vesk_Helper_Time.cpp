// Time helpers. The clock is the engine's, so tests and the headless host
// can fix it; calendar work uses the local time zone.

#include "Vesk/Vesk_Helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Clock.h"

namespace {

bool localCalendar(time_t t, std::tm& out) { return localtime_r(&t, &out) != nullptr; }

// Reads the numbers of "%d-%d-%d %d:%d:%d" in order (white space before a
// number is skipped, as scanf does) until one is missing or its separator
// does not follow; the rest keep their values. Each number is held within
// a billion, so no field, nor the year's offset from 1900, can overflow.
void readDateFields(const std::string& text, long long* fields) {
    const long long kLimit = 1000000000LL;
    const char separators[] = {'-', '-', ' ', ':', ':'};
    const char* p = text.c_str();
    for (int i = 0; i < 6; ++i) {
        char* end = nullptr;
        long long v = std::strtoll(p, &end, 10);  // saturates at the type's limits
        if (end == p) {
            return;
        }
        fields[i] = std::max(-kLimit, std::min(kLimit, v));
        p = end;
        if (i == 5) {
            return;
        }
        if (separators[i] != ' ') {
            if (*p != separators[i]) {
                return;
            }
            ++p;
        }
    }
}

}  // namespace

int Vesk_Helper::time_getCurrentTime() {
    // Seconds * 1000 + microseconds / 1000, kept in 32 bits (it wraps).
    return static_cast<int>(static_cast<uint32_t>(eng::Clock::nowMillis()));
}

int Vesk_Helper::time_now() { return static_cast<int>(static_cast<int64_t>(std::floor(eng::Clock::now()))); }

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
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                          tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

void Vesk_Helper::time_stot(const std::string& text, time_t* t) {
    if (t == nullptr) {
        return;
    }
    // Fields the text does not supply stay at 1970-01-01 00:00:00.
    long long f[6] = {1970, 1, 1, 0, 0, 0};
    readDateFields(text, f);
    std::tm tm{};
    tm.tm_year = static_cast<int>(f[0] - 1900);
    tm.tm_mon = static_cast<int>(f[1] - 1);
    tm.tm_mday = static_cast<int>(f[2]);
    tm.tm_hour = static_cast<int>(f[3]);
    tm.tm_min = static_cast<int>(f[4]);
    tm.tm_sec = static_cast<int>(f[5]);
    tm.tm_isdst = -1;  // let the C library decide, so time_ttos output reads back exactly
    *t = std::mktime(&tm);
}
