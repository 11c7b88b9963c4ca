/*
 * Unpacks a zip archive into a folder in three passes. unpack() first goes through the whole entry
 * list and refuses bad names, links and excessive counts or sizes, then writes the entries into a
 * staging folder, and last renames them into the destination one by one. Mover records each step
 * of that last pass, and its rollBack() undoes them when one fails. The replaced files wait inside
 * the staging folder, so it may be deleted only after the move or the rollback has ended.
 */
#include "net/ZipUnpacker.h"

#include <sys/stat.h>
#include <zip.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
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
    // Archives made on Unix keep the file mode in the upper 16 bits: 0xA1FF0000 gives octal
    // 120777, a symbolic link. The bits are read this way only for entries marked as Unix.
    mode_t mode = static_cast<mode_t>(attributes >> 16);
    return S_ISLNK(mode);
}

struct Entry {
    zip_uint64_t index = 0;
    std::string name;
    bool directory = false;
};

// `budget` is what the whole archive may still write, so what one entry uses is gone for the next.
// The folder of `target` must exist, and a file already there is emptied first. On failure a
// partial file stays behind and goes away with the staging folder.
bool writeEntry(zip_t* archive, const Entry& entry, const std::filesystem::path& target, uint64_t& budget,
                std::string* error) {
    zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
    if (in == nullptr) {
        return fail(error, "can not open entry " + entry.name + ": " + zip_strerror(archive));
    }
    FILE* out = std::fopen(target.c_str(), "wb");
    if (out == nullptr) {
        zip_fclose(in);
        return fail(error, "can not create file for entry " + entry.name);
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
        // Counts the bytes that really come out, as the size an archive declares may be absent or
        // untrue. With 100000 bytes left, a first read of 65536 leaves 34464, and a second full
        // read stops the unpacking before any of it is written.
        if (static_cast<uint64_t>(n) > budget) {
            ok = false;
            reason = "archive unpacks to more bytes than allowed";
            break;
        }
        budget -= static_cast<uint64_t>(n);
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
            ok = false;
            reason = "can not write file for entry " + entry.name;
            break;
        }
    }
    zip_fclose(in);
    // Runs after a failed loop too, but keeps the first reason. The sync pushes the contents to
    // disk before the file is later renamed over an old one, so that the new name does not get
    // there ahead of its data.
    if (std::fflush(out) != 0 || ::fsync(::fileno(out)) != 0) {
        if (ok) {
            ok = false;
            reason = "can not write file for entry " + entry.name;
        }
    }
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        reason = "can not write file for entry " + entry.name;
    }
    return ok ? true : fail(error, reason);
}

// The destination without trailing slashes, so that its staging folder is
// a sibling of it.
std::filesystem::path folderPath(const std::string& destination) {
    std::string folder = destination;
    // "/data/res//" becomes "/data/res", while a lone "/" is kept. With a trailing slash left,
    // filename() would be empty and the staging folder would fall inside the destination.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return std::filesystem::path(folder);
}

// Staging folders are "<destination>.unpack-XXXXXX" beside the destination.
// One left by a process killed while unpacking is removed by the next unpack
// into the same destination (one unpack runs per destination at a time).
std::string makeStaging(const std::filesystem::path& folder) {
    const std::filesystem::path parent = folder.has_parent_path() ? folder.parent_path() : ".";
    const std::string prefix = folder.filename().string() + ".unpack-";
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(parent, ec)) {
        const std::string name = item.path().filename().string();
        // mkdtemp puts six characters in place of the Xs, so for "res" the prefix has 11
        // characters and a leftover folder's name 17. Names of another length are left alone.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            std::filesystem::remove_all(item.path(), ignored);
        }
    }
    std::string pattern = folder.string() + ".unpack-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return std::string();
    }
    return pattern;
}

// Moves the staged files into the destination one rename at a time,
// keeping what it replaced, so that a failure part-way can put every file
// back as it was.
class Mover {
public:
    Mover(const std::filesystem::path& root, const std::filesystem::path& backups) : m_root(root), m_backups(backups) {}

    // Creates the missing parts of `relative` under m_root, which must exist itself, and records
    // each one so that rollBack() removes just the folders made here. stat follows links, so a
    // link to a folder counts as a folder. Calling it again for the same path adds nothing.
    bool directory(const std::filesystem::path& relative) {
        std::filesystem::path path = m_root;
        for (const auto& part : relative) {
            // A path such as "a/b/" ends in an empty part.
            if (part.empty() || part == ".") {
                continue;
            }
            path /= part;
            struct stat st;
            if (::stat(path.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) {
                    m_problem = "a file is in the way of folder " + path.string();
                    return false;
                }
                continue;
            }
            if (::mkdir(path.c_str(), 0777) != 0) {
                m_problem = "can not create folder " + path.string();
                return false;
            }
            m_steps.push_back(Step{Step::Kind::CreatedFolder, path, {}});
        }
        return true;
    }

