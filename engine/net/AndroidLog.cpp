/*
 * Packs variadic arguments into a va_list and passes them to the log chosen at compile time.
 */
#include "net/AndroidLog.h"

#ifdef __ANDROID__
#include <android/log.h>
#else
#include "base/Log.h"
#endif

namespace eng {

void AndroidLog::print(int priority, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vprint(priority, tag, fmt, args);
    va_end(args);
}

void AndroidLog::vprint(int priority, const char* tag, const char* fmt, va_list args) {
#ifdef __ANDROID__
    __android_log_vprint(priority, tag, fmt, args);
#else
    // Verbose and other values below Info stay at Debug; values above Error, such as 7, count as
    // Error.
    LogLevel level = LogLevel::Debug;
    if (priority >= Error) {
        level = LogLevel::Error;
    } else if (priority == Warn) {
        level = LogLevel::Warn;
    } else if (priority == Info) {
        level = LogLevel::Info;
    }
    Log::vwrite(level, tag, fmt, args);
#endif
}

}  // namespace eng
