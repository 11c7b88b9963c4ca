/*
 * Keeps the settings in memory as typed values, reads them from a JSON file in the writable
 * directory and writes them back on flush. Getters and setters lock m_mutex and make sure the
 * right file is loaded before they touch the map. A change marks the map dirty and then calls the
 * listener with the lock released; it reaches the file only through flush. load decides in
 * m_mayWrite whether flush may replace the file. Getters convert between kinds where the value
 * allows it, and otherwise return the caller's default through refuse.
 */
#include "platform/UserDefault.h"

#include <algorithm>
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
#include "platform/FileBatch.h"
#include "platform/FileUtils.h"

namespace eng {
namespace {

const char* const kTag = "UserDefault";

enum class ReadResult { Missing, Read, Failed };

ReadResult readFile(const std::string& path, std::string& out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        // A missing file simply means no settings yet. Other errors must stay apart from it, or
        // load would start empty and a later flush would replace a file that does hold settings.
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
    // The attempt number is part of the name, so copies made within one millisecond differ: at
    // 5000 ms the names end in "-5000-0", then "-5000-1". After 1000 taken names the result is
    // empty, which load treats as unable to move the file.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".damaged-%lld-%d", static_cast<long long>(Clock::nowMillis()), attempt);
        std::string candidate = path + suffix;
        struct stat st;
        // lstat does not follow links, so a dangling link counts as taken. Only ENOENT shows the
        // name is free; other errors move on to the next attempt.
        if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT) {
            return candidate;
        }
    }
    return std::string();
}

// What a member of the file holds that is not a setting; null for a
// setting.
const char* notASetting(const rapidjson::Value& v) {
    if (v.IsString()) {
        return v.GetStringLength() > UserDefault::kMaxTextBytes ? "a text over 64 KiB" : nullptr;
    }
    if (v.IsNumber()) {
        // Integers convert to a finite double and pass, so this turns away only a real number that
        // became infinite.
        return std::isfinite(v.GetDouble()) ? nullptr : "a number out of range";
    }
    // Null, arrays and nested objects end up here.
    return v.IsBool() ? nullptr : "not a boolean, number or text";
}

}  // namespace

const char* const UserDefault::kFileName = "UserDefault.json";

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

// The caller holds m_mutex. getWritablePath takes the lock of FileUtils inside it, so code holding
// that lock must not call into the settings.
void UserDefault::ensureLoaded() {
    // The settings follow the writable directory: pointing it elsewhere (the
    // host at start-up, every test) reads that folder's settings file.
    if (!m_loaded || m_path != FileUtils::getInstance()->getWritablePath() + kFileName) {
        load();
    }
}

