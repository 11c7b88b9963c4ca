/*
 * Formats a line and hands it to the installed sink, or prints it to stderr when there is none and
 * quiet is off. LogCapture installs a sink that stores lines with their level and tag, and puts
 * the earlier sink back when it dies, so nested captures must end in reverse order. One mutex
 * guards the sink, and each capture guards its entries with its own.
 */
#include "Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

bool& quietFlag() {
    static bool quiet = false;
    return quiet;
}

}  // namespace

void Log::write(LogLevel level, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vwrite(level, tag, fmt, args);
    va_end(args);
}

std::string Log::vformat(const char* fmt, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // real pass. For "n=%d" with 42 it returns 4, and the buffer takes 5 to hold the NUL.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A negative count is a formatting error; it gives an empty string, as an empty result does.
    if (n <= 0) {
        return std::string();
    }
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

void Log::vwrite(LogLevel level, const char* tag, const char* fmt, va_list args) {
    const std::string line = vformat(fmt, args);
    std::string tagText = tag ? tag : "";
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        // Copied so that the call happens outside the lock: a sink that itself logs or calls
        // setSink would otherwise deadlock.
        sink = currentSink();
    }
    if (sink) {
        sink(level, tagText, line);
        return;
    }
    if (quietFlag()) {
        return;
    }
    if (tagText.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
    } else {
        std::fprintf(stderr, "[%s] %s\n", tagText.c_str(), line.c_str());
    }
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    Sink previous = currentSink();
    currentSink() = std::move(sink);
    return previous;
}

void Log::setQuiet(bool quiet) { quietFlag() = quiet; }

LogCapture::LogCapture() {
    m_previous = Log::setSink([this](LogLevel level, const std::string& tag, const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(Entry{level, tag, line});
    });
}

// The installed sink holds this, so it is taken out before the members go.
LogCapture::~LogCapture() { Log::setSink(m_previous); }

std::string LogCapture::text() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string text;
    for (const Entry& entry : m_entries) {
        if (!entry.tag.empty()) {
            text += "[" + entry.tag + "] ";
        }
        text += entry.line;
        text += '\n';
    }
    return text;
}

int LogCapture::lineCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

// No lock here, because text() takes m_mutex and it must not be locked twice on one thread. The
// search covers tags and line ends too, while the overload with a level looks in the line alone.
bool LogCapture::contains(const std::string& needle) const { return text().find(needle) != std::string::npos; }

int LogCapture::count(LogLevel level) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const Entry& entry : m_entries) {
        n += entry.level == level ? 1 : 0;
    }
    return n;
}

bool LogCapture::contains(LogLevel level, const std::string& needle) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Entry& entry : m_entries) {
        if (entry.level == level && entry.line.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<LogCapture::Entry> LogCapture::entries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

}  // namespace eng
