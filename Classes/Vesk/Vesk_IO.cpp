/*
 * Maps relative paths into the engine's writable directory and does the file and folder work
 * there. Writes and folder changes pass through checkedWritePath, which builds on
 * file_get_writePath and gives "" for a refused path, before anything on disk is touched. Reads
 * hand the caller's path to FileUtils unchanged, and the two aside functions use it unchanged too.
 * Functions that return a string report failure as "", so an empty file and a failed read look the
 * same to the caller. file_log only formats its line and leaves the writing to file_trace.
 */
#include "Vesk/Vesk_IO.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <vector>

#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"
#include "platform/PathCheck.h"

namespace {

const char* const kTag = "Vesk_IO";

// The check sees the bare name, before the folder is put in front of it. A refused name gives "",
// which callers have to test for.
std::string folderPath(const char* folder, const std::string& name) {
    if (!eng::PathCheck::isSafeRelativePath(name)) {
        eng::Log::write(eng::LogLevel::Warn, kTag, "refusing the file name \"%s\"", name.c_str());
        return std::string();
    }
    return Vesk_IO::file_get_writePath(std::string(folder) + name);
}

// The path a write or removal may touch: inside the writable directory and
// made of safe segments; "" (logged) otherwise.
std::string checkedWritePath(const std::string& path) {
    std::string mapped = Vesk_IO::file_get_writePath(path);
    const std::string root = eng::FileUtils::getInstance()->getWritablePath();
    // file_get_writePath lets absolute paths through as they are, so the root has to be tested
    // here. The prefix test must stay ahead of substr, which would throw for a path shorter than
    // root.
    if (mapped.empty() || !Vesk_Helper::string_startsWith(mapped, root) ||
        !eng::PathCheck::isSafeRelativePath(mapped.substr(root.size()))) {
        eng::Log::write(eng::LogLevel::Warn, kTag, "refusing the path \"%s\" outside the writable folder",
                        path.c_str());
        return std::string();
    }
    return mapped;
}

}  // namespace

// Both "a/b" and "./a/b" become root + "a/b", while a leading "../" gives "". Absolute paths and
// those already under root come back unchanged, so mapping a path twice does no harm.
std::string Vesk_IO::file_get_writePath(const std::string& path) {
    if (path.empty()) {
        return std::string();
    }
    const std::string root = eng::FileUtils::getInstance()->getWritablePath();
    if (path[0] == '/' || Vesk_Helper::string_startsWith(path, root)) {
        return path;
    }
    if (Vesk_Helper::string_startsWith(path, "./")) {
        return root + path.substr(2);
    }
    if (Vesk_Helper::string_startsWith(path, "../")) {
        return std::string();
    }
    return root + path;
}

std::string Vesk_IO::file_get_cfgPath(const std::string& name) { return folderPath("game_cfg/", name); }

std::string Vesk_IO::file_get_resPath(const std::string& name) { return folderPath("game_res/", name); }

std::string Vesk_IO::file_get_tmpPath(const std::string& name) { return folderPath("game_tmp/", name); }

std::string Vesk_IO::file_get_absolutePath(const std::string& path) {
    return eng::FileUtils::getInstance()->fullPathForFilename(path);
}

// Each miss writes a log line, also when unusedAsideName is merely looking for a free name.
bool Vesk_IO::file_exists(const std::string& path) {
    if (eng::FileUtils::getInstance()->isFileExist(path)) {
        return true;
    }
    ENG_LOG("not find file[%s]", path.c_str());
    return false;
}

// An offset of -1 means the start, and a negative length, or one that runs past the end, means the
// rest. Of 10 bytes, offset 4 with length 3 gives bytes 4 to 6, and with length 20 bytes 4 to 9.
// The whole file is loaded even for a small slice.
std::string Vesk_IO::file_get_contents(const std::string& path, int offset, int length) {
    std::vector<uint8_t> data = eng::FileUtils::getInstance()->getDataFromFile(path);
    if (data.empty()) {
        ENG_LOG("%s", ("Get data from file(" + path + ") failed!").c_str());
        return std::string();
    }
    const size_t size = data.size();
    if (offset == -1) {
        offset = 0;
    }
    if (offset < 0 || static_cast<size_t>(offset) > size) {
        return std::string();
    }
    const size_t from = static_cast<size_t>(offset);
    size_t count = size - from;
    if (length >= 0 && from + static_cast<size_t>(length) <= size) {
        count = static_cast<size_t>(length);
    }
    return std::string(reinterpret_cast<const char*>(data.data()) + from, count);
}

// An empty file returns false, just as an unreadable one does, and leaves lines untouched.
bool Vesk_IO::file_get_lines(const std::string& path, std::vector<std::string>& lines) {
    const std::string data = file_get_contents(path, 0, -1);
    if (data.empty()) {
        return false;
    }
    file_split_lines(data, lines);
    return true;
}

