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

void Log::vwrite(LogLevel level, const char* tag, const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    std::string tagText = tag ? tag : "";
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(logMutex());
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
    m_previous = Log::setSink([this](LogLevel, const std::string& tag, const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!tag.empty()) {
            m_text += "[" + tag + "] ";
        }
        m_text += line;
        m_text += '\n';
        ++m_lines;
    });
}

LogCapture::~LogCapture() { Log::setSink(m_previous); }

std::string LogCapture::text() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
}

int LogCapture::lineCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

bool LogCapture::contains(const std::string& needle) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text.find(needle) != std::string::npos;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_text.clear();
    m_lines = 0;
}

}  // namespace eng
