#include "platform/UserDefault.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <sys/stat.h>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "base/Clock.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"

namespace eng {
namespace {

const char* const kTag = "UserDefault";

enum class ReadResult { Missing, Read, Failed };

ReadResult readFile(const std::string& path, std::string& out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        out.append(buffer, n);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? ReadResult::Failed : ReadResult::Read;
}

// "<path>.damaged-<ms>", with a counter when that name is taken, so an
// earlier damaged copy is never replaced.
std::string unusedNameBeside(const std::string& path) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".damaged-%lld-%d", static_cast<long long>(Clock::nowMillis()), attempt);
        std::string candidate = path + suffix;
        struct stat st;
        if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT) {
            return candidate;
        }
    }
    return std::string();
}

// The text with every ill-formed UTF-8 byte replaced by U+FFFD (as the
// engine's UTF-8 coder decodes it), so the settings file stays strict JSON
// whatever bytes a setting holds.
std::string wellFormedUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        Utf8::append(out, Utf8::decodeAt(text, pos));
    }
    return out;
}

}  // namespace

const char* const UserDefault::kFileName = "UserDefault.json";

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

void UserDefault::ensureLoaded() {
    // The settings follow the writable directory: pointing it elsewhere (the
    // host at start-up, every test) reads that folder's settings file.
    if (!m_loaded || m_path != FileUtils::getInstance()->getWritablePath() + kFileName) {
        load();
    }
}

void UserDefault::load() {
    m_loaded = true;
    m_mayWrite = true;
    m_values.clear();
    m_path = FileUtils::getInstance()->getWritablePath() + kFileName;

    std::string text;
    ReadResult result = readFile(m_path, text);
    if (result == ReadResult::Missing) {
        return;
    }
    rapidjson::Document doc;
    const char* problem = nullptr;
    if (result == ReadResult::Failed) {
        problem = std::strerror(errno);
    } else {
        const Json::Result parsed = Json::parse(text, doc);
        if (!parsed) {
            problem = parsed.message();
        } else if (!doc.IsObject()) {
            problem = "the top level is not an object";
        }
    }
    if (problem != nullptr) {
        // Keep the damaged file for inspection and recovery; start empty.
        const std::string aside = unusedNameBeside(m_path);
        if (!aside.empty() && std::rename(m_path.c_str(), aside.c_str()) == 0) {
            Log::write(LogLevel::Error, kTag, "settings file \"%s\" is damaged (%s); kept as \"%s\"", m_path.c_str(),
                       problem, aside.c_str());
        } else {
            m_mayWrite = false;
            Log::write(LogLevel::Error, kTag,
                       "settings file \"%s\" is damaged (%s) and cannot be moved aside; "
                       "settings will not be saved",
                       m_path.c_str(), problem);
        }
        return;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        Value value;
        const rapidjson::Value& v = it->value;
        if (v.IsBool()) {
            value.kind = Kind::Bool;
            value.boolean = v.GetBool();
        } else if (v.IsInt64()) {
            value.kind = Kind::Integer;
            value.integer = v.GetInt64();
        } else if (v.IsNumber()) {
            value.kind = Kind::Real;
            value.real = v.GetDouble();
        } else if (v.IsString()) {
            value.kind = Kind::Text;
            value.text.assign(v.GetString(), v.GetStringLength());
        } else {
            continue;
        }
        m_values[std::string(it->name.GetString(), it->name.GetStringLength())] = std::move(value);
    }
}

const UserDefault::Value* UserDefault::find(const std::string& key) {
    ensureLoaded();
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

void UserDefault::store(const std::string& key, Value value) {
    ensureLoaded();
    m_values[key] = std::move(value);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Value* v = find(key);
    if (v == nullptr) {
        return defaultValue;
    }
    switch (v->kind) {
    case Kind::Bool:
        return v->boolean;
    case Kind::Integer:
        return v->integer != 0;
    case Kind::Real:
        return v->real != 0.0;
    case Kind::Text:
        return v->text == "true" ? true : v->text == "false" ? false : defaultValue;
    }
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Value* v = find(key);
    if (v == nullptr) {
        return defaultValue;
    }
    switch (v->kind) {
    case Kind::Bool:
        return v->boolean ? 1 : 0;
    case Kind::Integer:
        if (v->integer < std::numeric_limits<int>::min() || v->integer > std::numeric_limits<int>::max()) {
            return defaultValue;
        }
        return static_cast<int>(v->integer);
    case Kind::Real:
        if (!(std::fabs(v->real) < 2147483647.0)) {
            return defaultValue;
        }
        return static_cast<int>(v->real);
    case Kind::Text:
        return defaultValue;
    }
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, static_cast<double>(defaultValue)));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Value* v = find(key);
    if (v == nullptr) {
        return defaultValue;
    }
    switch (v->kind) {
    case Kind::Bool:
        return v->boolean ? 1.0 : 0.0;
    case Kind::Integer:
        return static_cast<double>(v->integer);
    case Kind::Real:
        return v->real;
    case Kind::Text:
        return defaultValue;
    }
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Value* v = find(key);
    if (v == nullptr || v->kind != Kind::Text) {
        return defaultValue;
    }
    return v->text;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Value v;
    v.kind = Kind::Bool;
    v.boolean = value;
    store(key, std::move(v));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Value v;
    v.kind = Kind::Integer;
    v.integer = value;
    store(key, std::move(v));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    setDoubleForKey(key, static_cast<double>(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Value v;
    v.kind = Kind::Real;
    // JSON has no infinities or NaN; those are stored as 0.
    v.real = std::isfinite(value) ? value : 0.0;
    store(key, std::move(v));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Value v;
    v.kind = Kind::Text;
    v.text = value;
    store(key, std::move(v));
}

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return find(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    m_values.erase(key);
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    if (!m_mayWrite) {
        Log::write(LogLevel::Error, kTag, "not saving settings over the unreadable \"%s\"", m_path.c_str());
        return false;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // Names are written repaired and in the order of the repaired names, so
    // a file written, read back and written again comes out byte for byte
    // the same. Two names that differ only in ill-formed bytes become one
    // name; the first (in stored name order) is written, so the file holds
    // each name once.
    std::map<std::string, const Value*> repaired;
    for (const auto& entry : m_values) {
        repaired.emplace(wellFormedUtf8(entry.first), &entry.second);
    }
    for (const auto& entry : repaired) {
        const std::string& key = entry.first;
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        const Value& v = *entry.second;
        switch (v.kind) {
        case Kind::Bool:
            writer.Bool(v.boolean);
            break;
        case Kind::Integer:
            writer.Int64(v.integer);
            break;
        case Kind::Real:
            writer.Double(v.real);
            break;
        case Kind::Text: {
            const std::string text = wellFormedUtf8(v.text);
            writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
            break;
        }
        }
    }
    writer.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    text += '\n';
    return AtomicFile::write(m_path, text);
}

void UserDefault::reload() {
    std::lock_guard<std::mutex> lock(m_mutex);
    load();
}

std::string UserDefault::getFilePath() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    return m_path;
}

}  // namespace eng