void UserDefault::load() {
    // The whole state is reset before reading, so each early return below leaves an empty,
    // consistent map. Unsaved changes are lost, also when the writable directory has moved.
    // m_loaded is set even if reading fails, so the next access does not try again.
    m_loaded = true;
    m_mayWrite = true;
    m_dirty = false;
    m_values.clear();
    m_refused.clear();
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    m_path = folder + kFileName;
    // A write of several files (this one among them) that a stopped run
    // left half done is finished before anything of them is read.
    FileBatch::recover(folder);

    std::string text;
    ReadResult result = readFile(m_path, text);
    // m_mayWrite stays true here, so the first flush creates the file.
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
            // JSON also allows an array or a single value at the top, and the member loop below
            // needs an object.
            problem = "the top level is not an object";
        }
    }
    if (problem != nullptr) {
        // Keep the damaged file for inspection and recovery; start empty.
        const std::string aside = unusedNameBeside(m_path);
        // Moving the file, not copying it, frees its name for the next flush while its contents
        // survive under the new one.
        if (!aside.empty() && std::rename(m_path.c_str(), aside.c_str()) == 0) {
            Log::write(LogLevel::Error, kTag, "settings file \"%s\" is damaged (%s); kept as \"%s\"", m_path.c_str(),
                       problem, aside.c_str());
        } else {
            // The damaged file is still in place and may be the only copy, so flush is barred from
            // writing over it until a later load sets this again.
            m_mayWrite = false;
            Log::write(LogLevel::Error, kTag,
                       "settings file \"%s\" is damaged (%s) and cannot be moved aside; "
                       "settings will not be saved",
                       m_path.c_str(), problem);
        }
        return;
    }
    // Dropped values are counted and only the first is described, so a badly damaged file costs
    // one log line.
    size_t dropped = 0;
    std::string firstDropped;
    const char* firstReason = nullptr;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        Value value;
        const rapidjson::Value& v = it->value;
        if (const char* reason = notASetting(v)) {
            if (dropped++ == 0) {
                // The name is cut at 64 bytes, which can split a character; the log line below
                // repairs it with wellFormed.
                firstDropped.assign(it->name.GetString(), std::min<size_t>(it->name.GetStringLength(), 64));
                firstReason = reason;
            }
            continue;
        }
        if (v.IsBool()) {
            value.kind = Kind::Bool;
            value.boolean = v.GetBool();
        } else if (v.IsInt64()) {
            // Integers are tested before general numbers, because an integer is a number too. 3
            // becomes Integer and 3.0 Real; 9223372036854775808, one past the 64-bit signed range,
            // becomes Real as well.
            value.kind = Kind::Integer;
            value.integer = v.GetInt64();
        } else if (v.IsNumber()) {
            value.kind = Kind::Real;
            value.real = v.GetDouble();
        } else {
            value.kind = Kind::Text;
            value.text.assign(v.GetString(), v.GetStringLength());
        }
        // The length is passed along because a JSON name may contain a NUL. If a name occurs twice
        // in the file, the last valid one wins.
        m_values[std::string(it->name.GetString(), it->name.GetStringLength())] = std::move(value);
    }
    if (dropped > 0) {
        Log::write(LogLevel::Warn, kTag, "settings file \"%s\": dropped %zu of its values (the first, \"%s\", is %s)",
                   m_path.c_str(), dropped, Utf8::wellFormed(firstDropped).c_str(), firstReason);
    }
}

template <class T>
T UserDefault::refuse(const std::string& key, const char* why, T defaultValue) {
    // insert reports true only for a key not yet in the set, so a setting read every frame warns
    // once, until load clears the set. The caller holds m_mutex.
    if (m_refused.insert(key).second) {
        Log::write(LogLevel::Warn, kTag, "setting \"%s\" is %s: the default is used", Utf8::wellFormed(key).c_str(),
                   why);
    }
    return defaultValue;
}

void UserDefault::changed() {
    std::function<void()> listener;
    {
        std::lock_guard<std::mutex> lock(m_listenerMutex);
        // The listener is copied under its own mutex and run with no lock held, so it may read
        // settings or replace itself. One that was just replaced can still run once from such a
        // copy. A listener that stores a setting triggers itself again.
        listener = m_listener;
    }
    if (listener) {
        listener();
    }
}

void UserDefault::setChangeListener(std::function<void()> listener) {
    // An empty function switches the notifications off.
    std::lock_guard<std::mutex> lock(m_listenerMutex);
    m_listener = std::move(listener);
}

