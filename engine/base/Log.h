#pragma once
// Engine log: printf-style lines with a level, captured by tests through a
// sink. The default sink prints the line alone; the level goes to sinks.

#include <cstdarg>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string& tag, const std::string& line)>;

    // Writes one line. The default sink prints to stderr.
    static void write(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
    static void vwrite(LogLevel level, const char* tag, const char* fmt, va_list args)
        __attribute__((format(printf, 3, 0)));

    // The printf-style text of fmt and args.
    static std::string vformat(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

    // Replaces the sink; an empty function restores the default one.
    // Returns the previous sink.
    static Sink setSink(Sink sink);
    // Silences the default sink (the captured sinks still receive lines).
    static void setQuiet(bool quiet);
};

// Captures every line written while it lives; restores the previous sink.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string tag;
        std::string line;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line as "[tag] line\n" (no brackets for an empty tag).
    std::string text() const;
    int lineCount() const;
    bool contains(const std::string& needle) const;
    // Lines of one level: their number, and whether one holds needle.
    int count(LogLevel level) const;
    bool contains(LogLevel level, const std::string& needle) const;
    std::vector<Entry> entries() const;
    void clear();

private:
    Log::Sink m_previous;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

}  // namespace eng

// The engine's log calls. ENG_LOG is the game's plain line (Info); the
// others carry their level.
#define ENG_LOG(...) ::eng::Log::write(::eng::LogLevel::Info, "", __VA_ARGS__)
#define ENG_LOG_WARN(...) ::eng::Log::write(::eng::LogLevel::Warn, "", __VA_ARGS__)
#define ENG_LOG_ERROR(...) ::eng::Log::write(::eng::LogLevel::Error, "", __VA_ARGS__)
#define ENG_LOG_AT(level, ...) ::eng::Log::write(level, "", __VA_ARGS__)
#define ENG_LOG_TAG(tag, ...) ::eng::Log::write(::eng::LogLevel::Debug, tag, __VA_ARGS__)
