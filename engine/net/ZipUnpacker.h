#pragma once
// Unpacks a zip archive into a folder with libzip. Every entry is checked
// before anything is written: a name that is absolute, holds a ".." segment,
// a backslash or a drive letter, or an entry stored as a symbolic link makes
// the whole archive refused, as do too many entries or too many bytes in
// total.
//
// The whole archive is first unpacked into a staging folder beside the
// destination ("<destination>.unpack-XXXXXX"); a damaged entry or any other
// failure there leaves the destination untouched. Only then are the entries
// moved into place, one rename each (folders are created as needed, files
// are replaced); should a move fail, every file moved so far is put back, so
// the destination ends either wholly updated or exactly as it was. The
// staging folder is always removed, and one left by a killed process is
// removed by the next unpack into the same destination. One unpack runs per
// destination at a time.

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
