#pragma once
// The game's stored settings: typed values under text keys, kept in one JSON
// file at the root of the writable directory. Changes stay in memory until
// flush(), which replaces the file atomically; a change listener (the game
// state's end-of-frame write) learns of every change, so that what is set
// reaches the disk by the end of the frame. A damaged file is moved aside
// (never overwritten) and the settings start empty. When the writable
// directory changes, the settings of the new one are read on the next call,
// after a write of several files that a stopped run left half done is
// finished (FileBatch::recover).
//
// Reading is strict about what a value may be: a member that is not a
// boolean, a number or a text, or a text over kMaxTextBytes, is dropped with
// one warning line for the file; a value asked for as a type it cannot give
// (a text as a number, a number beyond an int) gives the default, with one
// warning line per key.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace eng {

class UserDefault {
public:
    static UserDefault* getInstance();

    // The settings file's name inside the writable directory.
    static const char* const kFileName;
    // The longest text a setting holds when read from the file.
    static constexpr size_t kMaxTextBytes = 64 * 1024;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes every value to the settings file. False (one log line) when the
    // file could not be replaced; the previous file is then intact.
    bool flush();
    // flush() when something changed since the last write; true otherwise.
    bool flushIfDirty();
    bool isDirty();
    // Called after every change, on the thread that made it, outside the
    // settings' lock. An empty function removes it.
    void setChangeListener(std::function<void()> listener);

    // Drops what is in memory and reads the settings file of the current
    // writable directory again (a restart, or a new folder in tests).
    void reload();
    // The file the settings are read from and flushed to.
    std::string getFilePath();

private:
    enum class Kind { Bool, Integer, Real, Text };
    struct Value {
        Kind kind = Kind::Text;
        bool boolean = false;
        int64_t integer = 0;
        double real = 0.0;
        std::string text;
    };

    UserDefault() = default;
    void ensureLoaded();
    void load();
    const Value* find(const std::string& key);
    // Sets a value (taking the lock), then tells the listener.
    void store(const std::string& key, Value value);
    void changed();
    // The default for a value that cannot be given as asked; one warning
    // per key until the next load.
    template <class T>
    T refuse(const std::string& key, const char* why, T defaultValue);

    std::mutex m_mutex;
    bool m_loaded = false;
    // False when a file exists that could neither be read nor moved aside:
    // flushing would then destroy it.
    bool m_mayWrite = true;
    std::string m_path;
    std::map<std::string, Value> m_values;
    bool m_dirty = false;
    std::set<std::string> m_refused;
    std::mutex m_listenerMutex;
    std::function<void()> m_listener;
};

}  // namespace eng