// The pointer leads into m_values: it is good only while the caller holds m_mutex and the entry is
// neither erased nor reloaded.
const UserDefault::Value* UserDefault::find(const std::string& key) {
    ensureLoaded();
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

// The inner block ends the lock before changed runs; otherwise a listener that reads a setting
// would deadlock. Storing an equal value still marks the map dirty and notifies.
void UserDefault::store(const std::string& key, Value value) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Loading must come before the assignment, since a load afterwards would clear the new
        // value.
        ensureLoaded();
        m_values[key] = std::move(value);
        m_dirty = true;
    }
    changed();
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
        // Only these two exact spellings count; "TRUE" or "1" as a text gives the default and a
        // warning.
        return v->text == "true"    ? true
               : v->text == "false" ? false
                                    : refuse(key, "a text that is not a boolean", defaultValue);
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
        // The range is checked in 64 bits before the cast: 3000000000 would not survive it, so the
        // default is returned.
        if (v->integer < std::numeric_limits<int>::min() || v->integer > std::numeric_limits<int>::max()) {
            return refuse(key, "a number beyond an integer", defaultValue);
        }
        return static_cast<int>(v->integer);
    case Kind::Real:
        // Converting an out-of-range double to int is undefined, so it is refused first. Written
        // as a negated "less than", the test would also catch NaN, for which every comparison is
        // false.
        if (!(std::fabs(v->real) < 2147483647.0)) {
            return refuse(key, "a number beyond an integer", defaultValue);
        }
        // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(v->real);
    case Kind::Text:
        return refuse(key, "a text, not a number", defaultValue);
    }
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    // Every float fits a double exactly, so a value set by setFloatForKey comes back from memory
    // unchanged, and so does the default.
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
        // Beyond 2^53 a double cannot hold every integer: 9007199254740993 comes back as
        // 9007199254740992.
        return static_cast<double>(v->integer);
    case Kind::Real:
        return v->real;
    case Kind::Text:
        return refuse(key, "a text, not a number", defaultValue);
    }
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Value* v = find(key);
    if (v == nullptr) {
        return defaultValue;
    }
    // Numbers and booleans are not turned into text: a stored 5 gives the default, not "5".
    if (v->kind != Kind::Text) {
        return refuse(key, "not a text", defaultValue);
    }
    return v->text;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    Value v;
    v.kind = Kind::Bool;
    v.boolean = value;
    store(key, std::move(v));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    Value v;
    v.kind = Kind::Integer;
    // The value widens to 64 bits, the width kept for integers from the file, so larger ones found
    // there are written back intact.
    v.integer = value;
    store(key, std::move(v));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    setDoubleForKey(key, static_cast<double>(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    Value v;
    v.kind = Kind::Real;
    // JSON has no infinities or NaN; those are stored as 0.
    v.real = std::isfinite(value) ? value : 0.0;
    store(key, std::move(v));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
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
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Without this the erase could act on an unloaded map and the key would return with the
        // next load.
        ensureLoaded();
        // Deleting an absent key changes nothing, so it neither marks the map dirty nor calls the
        // listener.
        if (m_values.erase(key) == 0) {
            return;
        }
        m_dirty = true;
    }
    changed();
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    // m_dirty stays set on this path, so each flushIfDirty tries again and logs again.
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
    // The map points at the values instead of copying them; the lock is held to the end of the
    // write, so they stay put.
    for (const auto& entry : m_values) {
        repaired.emplace(Utf8::wellFormed(entry.first), &entry.second);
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
            // A whole real is written with its decimal point, as 3.0, so it is read back as Real
            // and not as Integer.
            writer.Double(v.real);
            break;
        case Kind::Text: {
            // Only the written copy is repaired; the text in memory keeps its original bytes.
            const std::string text = Utf8::wellFormed(v.text);
            writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
            break;
        }
        }
    }
    writer.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    text += '\n';
    // On failure m_dirty stays set, so a later flushIfDirty retries. While this thread has a
    // FileBatch open, success means the bytes are kept in the batch, and the file changes when its
    // outermost level closes.
    if (!AtomicFile::write(m_path, text)) {
        return false;
    }
    m_dirty = false;
    return true;
}

bool UserDefault::flushIfDirty() {
    // isDirty and flush each take the lock themselves, as it cannot be held across both. A value
    // stored between the two calls is saved along with the rest.
    if (!isDirty()) {
        return true;
    }
    return flush();
}

bool UserDefault::isDirty() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Asking does not load the file: before the first load there is nothing to save.
    return m_loaded && m_dirty;
}

void UserDefault::reload() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Changes not yet flushed are discarded in favour of what the disk holds, and the listener is
    // not called.
    load();
}

std::string UserDefault::getFilePath() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Loading first makes the path follow a writable directory that has moved since the last
    // access.
    ensureLoaded();
    return m_path;
}

}  // namespace eng
