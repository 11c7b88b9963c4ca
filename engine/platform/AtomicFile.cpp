/*
 * Saves a file by writing a temporary beside it, syncing that, and renaming it over the target.
 * write() first offers the bytes to the thread's FileBatch and goes on to writeNow() only when the
 * batch declines. After a successful rename, writeNow() syncs the folder, clears temporaries of
 * dead processes and tells FileBatch that the path is up to date. The test hook and observer are
 * process-wide and are consulted along the way.
 */
#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"
#include "platform/FileBatch.h"

namespace eng {
namespace {

// "a.dat" gives ".", "/a.dat" gives "/", "/x/a.dat" gives "/x". The root needs its own case, as
// cutting at the slash would leave nothing.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// Such as "a.dat.tmp.412.0". The process id lets removeStaleTemporaries tell whose file it is; the
// counter keeps apart writes within this process. Staying in the target's folder keeps the later
// rename on one file system.
std::string temporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%u", static_cast<long>(getpid()), counter.fetch_add(1));
    return path + suffix;
}

AtomicFile::FaultHook& faultHook() {
    static AtomicFile::FaultHook s_hook;
    return s_hook;
}

AtomicFile::StepObserver& stepObserver() {
    static AtomicFile::StepObserver s_observer;
    return s_observer;
}

void observe(const std::string& path, AtomicFile::Step step) {
    if (stepObserver()) {
        stepObserver()(path, step);
    }
}

// Whether the test hook fails this step (errno is then EIO). The observer
// sees the step first.
bool injectedFault(const std::string& path, AtomicFile::Step step) {
    observe(path, step);
    if (faultHook() && faultHook()(step)) {
        errno = EIO;
        return true;
    }
    return false;
}

bool writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) {
                // Interrupted by a signal before any byte was taken: try the same bytes again.
                continue;
            }
            return false;
        }
        // write() may take fewer bytes than asked, so go on from where it stopped.
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; failure here is not fatal to the write.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void AtomicFile::removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const size_t slash = path.find_last_of('/');
    // For "x/a.dat" this is "a.dat.tmp.", compared with bare entry names.
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // Only names with a number followed by a dot qualify. This process's own files are skipped
        // because another thread may still be writing one, and an id of 0 or less would make
        // kill() address a process group.
        if (end == nullptr || *end != '.' || pid <= 0 || pid == static_cast<long>(getpid())) {
            continue;
        }
        // Signal 0 delivers nothing and only checks that the process exists. Just ESRCH proves it
        // gone; EPERM, for instance, means it runs under another user.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

bool AtomicFile::write(const std::string& path, const void* data, size_t size) {
    // True here means that the batch holds a copy; the disk is untouched until the batch ends.
    if (FileBatch::keep(path, data, size)) {
        return true;
    }
    return writeNow(path, data, size);
}

bool AtomicFile::writeNow(const std::string& path, const void* data, size_t size) {
    if (path.empty() || path.back() == '/') {
        Log::write(LogLevel::Error, "AtomicFile", "cannot write to \"%s\": not a file name", path.c_str());
        return false;
    }
    const std::string temp = temporaryNameFor(path);
    // O_EXCL turns a name that already exists into an error instead of overwriting that file.
    int fd =
        injectedFault(path, Step::Create) ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log::write(LogLevel::Error, "AtomicFile", "cannot create \"%s\": %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    // The first step that failed, or null while all is well; the rename runs only when it is null.
    const char* step = nullptr;
    if (injectedFault(path, Step::Write) || !writeAll(fd, static_cast<const char*>(data), size)) {
        step = "write";
    } else if (injectedFault(path, Step::Sync) || ::fsync(fd) != 0) {
        step = "fsync";
    }
    // Saved now because close() below may overwrite errno before the log line uses it.
    int savedErrno = errno;
    // The real close comes first in the condition, so the descriptor is released after a failed
    // write or sync too.
    const bool closeFailed = ::close(fd) != 0 || (step == nullptr && injectedFault(path, Step::Close));
    if (closeFailed && step == nullptr) {
        step = "close";
        savedErrno = errno;
    }
    // Comes after the sync, so that the target's name isn't given to bytes that may not have
    // reached the disk.
    if (step == nullptr && (injectedFault(path, Step::Rename) || ::rename(temp.c_str(), path.c_str()) != 0)) {
        step = "rename";
        savedErrno = errno;
    }
    if (step != nullptr) {
        ::unlink(temp.c_str());
        Log::write(LogLevel::Error, "AtomicFile", "saving \"%s\" failed at %s: %s", path.c_str(), step,
                   std::strerror(savedErrno));
        return false;
    }
    observe(path, Step::Published);
    syncFolder(folderOf(path));
    removeStaleTemporaries(path);
    // Last, after the folder sync: this may drop the file's copy from a leftover journal.
    FileBatch::written(path);
    return true;
}

void AtomicFile::setFaultHook(FaultHook hook) { faultHook() = std::move(hook); }

void AtomicFile::setStepObserver(StepObserver observer) { stepObserver() = std::move(observer); }

bool AtomicFile::write(const std::string& path, const std::string& bytes) {
    return write(path, bytes.data(), bytes.size());
}

}  // namespace eng
