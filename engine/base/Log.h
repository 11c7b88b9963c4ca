#pragma once
// Engine log: printf-style lines, captured by tests through a sink.

#include <cstdarg>
#include <functional>
#include <mutex>
#include <string>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string& tag, const std::string& line)>;

    // Writes one line. The default sink prints to stderr.
    static void write(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
    static void vwrite(LogLevel level, const char* tag, const char* fmt, va_list args)
        __attribute__((format(printf, 3, 0)));

    // Replaces the sink; an empty function restores the default one.
    // Returns the previous sink.
    static Sink setSink(Sink sink);
    // Silences the default sink (the captured sinks still receive lines).
    static void setQuiet(bool quiet);
};

// Captures every line written while it lives; restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const;
    int lineCount() const;
    bool contains(const std::string& needle) const;
    void clear();

private:
    Log::Sink m_previous;
    mutable std::mutex m_mutex;
    std::string m_text;
    int m_lines = 0;
};

}  // namespace eng

// The engine's log call, as the game uses it.
#define ENG_LOG(...) ::eng::Log::write(::eng::LogLevel::Info, "", __VA_ARGS__)
#define ENG_LOG_TAG(tag, ...) ::eng::Log::write(::eng::LogLevel::Debug, tag, __VA_ARGS__)
