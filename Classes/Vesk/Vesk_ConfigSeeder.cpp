/*
 * Checks the configuration tables in the writable folder and fills the gaps from the packaged
 * resources. The seed method first renames damaged copies that have a packaged replacement, which
 * turns them into missing ones, and seedMissing then copies what is missing through publishNew.
 * Checks report damage as a fixed text, with null meaning sound. A failure on one name skips that
 * name and the loop goes on with the next.
 */
#include "Vesk/Vesk_ConfigSeeder.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include "Vesk/Vesk_IO.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"

namespace {

const char* const kTag = "Vesk_ConfigSeeder";

// A bare file name: no folder part, not "." or "..", no NUL.
bool isPlainName(const std::string& name) {
    // Names are appended to a folder path, so a separator could lead out of it. A NUL would end
    // the path early in c_str(): a name of "map.db", NUL and "x" would reach the file "map.db".
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// stat follows symbolic links, so a link to a regular file counts, while a folder or a dangling
// link does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The whole file at `path`, read as it is (no search path lookup).
bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    // Bytes are appended, so callers pass an empty vector. After a false return it may hold the
    // part read before the error.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    uint8_t buffer[16384];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before it delivered data; this is no error, so the read is
        // tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file and a success; a negative count is a read error.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return ok;
}

// Makes the names added to or removed from the folder last through a power loss. This is best
// effort: a folder that cannot be opened or synced is not reported.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The writer and the cleanup both take the name from here, so they must agree. It lies beside the
// target because a hard link cannot cross file systems.
std::string temporaryFor(const std::string& target) { return target + ".seed.tmp"; }

// A seed killed between publishing and removing its temporary file leaves a
// whole copy beside the record, and one killed while writing that file
// leaves the atomic writer's own temporary; once the name is published no
// later seed would write either again, so both go when the name comes up.
void removeLeftovers(const std::string& target) {
    const std::string temporary = temporaryFor(target);
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link is removed rather than its target, and a
    // folder of that name is left alone.
    if (::lstat(temporary.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(temporary.c_str()) == 0) {
        eng::Log::write(eng::LogLevel::Info, kTag, "removed the leftover \"%s\"", temporary.c_str());
    }
    eng::AtomicFile::removeStaleTemporaries(temporary);
}

// Writes `bytes` to `target` unless a file of that name exists by the time
// it is published. True when this call created `target`.
bool publishNew(const std::string& target, const std::vector<uint8_t>& bytes, const std::string& folder) {
    // The temporary file is itself written atomically (synced, then renamed
    // into place), so whatever gets linked is whole.
    const std::string temporary = temporaryFor(target);
    if (!eng::AtomicFile::write(temporary, bytes.data(), bytes.size())) {
        ::unlink(temporary.c_str());
        return false;
    }
    // link() never replaces an existing name, unlike rename().
    const bool linked = ::link(temporary.c_str(), target.c_str()) == 0;
    // Saved at once, because unlink and the folder sync below may overwrite errno.
    const int linkError = errno;
    ::unlink(temporary.c_str());
    // Done even when the link failed, since removing the temporary file changed the folder as
    // well.
    syncFolder(folder);
    if (!linked) {
        // Another writer got there first. Its file stays, and the false return keeps it out of the
        // count of copies.
        if (linkError == EEXIST) {
            eng::Log::write(eng::LogLevel::Info, kTag, "\"%s\" appeared meanwhile, kept", target.c_str());
        } else {
            eng::Log::write(eng::LogLevel::Warn, kTag, "cannot publish \"%s\": %s", target.c_str(),
                            std::strerror(linkError));
        }
        return false;
    }
    return true;
}

// The part after the last dot, without the dot: "map_dream.db" gives "db", and a name with no dot
// gives an empty text.
std::string extensionOf(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The first row's first column of a statement, or null on an error.
const char* firstValue(sqlite3* db, const char* sql, std::string& value) {
    // The return value is the failure text, null when the query ran; the cell itself goes to
    // `value`. A query without rows also counts as run and leaves `value` as it was.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return "the query fails";
    }
    const int step = sqlite3_step(statement);
    const char* failure = nullptr;
    if (step == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    } else if (step != SQLITE_DONE) {
        failure = "the query fails";
    }
    sqlite3_finalize(statement);
    return failure;
}

const char* databaseDamage(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and that handle still has to be
        // closed.
        sqlite3_close(db);
        return "not a database";
    }
    std::string check;
    std::string rows;
    const char* damage = nullptr;
    // SQLite reads the file lazily, so a file that is no database may open and first fail here.
    // The check answers "ok" for a sound one and otherwise describes the trouble in its rows.
    if (firstValue(db, "PRAGMA quick_check", check) != nullptr || check != "ok") {
        damage = "not a sound database";
    } else if (firstValue(db, "SELECT COUNT(*) FROM mapData", rows) != nullptr) {
        // COUNT(*) yields one row even for an empty table, so an existing table without levels
        // gives "0" and a query error points to the table.
        damage = "no level table";
    } else if (rows.empty() || rows == "0") {
        damage = "no levels";
    }
    sqlite3_close(db);
    return damage;
}

// "-12" and "+3" pass; an empty cell, a lone "-", " 5" and "1.5" do not. The size of the number is
// not checked.
bool isWholeNumber(const std::string& cell) {
    size_t at = !cell.empty() && (cell[0] == '-' || cell[0] == '+') ? 1 : 0;
    if (at >= cell.size()) {
        return false;
    }
    for (; at < cell.size(); ++at) {
        if (cell[at] < '0' || cell[at] > '9') {
            return false;
        }
    }
    return true;
}

// The text must not be empty, because back() below needs a character; tableDamage turns empty
// files away first.
const char* lineTableDamage(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        return "it holds NUL bytes";
    }
    if (!eng::Utf8::isWellFormed(text)) {
        return "not UTF-8 text";
    }
    // A file cut inside its last row could still show a whole number in that row's first cell, so
    // the missing line end is what gives it away.
    if (text.back() != '\n' && text.back() != '\r') {
        return "cut: the last line has no end";
    }
    size_t rows = 0;
    bool header = true;
    // For "id,name\r\n1,a\r\n" the first end is 7 and the next start 9; after the second row no
    // further character is found, start becomes npos and the loop ends with one row.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find_first_of("\r\n", start);
        const std::string line = text.substr(start, end - start);
        start = text.find_first_not_of("\r\n", end);
        // Runs of line ends are skipped as one, so an empty line comes up just when the text
        // begins with a line end.
        if (line.empty()) {
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        if (!isWholeNumber(line.substr(0, line.find(',')))) {
            return "a row does not start with a number";
        }
        ++rows;
    }
    return rows == 0 ? "no rows" : nullptr;
}

}  // namespace

