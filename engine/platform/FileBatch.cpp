/*
 * Collects the files written between begin() and end() on one thread and saves them as a unit.
 * Several files first go together into one checksummed journal, then each is written to its place,
 * then the journal is removed. If the process stops in between, recover() at a later start replays
 * the journal. Files that could not be placed stay in the journal and in a shared, mutex-guarded
 * record, which written() trims when a newer write of the same file succeeds.
 */
#include "platform/FileBatch.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "base/Clock.h"
#include "base/Fnv1a.h"
#include "base/Log.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"

namespace eng {
namespace {

const char* const kTag = "FileBatch";
const char kMagic[4] = {'O', 'F', 'B', '1'};

using Files = std::vector<std::pair<std::string, std::string>>;

struct Batch {
    int depth = 0;
    Files files;  // in the order each file was first given
};

// One batch per thread, so begin(), the writes and end() must run on the same thread to belong
// together.
Batch& batch() {
    thread_local Batch t_batch;
    return t_batch;
}

// What a journaled batch could not write, kept for the next start unless a
// later write of the same file in this run replaces it.
struct Left {
    std::mutex mutex;
    std::string journal;
    std::map<std::string, std::string> files;
};

Left& left() {
    static Left s_left;
    return s_left;
}

// Lets written(), which runs after every successful write, return without taking the lock while
// nothing is left over.
std::atomic<bool> s_anyLeft{false};

// Lowest byte first, whatever the machine's order: 258 in 4 bytes is 02 01 00 00.
void putNumber(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Needs `at` to be no greater than in.size(), or the subtraction wraps around. When too few bytes
// remain, `at` and `value` stay as they were.
bool takeNumber(const std::string& in, size_t& at, int bytes, uint64_t& value) {
    if (in.size() - at < static_cast<size_t>(bytes)) {
        return false;
    }
    value = 0;
    for (int i = 0; i < bytes; ++i) {
        // The cast to unsigned char stops a byte of 0x80 or more from being sign-extended over the
        // higher bits.
        value |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + static_cast<size_t>(i)])) << (8 * i);
    }
    at += static_cast<size_t>(bytes);
    return true;
}

// The name of a file inside the folder as the journal holds it; empty for
// a file elsewhere (a journal only ever writes inside its own folder).
std::string nameInJournal(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
               ? path.substr(folder.size())
               : std::string();
}

// Layout: magic, 4-byte count, then for each file a 4-byte name length, the name, an 8-byte data
// length and the data, and at the end an 8-byte hash of all before it. One file "a" with 3 bytes
// makes 4+4+4+1+8+3+8 = 32 bytes. parseJournal reads the same layout, so the two must change
// together.
std::string journalBytes(const Files& files, const std::string& folder) {
    std::string out(kMagic, sizeof kMagic);
    putNumber(out, files.size(), 4);
    for (const auto& file : files) {
        const std::string name = nameInJournal(file.first, folder);
        putNumber(out, name.size(), 4);
        out += name;
        putNumber(out, file.second.size(), 8);
        out += file.second;
    }
    // The hash is computed before putNumber appends to `out`, so it doesn't cover itself.
    putNumber(out, Fnv1a::hash64(out), 8);
    return out;
}

// A name the journal may hold: relative to its folder, without a step up.
bool isSafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) {
        return false;
    }
    // The added slashes let one search find a step at the start, middle or end: "a/.." becomes
    // "/a/../" and is refused, while "..a" becomes "/..a/" and passes.
    const std::string padded = "/" + name + "/";
    return padded.find("/../") == std::string::npos && padded.find("/./") == std::string::npos;
}

