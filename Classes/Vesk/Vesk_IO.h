#pragma once
// File access for the framework: paths in the writable directory, with the
// folders "game_cfg/", "game_res/" and "game_tmp/", whole-file reads through
// the engine's file lookup, line splitting, whole-file writes (atomic), and
// folder creation and removal inside the writable directory.
//
// Names that end up in a write, a removal or one of the three folders are
// refused (empty result or false, one log line) when they hold a ".."
// segment, a backslash or a NUL, or start with "/": the picture cache takes
// its names from outside the game.

#include <string>
#include <vector>

class Vesk_IO {
public:
    Vesk_IO() = delete;

    // ---- paths ----
    // "" for ""; absolute or already under the writable directory: as is;
    // "./x" is "x"; "../x" gives ""; otherwise the writable directory + path.
    static std::string file_get_writePath(const std::string& path);
    static std::string file_get_cfgPath(const std::string& name);
    static std::string file_get_resPath(const std::string& name);
    static std::string file_get_tmpPath(const std::string& name);
    static std::string file_get_absolutePath(const std::string& path);

    // ---- tests and reading ----
    static bool file_exists(const std::string& path);
    // offset -1 means 0; a negative length or a range past the end reads to
    // the end. "" (and a log line) when the file cannot be read.
    static std::string file_get_contents(const std::string& path, int offset, int length);
    // Appends the file's lines (a run of CR and LF ends a line; text after
    // the last line end is dropped). False, list untouched, for a missing,
    // unreadable or empty file.
    static bool file_get_lines(const std::string& path, std::vector<std::string>& lines);
    // The same split of a file's contents already read.
    static void file_split_lines(const std::string& data, std::vector<std::string>& lines);

    // ---- writing ----
    // Mode "wb"/"w" (with or without "+") replaces the file atomically; mode
    // "a"/"ab"/"a+" appends. False when the file could not be written.
    static bool file_put_contents(const std::string& path, const std::string& content, const std::string& mode);
    static bool file_put_contents(const std::string& path, const char* data, int length, const std::string& mode);
    // Moves a file that does not load out of the way, to "<path>.bad-<seconds
    // since the epoch>" (then "-2", "-3", ... when that name is taken), so
    // that nothing writes over it. The new path, or "" when it could not be
    // moved (it is then left where it is).
    static std::string file_keep_aside(const std::string& path);
    // The same for a file that is still read: a copy of its bytes goes to
    // the new name (written atomically), the file stays. "" when no copy
    // was made.
    static std::string file_copy_aside(const std::string& path);

    // ---- folders ----
    // Creates one folder level (0777) when it does not exist.
    static void dir_create_writeDir(const std::string& path);
    // Removes a folder tree inside the writable directory; links are removed,
    // never followed.
    static void dir_remove_writeDir(const std::string& path);

    // ---- log files ----
    static void file_log(const std::string& path, const std::string& tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static void file_trace(const std::string& path, const std::string& tag, const char* text);
};