// The kind comes from `name`, not from `path`. Databases go to SQLite without being loaded here; a
// kind with no check of its own needs only to be readable and not empty.
const char* Vesk_ConfigSeeder::tableDamage(const std::string& name, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return "it cannot be read";
    }
    if (!S_ISREG(st.st_mode)) {
        return "not a file";
    }
    const std::string kind = extensionOf(name);
    if (kind == "db") {
        return databaseDamage(path);
    }
    std::vector<uint8_t> bytes;
    if (!readWhole(path, bytes)) {
        return "it cannot be read";
    }
    if (bytes.empty()) {
        return "empty";
    }
    const std::string text(bytes.begin(), bytes.end());
    if (kind == "cfg") {
        rapidjson::Document document;
        // The order of the tests matters: HasMember needs an object, and document["map"] needs the
        // member to exist.
        if (!eng::Json::parse(text, document) || !document.IsObject() || !document.HasMember("map") ||
            !document["map"].IsObject()) {
            return "not a JSON object with a \"map\" object";
        }
        return nullptr;
    }
    return kind == "txt" ? lineTableDamage(text) : nullptr;
}

int Vesk_ConfigSeeder::seed(const std::vector<std::string>& names) {
    const std::string folder = Vesk_IO::file_get_cfgPath("");
    if (folder.empty()) {
        return 0;
    }
    for (const std::string& name : names) {
        // Skipped without a log line, because seedMissing goes over the same names below and logs
        // the refusal.
        if (!isPlainName(name)) {
            continue;
        }
        const std::string target = folder + name;
        struct stat st {};
        // Missing files are left to seedMissing. lstat also sees a dangling link, which then
        // counts as damaged and can be moved aside; left there, it would make the later link()
        // fail.
        if (::lstat(target.c_str(), &st) != 0) {
            continue;
        }
        const char* damage = tableDamage(name, target);
        if (damage == nullptr) {
            continue;
        }
        // Without a replacement the damaged copy stays in place, since moving it away would leave
        // the game with no file at all.
        if (findPackaged(name).empty()) {
            eng::Log::write(eng::LogLevel::Warn, kTag, "\"%s\" in game_cfg/ is damaged (%s); no packaged copy to seed",
                            name.c_str(), damage);
            continue;
        }
        // The rename must come before seedMissing, which leaves any regular file under the name
        // alone.
        const std::string aside = Vesk_IO::file_keep_aside(target);
        if (aside.empty()) {
            eng::Log::write(eng::LogLevel::Error, kTag, "\"%s\" in game_cfg/ is damaged (%s) and cannot be kept aside",
                            name.c_str(), damage);
            continue;
        }
        eng::Log::write(eng::LogLevel::Warn, kTag, "\"%s\" in game_cfg/ is damaged (%s): kept as \"%s\", seeded again",
                        name.c_str(), damage, aside.c_str());
    }
    return seedMissing(names);
}

