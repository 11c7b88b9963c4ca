/*
 * Turns the game's file names into paths, reads whole files, and makes, renames or removes entries
 * on disk. A relative name goes through fullPathForFilename, which looks in the writable
 * directory, then in the cache of earlier answers, then at the list candidatesFor builds; the
 * reading methods rely on it. One non-recursive mutex guards the writable path, roots, search
 * paths and cache, so the helpers ending in Locked and candidatesFor need it already held and must
 * not call a public method that takes it. The setters for those paths empty the cache, since an
 * old answer may no longer be the first match.
 */
#include "platform/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"

namespace eng {
namespace {

const char* const kTag = "FileUtils";

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// stat follows symbolic links, so a link to a regular file counts as one. A failed stat, whatever
// the reason, reads as "no such file".
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The first usable source wins: the override variable if it is not empty, then HOME, then a fixed
// folder under /tmp. With HOME=/home/u and no override the result is
// "/home/u/.local/share/orbisfall/".
std::string defaultWritablePath() {
    const char* configured = std::getenv("ORBIS_WRITABLE_PATH");
    if (configured != nullptr && configured[0] != '\0') {
        return FileUtils::withTrailingSlash(configured);
    }
    const char* home = std::getenv("HOME");
    // A relative HOME is passed over, because the saves would then move with the working
    // directory.
    if (home != nullptr && home[0] == '/') {
        return FileUtils::withTrailingSlash(home) + ".local/share/orbisfall/";
    }
    return "/tmp/orbisfall/";
}

// A path without "." or ".." segments, so a prefix test on it means what it
// says.
bool hasDotSegment(const std::string& path) {
    size_t start = 0;
    // The test is <= so that the last segment is handled too: with no further slash, end becomes
    // the size and start ends one past it, which stops the loop. "a/../b" is cut into "a" and
    // "..", and stops there.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string segment = path.substr(start, end - start);
        if (segment == "." || segment == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// realpath resolves links and needs an existing path; a failure comes back as the empty string,
// which removeDirectory takes as a reason to refuse.
std::string canonical(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return std::string();
    }
    return resolved;
}

// Both paths must come from canonical, so they hold no links, dot segments or final slash. The
// slash test after the prefix keeps "/data/game2" from passing as inside "/data/game", and a
// folder is not inside itself.
bool isInside(const std::string& path, const std::string& folder) {
    // "/" is the one canonical folder that ends in a slash; the general test below would look for
    // a second slash after it.
    if (folder == "/") {
        return path.size() > 1;
    }
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// Removes the entry `name` of the open folder `parentFd`; a folder is
// emptied first. Links are never followed.
bool removeEntryAt(int parentFd, const char* name) {
    struct stat st;
    // Without following links, a link to a folder shows up as a link and is unlinked below instead
    // of being entered and emptied.
    if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ::unlinkat(parentFd, name, 0) == 0;
    }
    // O_NOFOLLOW makes the open fail if the folder was swapped for a link after the look above.
    int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // On success the DIR owns fd and closedir closes it; only a failed fdopendir leaves fd to be
    // closed by hand.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    // The names are collected before anything is deleted, so the folder does not change while
    // readdir is walking it.
    std::vector<std::string> names;
    while (struct dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    for (const std::string& child : names) {
        // The call stands left of && so it still runs after an earlier failure: one stubborn entry
        // does not stop the removal of its siblings.
        ok = removeEntryAt(fd, child.c_str()) && ok;
    }
    ::closedir(dir);
    // A child that could not be removed makes this fail as well, because only an empty folder can
    // go.
    return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 && ok;
}

}  // namespace

std::string FileUtils::withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

bool FileUtils::createDirectories(const std::string& path) {
    // The search starts at 1 so a leading "/" does not yield an empty level. "/a/b/c" makes "/a"
    // and "/a/b" here, and "/a/b/c" after the loop.
    for (size_t end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1)) {
        const std::string level = path.substr(0, end);
        // EEXIST is let through because another process may create the level between the look and
        // the mkdir.
        if (!isFolder(level) && ::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    if (!path.empty() && !isFolder(path)) {
        ::mkdir(path.c_str(), 0777);
    }
    // This last look decides the answer, which is why the result of the mkdir above is not needed.
    // The empty path gives false.
    return isFolder(path);
}

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

// One empty root and one empty search path make a relative name resolve against the working
// directory until the host sets others.
FileUtils::FileUtils() : m_resourceRoots{""}, m_searchPaths{""} {}

// The caller holds m_mutex. The default directory is chosen and created once, then remembered.
std::string FileUtils::writablePathLocked() {
    if (m_writablePath.empty()) {
        m_writablePath = defaultWritablePath();
        createDirectories(m_writablePath);
    }
    return m_writablePath;
}

std::string FileUtils::getWritablePath() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return writablePathLocked();
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The folder is only recorded here, not created. An empty path stays empty, so the next
    // getWritablePath goes back to the default.
    m_writablePath = FileUtils::withTrailingSlash(path);
    m_fullPathCache.clear();
}

void FileUtils::setResourceRoots(const std::vector<std::string>& roots) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceRoots.clear();
    for (const std::string& root : roots) {
        m_resourceRoots.push_back(FileUtils::withTrailingSlash(root));
    }
    m_fullPathCache.clear();
}

std::vector<std::string> FileUtils::getResourceRoots() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resourceRoots;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.clear();
    for (const std::string& path : paths) {
        std::string entry = FileUtils::withTrailingSlash(path);
        // The comparison comes after the slash is added, so "hd" and "hd/" are one entry. The
        // earlier position is kept.
        if (std::find(m_searchPaths.begin(), m_searchPaths.end(), entry) == m_searchPaths.end()) {
            m_searchPaths.push_back(entry);
        }
    }
    m_fullPathCache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string entry = FileUtils::withTrailingSlash(path);
    // Erasing first turns a repeated add into a move, so the list never gains a second copy here.
    m_searchPaths.erase(std::remove(m_searchPaths.begin(), m_searchPaths.end(), entry), m_searchPaths.end());
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), entry);
    } else {
        m_searchPaths.push_back(entry);
    }
    m_fullPathCache.clear();
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fullPathCache.clear();
}