// The files of a journal's bytes; null when they are whole, else what is
// wrong.
const char* parseJournal(const std::string& bytes, const std::string& folder, Files& files) {
    // The shortest journal, one with no files, is 4+4+8 = 16 bytes; the fixed-size reads below
    // rely on that.
    if (bytes.size() < sizeof kMagic + 4 + 8 || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
        return "not a journal";
    }
    const std::string body = bytes.substr(0, bytes.size() - 8);
    size_t at = bytes.size() - 8;
    uint64_t sum = 0;
    takeNumber(bytes, at, 8, sum);
    if (sum != Fnv1a::hash64(body)) {
        return "its checksum does not match";
    }
    at = sizeof kMagic;
    uint64_t count = 0;
    takeNumber(body, at, 4, count);
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t nameLength = 0;
        uint64_t dataLength = 0;
        if (!takeNumber(body, at, 4, nameLength) || body.size() - at < nameLength) {
            return "cut inside a name";
        }
        std::string name = body.substr(at, nameLength);
        at += nameLength;
        // The length is compared with what remains rather than added to `at`, since a huge 64-bit
        // value could overflow the sum.
        if (!takeNumber(body, at, 8, dataLength) || body.size() - at < dataLength) {
            return "cut inside a file";
        }
        if (!isSafeName(name)) {
            return "a file name outside the folder";
        }
        // Entries are added as they are read, so after a failure `files` may hold the ones before
        // the bad entry. The caller must look at the result first.
        files.emplace_back(folder + name, body.substr(at, dataLength));
        at += dataLength;
    }
    return at == body.size() ? nullptr : "bytes after the last file";
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void removeJournal(const std::string& journal, const std::string& folder) {
    // A journal that is already gone counts as removed.
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) {
        Log::write(LogLevel::Error, kTag, "cannot remove \"%s\": %s", journal.c_str(), std::strerror(errno));
        return;
    }
    // Makes the removal durable; a journal that came back after a power loss would be replayed
    // over newer files.
    syncFolder(folder);
}

// Writes each file; the ones that fail are returned.
Files writeEach(const Files& files) {
    Files failed;
    for (const auto& file : files) {
        // writeNow, because write() would put the bytes into a batch open on this thread.
        if (!AtomicFile::writeNow(file.first, file.second.data(), file.second.size())) {
            failed.push_back(file);
        }
    }
    return failed;
}

// The files a journaled write could not place stay in the journal (and in
// memory) for the next start.
void leaveForNextStart(const std::string& journal, const Files& failed, const std::string& folder) {
    // The journal shrinks to the failed files, so that the next start doesn't rewrite those
    // already in place.
    const std::string bytes = journalBytes(failed, folder);
    AtomicFile::writeNow(journal, bytes.data(), bytes.size());
    // Taken only after the journal is written: writeNow ends in written(), which may lock this
    // same mutex, and std::mutex can't be locked twice by one thread.
    std::lock_guard<std::mutex> lock(left().mutex);
    left().journal = journal;
    for (const auto& file : failed) {
        left().files[file.first] = file.second;
    }
    s_anyLeft = true;
}

bool writeThroughJournal(const Files& files) {
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    const std::string journal = folder + FileBatch::kJournalName;
    // Checked for all files before the journal is written, as journalBytes would store an empty
    // name for a file outside, and parseJournal refuses a journal with such a name.
    for (const auto& file : files) {
        if (nameInJournal(file.first, folder).empty()) {
            Log::write(LogLevel::Error, kTag, "\"%s\" is outside \"%s\": the %zu files are written one by one",
                       file.first.c_str(), folder.c_str(), files.size());
            writeEach(files);
            return false;
        }
    }
    const std::string bytes = journalBytes(files, folder);
    // The turning point of the batch: a stop before this leaves all the old files, a stop after it
    // leaves a journal from which recover() can finish.
    if (!AtomicFile::writeNow(journal, bytes.data(), bytes.size())) {
        Log::write(LogLevel::Error, kTag, "the journal of %zu files could not be written: they are written one by one",
                   files.size());
        writeEach(files);
        return false;
    }
    const Files failed = writeEach(files);
    if (failed.empty()) {
        // Only once every file is in place; removed sooner, a stop midway would leave a mix of old
        // and new files with nothing to complete it.
        removeJournal(journal, folder);
        return true;
    }
    Log::write(LogLevel::Error, kTag, "%zu of %zu files could not be written: the next start writes them from \"%s\"",
               failed.size(), files.size(), journal.c_str());
    leaveForNextStart(journal, failed, folder);
    return false;
}

}  // namespace

const char* const FileBatch::kJournalName = "files.journal";

void FileBatch::begin() { ++batch().depth; }

