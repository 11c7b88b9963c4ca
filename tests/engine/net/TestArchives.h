#pragma once
// Zip archives made with libzip at test time.

#include <string>
#include <vector>

namespace nettest {

// One entry of a test archive.
struct ZipEntry {
    std::string name;
    std::string content;
    bool symlink = false;  // stored as a Unix symbolic link to `content`
};

// Writes a zip archive; false when libzip refuses.
bool makeZip(const std::string& path, const std::vector<ZipEntry>& entries);

}  // namespace nettest