// Search paths are the outer loop, so they outrank roots. With roots "r1/", "r2/" and search paths
// "hd/", "", the name "a.png" gives r1/hd/a.png, r2/hd/a.png, r1/a.png, r2/a.png and finally
// a.png.
std::vector<std::string> FileUtils::candidatesFor(const std::string& relative) const {
    std::vector<std::string> out;
    for (const std::string& searchPath : m_searchPaths) {
        if (isAbsolute(searchPath)) {
            out.push_back(searchPath + relative);
            continue;
        }
        for (const std::string& root : m_resourceRoots) {
            out.push_back(root + searchPath + relative);
        }
    }
    out.push_back(relative);
    return out;
}

std::string FileUtils::writableCandidateLocked(const std::string& relative) const {
    // The default is worked out but neither stored nor created, so a mere lookup leaves no folder
    // behind.
    return (m_writablePath.empty() ? defaultWritablePath() : m_writablePath) + relative;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) {
    if (filename.empty()) {
        return std::string();
    }
    // An absolute name is returned without a look at the disk, so callers must still expect the
    // open to fail.
    if (isAbsolute(filename)) {
        return filename;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // What the game saved is read back before anything packaged, so a
    // packaged file of the same name never shadows it. The game writes and
    // removes these files itself, so they are looked at every time.
    std::string saved = writableCandidateLocked(filename);
    if (isRegularFile(saved)) {
        return saved;
    }
    // A cached path is not checked against the disk again; after packaged files change,
    // purgeCachedEntries must be called.
    auto cached = m_fullPathCache.find(filename);
    if (cached != m_fullPathCache.end()) {
        return cached->second;
    }
    for (const std::string& candidate : candidatesFor(filename)) {
        if (isRegularFile(candidate)) {
            m_fullPathCache.emplace(filename, candidate);
            return candidate;
        }
    }
    // A miss is not cached, so a file that appears later is found by the next call.
    return std::string();
}

bool FileUtils::isFileExist(const std::string& filename) {
    // fullPathForFilename echoes absolute names unchecked, so existence has to be tested here.
    if (isAbsolute(filename)) {
        return isRegularFile(filename);
    }
    return !fullPathForFilename(filename).empty();
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) {
    std::vector<uint8_t> data;
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return data;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        // A missing file is an ordinary answer, reported by the caller.
        if (errno != ENOENT) {
            Log::write(LogLevel::Warn, kTag, "cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        }
        return data;
    }
    uint8_t buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        data.insert(data.end(), buffer, buffer + n);
    }
    // fread returns 0 both at the end and on an error. On an error the part already read is
    // dropped, so a caller does not mistake a truncated file for a whole one.
    if (std::ferror(file)) {
        Log::write(LogLevel::Warn, kTag, "cannot read \"%s\"", path.c_str());
        data.clear();
    }
    std::fclose(file);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) {
    std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) {
    if (dirPath.empty()) {
        return false;
    }
    if (isAbsolute(dirPath)) {
        return isFolder(dirPath);
    }
    // fullPathForFilename accepts regular files only, so folders get their own walk over the same
    // places, in the same order and without the cache.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (isFolder(writableCandidateLocked(dirPath))) {
        return true;
    }
    for (const std::string& candidate : candidatesFor(dirPath)) {
        if (isFolder(candidate)) {
            return true;
        }
    }
    return false;
}

