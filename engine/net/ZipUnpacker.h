#pragma once
// Unpacks a zip archive into a folder with libzip. Every entry is checked
// before anything is written: a name that is absolute, holds a ".." segment,
// a backslash or a drive letter, or an entry stored as a symbolic link makes
// the whole archive refused, as do too many entries or too many bytes in
// total. Directories are created as needed and files are overwritten (each
// written to a temporary file and renamed). Any failure while writing makes
// the unpack fail as a whole.

#include <cstdint>
#include <string>

namespace eng {

class ZipUnpacker {
public:
    struct Limits {
        uint64_t maxEntries = 10000;
        uint64_t maxTotalBytes = 512ull * 1024 * 1024;
    };

    // `destination` must exist. Returns false with one log line and the
    // reason in `error` (when given).
    static bool unpack(const std::string& zipPath, const std::string& destination, const Limits& limits,
                       std::string* error = nullptr);
    static bool unpack(const std::string& zipPath, const std::string& destination, std::string* error = nullptr) {
        return unpack(zipPath, destination, Limits(), error);
    }

    // True for a relative entry name that stays inside the destination.
    static bool isSafeEntryName(const std::string& name);
};

}  // namespace eng
