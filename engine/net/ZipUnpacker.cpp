#include "net/ZipUnpacker.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/Log.h"
#include "platform/PathCheck.h"

namespace eng {
namespace {

bool fail(std::string* error, const std::string& reason) {
    Log::write(LogLevel::Error, "update", "unpack failed: %s", reason.c_str());
    if (error != nullptr) {
        *error = reason;
    }
    return false;
}

bool isSymlinkEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    if (system != ZIP_OPSYS_UNIX) {
        return false;
    }
    mode_t mode = static_cast<mode_t>(attributes >> 16);
    return S_ISLNK(mode);
}

struct Entry {
    zip_uint64_t index = 0;
    std::string name;
    bool directory = false;
};

bool writeEntry(zip_t* archive, const Entry& entry, const std::filesystem::path& target, uint64_t& budget,
                std::string* error) {
    zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
    if (in == nullptr) {
        return fail(error, "can not open entry " + entry.name + ": " + zip_strerror(archive));
    }
    const std::string temp = target.string() + ".part";
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (out == nullptr) {
        zip_fclose(in);
        return fail(error, "can not create file " + temp);
    }
    std::vector<char> buffer(64 * 1024);
    bool ok = true;
    std::string reason;
    for (;;) {
        zip_int64_t n = zip_fread(in, buffer.data(), buffer.size());
        if (n < 0) {
            ok = false;
            reason = "can not read entry " + entry.name + ": " + zip_file_strerror(in);
            break;
        }
        if (n == 0) {
            break;
        }
        if (static_cast<uint64_t>(n) > budget) {
            ok = false;
            reason = "archive unpacks to more bytes than allowed";
            break;
        }
        budget -= static_cast<uint64_t>(n);
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
            ok = false;
            reason = "can not write file " + temp;
            break;
        }
    }
    zip_fclose(in);
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        reason = "can not write file " + temp;
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        reason = "can not rename " + temp;
    }
    if (!ok) {
        std::remove(temp.c_str());
        return fail(error, reason);
    }
    return true;
}

}  // namespace

bool ZipUnpacker::isSafeEntryName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        return false;
    }
    return PathCheck::isSafeRelativePath(name);
}

bool ZipUnpacker::unpack(const std::string& zipPath, const std::string& destination, const Limits& limits,
                         std::string* error) {
    int openError = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError);
    if (archive == nullptr) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, openError);
        std::string reason = "can not open " + zipPath + ": " + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return fail(error, reason);
    }

    // Check every entry before anything is written.
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries) {
        zip_discard(archive);
        return fail(error, "archive has too many entries");
    }
    std::vector<Entry> entries;
    uint64_t declared = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, i, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0) {
            zip_discard(archive);
            return fail(error, "can not read the entry list");
        }
        std::string name = st.name;
        if (!isSafeEntryName(name) || isSymlinkEntry(archive, i)) {
            zip_discard(archive);
            return fail(error, "refused entry " + name);
        }
        if ((st.valid & ZIP_STAT_SIZE) != 0) {
            declared += st.size;
        }
        if (declared > limits.maxTotalBytes) {
            zip_discard(archive);
            return fail(error, "archive unpacks to more bytes than allowed");
        }
        bool directory = name.back() == '/';
        entries.push_back(Entry{i, name, directory});
    }

    const std::filesystem::path root(destination);
    uint64_t budget = limits.maxTotalBytes;
    for (const Entry& entry : entries) {
        std::filesystem::path target = root / entry.name;
        std::error_code ec;
        if (entry.directory) {
            std::filesystem::create_directories(target, ec);
            if (ec) {
                zip_discard(archive);
                return fail(error, "can not create folder " + target.string());
            }
            continue;
        }
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            zip_discard(archive);
            return fail(error, "can not create folder " + target.parent_path().string());
        }
        if (!writeEntry(archive, entry, target, budget, error)) {
            zip_discard(archive);
            return false;
        }
    }
    zip_discard(archive);
    return true;
}

}  // namespace eng
