#pragma once
// The Android log. On the device it writes to the system log; elsewhere it
// goes to the engine log under the same tag (shown as "[tag] text" and
// captured by eng::LogCapture).

#include <cstdarg>

namespace eng {

class AndroidLog {
public:
    // The Android priorities.
    enum Priority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

    static void print(int priority, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
    static void vprint(int priority, const char* tag, const char* fmt, va_list args);
};

}  // namespace eng

#define ENG_ANDROID_LOGD(tag, ...) ::eng::AndroidLog::print(::eng::AndroidLog::Debug, tag, __VA_ARGS__)
