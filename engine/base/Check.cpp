/*
 * Logs a failed check, passes it to the installed handler if there is one and returns false;
 * setHandler swaps that handler under the mutex that fail also takes.
 */
#include "base/Check.h"

#include <cstdarg>
#include <mutex>

#include "base/Log.h"

namespace eng {
namespace {

std::mutex& handlerMutex() {
    // Built on first use, so a check that fails during static initialisation finds it ready.
    static std::mutex m;
    return m;
}

Check::Handler& currentHandler() {
    static Check::Handler handler;
    return handler;
}

// src/core/Director.cpp gives Director.cpp; a null path gives an empty name.
std::string baseName(const char* path) {
    std::string name = path ? path : "";
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

bool Check::fail(const char* condition, const char* file, int line, const char* fmt, ...) {
    CheckFailure failure;
    failure.condition = condition ? condition : "";
    failure.file = baseName(file);
    failure.line = line;
    va_list args;
    va_start(args, fmt);
    failure.message = Log::vformat(fmt, args);
    va_end(args);

    Log::write(LogLevel::Error, "", "assert: %s [%s] (%s:%d)", failure.message.c_str(), failure.condition.c_str(),
               failure.file.c_str(), failure.line);
    Handler handler;
    {
        // The handler is copied under the lock and called after it, so it can call setHandler or
        // fail another check without deadlock.
        std::lock_guard<std::mutex> lock(handlerMutex());
        handler = currentHandler();
    }
    if (handler) {
        handler(failure);
    }
    return false;
}

Check::Handler Check::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(handlerMutex());
    Handler previous = currentHandler();
    currentHandler() = std::move(handler);
    return previous;
}

}  // namespace eng