// A line is added when its first line-end byte is met, and the rest of that run of '\r' and '\n'
// is skipped. "a\r\n\r\nb\n" therefore gives "a" and "b", with no blank line between; only a line
// end at the very start gives an empty line.
void Vesk_IO::file_split_lines(const std::string& data, std::vector<std::string>& lines) {
    size_t start = 0;
    bool inLineEnd = false;
    for (size_t i = 0; i < data.size(); ++i) {
        bool lineEnd = data[i] == '\r' || data[i] == '\n';
        if (!inLineEnd) {
            if (lineEnd) {
                lines.push_back(data.substr(start, i - start));
                start = i + 1;
                inLineEnd = true;
            }
        } else if (lineEnd) {
            start = i + 1;
        } else {
            inLineEnd = false;
            start = i;
        }
    }
}

bool Vesk_IO::file_put_contents(const std::string& path, const std::string& content, const std::string& mode) {
    return file_put_contents(path, content.data(), static_cast<int>(content.size()), mode);
}

// The first letter of mode decides alone: 'w' replaces the file through AtomicFile, 'a' appends
// through stdio, and any other mode is logged and refused. Null data is refused even with length
// 0.
bool Vesk_IO::file_put_contents(const std::string& path, const char* data, int length, const std::string& mode) {
    if (data == nullptr || length < 0) {
        return false;
    }
    const std::string target = checkedWritePath(path);
    if (target.empty()) {
        return false;
    }
    if (!mode.empty() && mode[0] == 'w') {
        return eng::AtomicFile::write(target, data, static_cast<size_t>(length));
    }
    if (mode.empty() || mode[0] != 'a') {
        eng::Log::write(eng::LogLevel::Warn, kTag, "cannot write \"%s\" with mode \"%s\"", target.c_str(),
                        mode.c_str());
        return false;
    }
    FILE* file = std::fopen(target.c_str(), "ab");
    if (file == nullptr) {
        eng::Log::write(eng::LogLevel::Warn, kTag, "cannot open \"%s\": %s", target.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(data, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk, and fail, only then.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        eng::Log::write(eng::LogLevel::Warn, kTag, "cannot append to \"%s\"", target.c_str());
    }
    return ok;
}

namespace {

// "<path>.bad-<seconds>", then "-2", "-3", ... when that name is taken.
std::string unusedAsideName(const std::string& path) {
    const std::string stem = path + ".bad-" + std::to_string(Vesk_Helper::time_now());
    std::string aside = stem;
    for (int n = 2; Vesk_IO::file_exists(aside); ++n) {
        aside = stem + "-" + std::to_string(n);
    }
    return aside;
}

}  // namespace

// Moves the file, so on success nothing is left at path. If the rename fails, the result is "" and
// the file stays where it was.
std::string Vesk_IO::file_keep_aside(const std::string& path) {
    std::string aside = unusedAsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        return std::string();
    }
    eng::FileUtils::getInstance()->purgeCachedEntries();
    return aside;
}

// Unlike file_keep_aside, this leaves the original in place. An empty or unreadable file gives ""
// and no copy.
std::string Vesk_IO::file_copy_aside(const std::string& path) {
    const std::vector<uint8_t> bytes = eng::FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        return std::string();
    }
    std::string aside = unusedAsideName(path);
    if (!eng::AtomicFile::writeNow(aside, bytes.data(), bytes.size())) {
        return std::string();
    }
    eng::FileUtils::getInstance()->purgeCachedEntries();
    return aside;
}

void Vesk_IO::dir_create_writeDir(const std::string& path) {
    const std::string target = checkedWritePath(path);
    if (target.empty()) {
        return;
    }
    // Opening the folder serves as the test that it exists; the handle is closed at once and there
    // is nothing to create.
    if (DIR* dir = ::opendir(target.c_str())) {
        ::closedir(dir);
        return;
    }
    eng::FileUtils::getInstance()->createDirectory(target);
}

void Vesk_IO::dir_remove_writeDir(const std::string& path) {
    const std::string target = checkedWritePath(path);
    if (target.empty() || !eng::FileUtils::getInstance()->isDirectoryExist(target)) {
        return;
    }
    eng::FileUtils::getInstance()->removeDirectory(target);
}

void Vesk_IO::file_log(const std::string& path, const std::string& tag, const char* format, ...) {
    char buffer[4093];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        return;
    }
    // vsnprintf returns the full length even when it had to cut the text, so the count is capped
    // at what the buffer holds: of 5000 characters 4092 are kept.
    std::string text(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
    text += '\n';
    file_trace(path, tag, text.c_str());
}

// An absolute path is used as it is, but a relative one is cut to its last part, so "logs/a.txt"
// opens "a.txt" in the current working directory. A relative path that ends in '/' leaves no name,
// and nothing is written. The tag is not used.
void Vesk_IO::file_trace(const std::string& path, const std::string& /*tag*/, const char* text) {
    if (text == nullptr) {
        return;
    }
    std::string name = path;
    if (name.empty() || name[0] != '/') {
        size_t slash = name.find_last_of('/');
        if (slash != std::string::npos) {
            name = name.substr(slash + 1);
        }
    }
    if (name.empty()) {
        return;
    }
    if (FILE* file = std::fopen(name.c_str(), "a+")) {
        std::fputs(text, file);
        std::fclose(file);
    }
}
