#pragma once
// Finds and reads the game's files. The writable directory is where the
// game keeps what it saves; a relative name is looked up there first, then
// through an ordered list of search paths, a relative search path taken
// under each resource root in turn, an absolute one as it is.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();

    // `path` with a final "/" (the empty path stays empty).
    static std::string withTrailingSlash(std::string path);
    // Creates a folder and every missing folder above it (mode 0777 before
    // the umask); true when the folder exists afterwards.
    static bool createDirectories(const std::string& path);

    // The writable directory, always ending in "/". Created on first use.
    std::string getWritablePath();
    // Points the writable directory elsewhere (the host at start-up, tests);
    // a missing final "/" is added.
    void setWritablePath(const std::string& path);

    // Folders the packaged resources live in, tried in order for every
    // relative search path. Each ends in "/".
    void setResourceRoots(const std::vector<std::string>& roots);
    std::vector<std::string> getResourceRoots() const;

    // The search paths, in lookup order. Each ends in "/"; "" stands for the
    // resource roots themselves. The default list is { "" }.
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    // Appends a search path, or puts it first; an already listed path moves.
    void addSearchPath(const std::string& path, bool front = false);

    // Absolute names come back as they are. A relative name is tried in the
    // writable directory, then under every search path in order, then as
    // given; "" when no file is found.
    std::string fullPathForFilename(const std::string& filename);
    // Forgets every resolved name (done on every search-path change).
    void purgeCachedEntries();

    bool isFileExist(const std::string& filename);
    // The whole file, byte for byte; empty when it cannot be read.
    std::vector<uint8_t> getDataFromFile(const std::string& filename);
    std::string getStringFromFile(const std::string& filename);

    // An absolute folder as it is, a relative one in the writable directory
    // or under the search paths.
    bool isDirectoryExist(const std::string& dirPath);
    // Creates one folder level (mode 0777 before the umask); true when the
    // folder exists afterwards.
    bool createDirectory(const std::string& dirPath);
    // Removes a folder and everything in it. Only folders strictly inside
    // the writable directory are removed; symbolic links met on the way are
    // removed themselves, never followed.
    bool removeDirectory(const std::string& dirPath);
    bool removeFile(const std::string& filePath);
    bool renameFile(const std::string& oldPath, const std::string& newPath);

private:
    FileUtils();
    std::vector<std::string> candidatesFor(const std::string& relative) const;
    // `relative` in the writable directory (not created when unset).
    std::string writableCandidateLocked(const std::string& relative) const;
    std::string writablePathLocked();

    mutable std::mutex m_mutex;
    std::string m_writablePath;
    std::vector<std::string> m_resourceRoots;
    std::vector<std::string> m_searchPaths;
    std::unordered_map<std::string, std::string> m_fullPathCache;
};

}  // namespace eng