bool FileUtils::createDirectory(const std::string& dirPath) {
    if (dirPath.empty()) {
        return false;
    }
    // The name goes to mkdir as given, without the lookup relative names get elsewhere, and a
    // missing parent makes it fail.
    if (::mkdir(dirPath.c_str(), 0777) == 0) {
        return true;
    }
    // mkdir also reports EEXIST when a plain file has that name, so the kind of entry is checked.
    if (errno == EEXIST && isFolder(dirPath)) {
        return true;
    }
    Log::write(LogLevel::Warn, kTag, "cannot create folder \"%s\": %s", dirPath.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::removeDirectory(const std::string& dirPath) {
    std::string path = dirPath;
    // Final slashes would leave an empty last segment as the name to remove; a lone "/" is kept
    // and refused below.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const std::string writableRoot = canonical(getWritablePath());
    size_t slash = path.find_last_of('/');
    // A slash at position 0 means an entry directly under "/", whose parent would be cut to an
    // empty string.
    if (!isAbsolute(path) || hasDotSegment(path) || writableRoot.empty() || slash == 0) {
        Log::write(LogLevel::Warn, kTag, "refusing to remove \"%s\": not inside the writable folder", dirPath.c_str());
        return false;
    }
    // Only the parent is resolved, never the last segment: if that is a link, the link itself is
    // removed and its target stays.
    const std::string parent = canonical(path.substr(0, slash));
    const std::string name = path.substr(slash + 1);
    if (parent.empty()) {
        return false;
    }
    // With writable root W, "W/cache" has parent W and passes, while W itself has a parent outside
    // and is refused.
    if (parent != writableRoot && !isInside(parent, writableRoot)) {
        Log::write(LogLevel::Warn, kTag, "refusing to remove \"%s\": not inside the writable folder", dirPath.c_str());
        return false;
    }
    // The removal works from this open descriptor, so renaming a folder higher up does not
    // redirect it.
    int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        return false;
    }
    bool ok = removeEntryAt(parentFd, name.c_str());
    ::close(parentFd);
    if (!ok) {
        Log::write(LogLevel::Warn, kTag, "could not remove all of \"%s\"", dirPath.c_str());
    }
    return ok;
}

bool FileUtils::removeFile(const std::string& filePath) {
    if (::unlink(filePath.c_str()) != 0) {
        Log::write(LogLevel::Warn, kTag, "cannot remove \"%s\": %s", filePath.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    // rename replaces an existing file at newPath in one step, but fails when the two paths lie on
    // different file systems.
    if (::rename(oldPath.c_str(), newPath.c_str()) != 0) {
        Log::write(LogLevel::Warn, kTag, "cannot rename \"%s\" to \"%s\": %s", oldPath.c_str(), newPath.c_str(),
                   std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace eng