const std::vector<std::string>& Vesk_ConfigSeeder::defaultFiles() {
    static const std::vector<std::string> s_names = {"map.db",         "map_dream.db", "game.cfg",   "task.txt",
                                                     "giftreward.txt", "shop.txt",     "achieve.txt"};
    return s_names;
}

std::string Vesk_ConfigSeeder::findPackaged(const std::string& name) {
    if (!isPlainName(name)) {
        return std::string();
    }
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string configFolder = files->getWritablePath() + "game_cfg/";
    for (const std::string& root : files->getResourceRoots()) {
        // Skipping this folder keeps a damaged copy from passing as its own replacement. The
        // comparison is by text, and names are joined to roots directly, so a root has to end in a
        // slash.
        if (root == configFolder) {
            continue;
        }
        std::string candidate = root + name;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

int Vesk_ConfigSeeder::seedMissing(const std::vector<std::string>& names) {
    const std::string folder = Vesk_IO::file_get_cfgPath("");
    if (folder.empty()) {
        return 0;
    }
    Vesk_IO::dir_create_writeDir("game_cfg");
    int copied = 0;
    for (const std::string& name : names) {
        if (!isPlainName(name)) {
            eng::Log::write(eng::LogLevel::Warn, kTag, "refusing the configuration name \"%s\"", name.c_str());
            continue;
        }
        const std::string target = folder + name;
        // Must come before the test for an existing file, as that test ends the work on this name.
        removeLeftovers(target);
        if (isRegularFile(target)) {
            continue;
        }
        const std::string source = findPackaged(name);
        if (source.empty()) {
            eng::Log::write(eng::LogLevel::Warn, kTag, "no packaged \"%s\" to copy into game_cfg/", name.c_str());
            continue;
        }
        std::vector<uint8_t> bytes;
        if (!readWhole(source, bytes)) {
            eng::Log::write(eng::LogLevel::Warn, kTag, "cannot read the packaged \"%s\"", source.c_str());
            continue;
        }
        if (publishNew(target, bytes, folder)) {
            eng::Log::write(eng::LogLevel::Info, kTag, "copied \"%s\" into game_cfg/", name.c_str());
            ++copied;
        }
    }
    return copied;
}
