#include "Vesk/Vesk_ConfigSeeder.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Vesk/Vesk_IO.h"
#include "base/Log.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"

namespace {

const char* const kTag = "Vesk_ConfigSeeder";

// A bare file name: no folder part, not "." or "..", no NUL.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The whole file at `path`, read as it is (no search path lookup).
bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    uint8_t buffer[16384];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return ok;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string temporaryFor(const std::string& target) { return target + ".seed.tmp"; }

// A seed killed between publishing and removing its temporary file leaves a
// whole copy beside the record, and one killed while writing that file
// leaves the atomic writer's own temporary; once the name is published no
// later seed would write either again, so both go when the name comes up.
void removeLeftovers(const std::string& target) {
    const std::string temporary = temporaryFor(target);
    struct stat st {};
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
    const int linkError = errno;
    ::unlink(temporary.c_str());
    syncFolder(folder);
    if (!linked) {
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

}  // namespace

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