int FileBatch::depth() { return batch().depth; }

bool FileBatch::end() {
    Batch& open = batch();
    if (open.depth == 0) {
        Log::write(LogLevel::Error, kTag, "end() without begin()");
        return false;
    }
    if (--open.depth > 0) {
        // An inner end() only lowers the depth; its files wait for the outermost end(), so this
        // true says nothing about the disk.
        return true;
    }
    Files files;
    // Leaves the thread's batch empty before any write starts, whatever the writes return.
    files.swap(open.files);
    if (files.empty()) {
        return true;
    }
    // One file needs no journal, since its rename already replaces it whole or not at all.
    if (files.size() == 1) {
        return AtomicFile::writeNow(files[0].first, files[0].second.data(), files[0].second.size());
    }
    return writeThroughJournal(files);
}

// False means that the caller has to write the file itself. Unusable names are declined too, so
// that writeNow reports them at once.
bool FileBatch::keep(const std::string& path, const void* data, size_t size) {
    Batch& open = batch();
    if (open.depth == 0 || path.empty() || path.back() == '/') {
        return false;
    }
    std::string bytes(static_cast<const char*>(data), size);
    // A second write of a path replaces the bytes but keeps the first position: a, b, a is written
    // as a, b with the later bytes of a. Paths are compared as plain text.
    for (auto& file : open.files) {
        if (file.first == path) {
            file.second.swap(bytes);
            return true;
        }
    }
    open.files.emplace_back(path, std::move(bytes));
    return true;
}

void FileBatch::written(const std::string& path) {
    if (!s_anyLeft) {
        return;
    }
    Files rest;
    std::string journal;
    {
        // Held only for this block, because the writeNow below comes back into this function and
        // may lock again.
        std::lock_guard<std::mutex> lock(left().mutex);
        // The journal's own writes end here, as do files of which nothing was left over.
        if (path == left().journal || left().files.erase(path) == 0) {
            return;
        }
        journal = left().journal;
        rest.assign(left().files.begin(), left().files.end());
        s_anyLeft = !rest.empty();
    }
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    if (rest.empty()) {
        removeJournal(journal, folder);
        return;
    }
    const std::string bytes = journalBytes(rest, folder);
    // The journal without this path; otherwise the next start would put the old bytes over the
    // newer file.
    AtomicFile::writeNow(journal, bytes.data(), bytes.size());
}

// Meant for the start of a run, before these files are written: replaying a journal overwrites
// what they hold. No journal is the normal case and does nothing.
void FileBatch::recover(const std::string& folder) {
    // The slash is needed because the journal's names are appended directly to this folder.
    const std::string root = FileUtils::withTrailingSlash(folder);
    const std::string journal = root + kJournalName;
    FILE* file = std::fopen(journal.c_str(), "rb");
    if (file == nullptr) {
        return;
    }
    std::string bytes;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
    // before fclose.
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    Files files;
    const char* damage = readFailed ? "it cannot be read" : parseJournal(bytes, root, files);
    if (damage != nullptr) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".bad-%lld", static_cast<long long>(Clock::nowMillis()));
        const std::string aside = journal + suffix;
        // Moved out of the way under a name with the current time, so that the next start doesn't
        // meet the same damage and the bytes remain for inspection.
        if (std::rename(journal.c_str(), aside.c_str()) == 0) {
            Log::write(LogLevel::Error, kTag,
                       "the journal \"%s\" is damaged (%s): nothing of it written, kept as \"%s\"", journal.c_str(),
                       damage, aside.c_str());
        } else {
            Log::write(LogLevel::Error, kTag, "the journal \"%s\" is damaged (%s) and cannot be kept aside",
                       journal.c_str(), damage);
        }
        return;
    }
    const Files failed = writeEach(files);
    if (!failed.empty()) {
        Log::write(LogLevel::Error, kTag,
                   "%zu files of the journal \"%s\" could not be written; tried again next start", failed.size(),
                   journal.c_str());
        return;
    }
    Log::write(LogLevel::Warn, kTag, "finished a write of %zu files that a stopped run left in \"%s\"", files.size(),
               journal.c_str());
    removeJournal(journal, root);
}

}  // namespace eng