    bool file(const std::filesystem::path& staged, const std::filesystem::path& relative) {
        if (!directory(relative.parent_path())) {
            return false;
        }
        const std::filesystem::path target = m_root / relative;
        struct stat st;
        std::filesystem::path backup;
        // lstat looks at the link itself, so a link in the way is moved aside like a file and what
        // it points to stays untouched.
        if (::lstat(target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) {
                m_problem = "a folder is in the way of file " + target.string();
                return false;
            }
            // The number of steps so far names the backup; each finished move adds a step, so no
            // two kept backups share a name.
            backup = m_backups / std::to_string(m_steps.size());
            if (std::rename(target.c_str(), backup.c_str()) != 0) {
                m_problem = "can not move aside " + target.string();
                return false;
            }
        }
        if (std::rename(staged.c_str(), target.c_str()) != 0) {
            m_problem = "can not move into place " + target.string();
            // This move has no step yet, so rollBack() would miss the old file; it is put back
            // here.
            if (!backup.empty() && std::rename(backup.c_str(), target.c_str()) != 0) {
                Log::write(LogLevel::Error, "update", "can not put back %s", target.c_str());
            }
            return false;
        }
        m_steps.push_back(Step{backup.empty() ? Step::Kind::Added : Step::Kind::Replaced, target, backup});
        return true;
    }

    // Undoes every step, last first.
    void rollBack() {
        // Reverse order empties a created folder before rmdir, which removes only empty folders. A
        // step that fails is logged and the rest still run. The backups must still exist at this
        // point.
        for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
            bool ok = true;
            switch (it->kind) {
            case Step::Kind::CreatedFolder:
                ok = ::rmdir(it->path.c_str()) == 0;
                break;
            case Step::Kind::Added:
                ok = ::unlink(it->path.c_str()) == 0;
                break;
            case Step::Kind::Replaced:
                ok = std::rename(it->backup.c_str(), it->path.c_str()) == 0;
                break;
            }
            if (!ok) {
                Log::write(LogLevel::Error, "update", "can not put back %s", it->path.c_str());
            }
        }
        m_steps.clear();
    }

    const std::string& problem() const { return m_problem; }

private:
    struct Step {
        enum class Kind { CreatedFolder, Added, Replaced };
        Kind kind;
        std::filesystem::path path;
        std::filesystem::path backup;
    };

    std::filesystem::path m_root;
    std::filesystem::path m_backups;
    std::vector<Step> m_steps;
    std::string m_problem;
};

// Unpacks every entry under `files` (a fresh folder).
bool unpackInto(zip_t* archive, const std::vector<Entry>& entries, const std::filesystem::path& files, uint64_t budget,
                std::string* error) {
    for (const Entry& entry : entries) {
        std::filesystem::path target = files / entry.name;
        std::error_code ec;
        if (entry.directory) {
            std::filesystem::create_directories(target, ec);
            if (ec || !std::filesystem::is_directory(target)) {
                return fail(error, "can not create folder for entry " + entry.name);
            }
            continue;
        }
        // An archive need not list a folder before its files, so the parent is created from the
        // file's own name.
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            return fail(error, "can not create folder for entry " + entry.name);
        }
        if (!writeEntry(archive, entry, target, budget, error)) {
            return false;
        }
    }
    return true;
}

// Moves the unpacked entries into `root`; on failure `root` is left as it was.
bool moveIntoPlace(const std::vector<Entry>& entries, const std::filesystem::path& files,
                   const std::filesystem::path& backups, const std::filesystem::path& root, std::string* error) {
    Mover mover(root, backups);
    std::set<std::string> moved;
    for (const Entry& entry : entries) {
        const std::filesystem::path relative = std::filesystem::path(entry.name).lexically_normal();
        // insert() reports false for a repeated name, and the || then counts the entry as done:
        // its staged file has already been moved, and a second rename would fail and roll
        // everything back.
        const bool ok = entry.directory
                            ? mover.directory(relative)
                            // A name the archive holds twice was written twice; its last bytes move once.
                            : !moved.insert(relative.generic_string()).second || mover.file(files / relative, relative);
        if (!ok) {
            mover.rollBack();
            return fail(error, mover.problem());
        }
    }
    return true;
}

}  // namespace

bool ZipUnpacker::isSafeEntryName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    // Refuses names that start with a Windows drive, such as "C:file".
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
            // Entries without a stated size add nothing here; writeEntry() still counts their
            // bytes against the same limit.
            declared += st.size;
        }
        if (declared > limits.maxTotalBytes) {
            zip_discard(archive);
            return fail(error, "archive unpacks to more bytes than allowed");
        }
        // Zip archives mark a folder by a final slash; back() needs a name that is not empty,
        // which isSafeEntryName() has ensured.
        bool directory = name.back() == '/';
        entries.push_back(Entry{i, name, directory});
    }

    // Everything is unpacked and checked in a staging folder beside the
    // destination first; only then are the entries moved into place.
    const std::filesystem::path root = folderPath(destination);
    const std::string staging = makeStaging(root);
    if (staging.empty()) {
        zip_discard(archive);
        return fail(error, "can not create a staging folder beside " + root.string());
    }
    const std::filesystem::path files = std::filesystem::path(staging) / "files";
    const std::filesystem::path backups = std::filesystem::path(staging) / "replaced";
    std::error_code ec;
    bool ok = std::filesystem::create_directory(files, ec) && std::filesystem::create_directory(backups, ec);
    if (!ok) {
        fail(error, "can not create a staging folder beside " + root.string());
    }
    ok = ok && unpackInto(archive, entries, files, limits.maxTotalBytes, error);
    // Entries are read through the archive, so it stays open until staging is finished; discarding
    // closes it without writing changes.
    zip_discard(archive);
    ok = ok && moveIntoPlace(entries, files, backups, root, error);
    // Runs on success and failure alike, once the backups are no longer needed: it deletes the
    // replaced files, or the leftovers of a failed run. A failure to delete does not change the
    // result.
    std::filesystem::remove_all(staging, ec);
    return ok;
}

}  // namespace eng
