#pragma once
// The resource update manager: a package (zip archive) and a version file at
// two URLs, a storage folder the package is fetched into and unpacked in,
// the recorded versions in the stored settings, and a delegate told about
// errors, progress and success on the main thread.
//
// The manager offers the steps; the title screen's update logic strings them
// together:
//   - the version file is fetched on the calling thread (connect time-out,
//     abort below 1 byte/s for 5 s, total time-out, at most 64 bytes) and
//     must be a decimal number ("1.20") after trimming;
//   - the package is fetched on a detached worker into the temporary package
//     file (getTemporaryPackagePath()), replaced only by a complete transfer
//     with a success status;
//   - the temporary package is unpacked on a detached worker into the storage
//     folder with the safe unpacker (ZipUnpacker);
//   - workers report only through the main-thread hand-over, and clear the
//     busy flag before they hand over their report; stored settings and
//     search paths change only on the main thread.
//
// Stored settings: "current-version-code"+H holds the recorded version and
// "downloaded-version-code"+H the version of a fetched package waiting to be
// unpacked, where H is the MurmurHash2-32 of the package URL (seed = its
// length) written as a signed decimal number.

#include <atomic>
#include <functional>
#include <string>

#include "net/ZipUnpacker.h"

namespace eng {

enum class ResourceUpdateError {
    CreateFile = 0,
    Network = 1,
    NoNewVersion = 2,
    Uncompress = 3,
};

class ResourceUpdateDelegate {
public:
    virtual ~ResourceUpdateDelegate() = default;
    virtual void onError(ResourceUpdateError kind) = 0;
    virtual void onProgress(int percent) = 0;
    virtual void onSuccess() = 0;
};

class ResourceUpdateManager {
public:
    enum class VersionCheck { NewVersion, NoNewVersion, NetworkError };

    // The process-wide manager: the first call creates it, every later call
    // returns it unchanged (its URLs and folder are never replaced).
    static ResourceUpdateManager* create(const std::string& packageUrl, const std::string& versionFileUrl,
                                         const std::string& storagePath);
    // Null before the first create().
    static ResourceUpdateManager* getInstance();
    // Tests only (a test spans several starts of the game, each of which
    // makes its manager anew): waits up to `waitSeconds` for the workers of
    // the process-wide manager to end, then deletes it, so that the next
    // create() makes a new one. Reports the workers handed to the main
    // thread are still queued there: the caller drops them (the shared test
    // support clears the main-thread queue). A manager whose workers do not
    // end in time is left alone, with one log line; false then.
    static bool destroyInstance(double waitSeconds = 30.0);

    // A manager of its own (tests). It must outlive the workers it starts.
    ResourceUpdateManager(const std::string& packageUrl, const std::string& versionFileUrl,
                          const std::string& storagePath);
    ResourceUpdateManager(const ResourceUpdateManager&) = delete;
    ResourceUpdateManager& operator=(const ResourceUpdateManager&) = delete;

    const std::string& getPackageUrl() const { return m_packageUrl; }
    const std::string& getVersionFileUrl() const { return m_versionFileUrl; }
    // Ends in "/".
    const std::string& getStoragePath() const { return m_storagePath; }

    // Nullable; not owned. Main thread.
    void setDelegate(ResourceUpdateDelegate* delegate) { m_delegate = delegate; }
    ResourceUpdateDelegate* getDelegate() const { return m_delegate; }

    void setConnectionTimeout(int seconds) { m_connectionTimeout.store(seconds); }
    int getConnectionTimeout() const { return m_connectionTimeout.load(); }

    // --- stored versions (main thread) ---
    std::string getVersion() const;
    void setVersion(const std::string& version);
    void deleteVersion();
    std::string getDownloadedVersion() const;
    void setDownloadedVersion(const std::string& version);
    std::string getVersionKey() const;
    std::string getDownloadedVersionKey() const;
    // MurmurHash2-32 of the URL with its length as seed, as a signed decimal.
    static std::string hashTextOfUrl(const std::string& url);

    // --- version file (blocking, calling thread) ---
    // The trimmed content of the version file; false (one log line) on a
    // transfer failure, a status outside 2xx, more than 64 bytes, or text
    // that is not a decimal number.
    bool fetchVersionFile(std::string* version);
    // Fetches the version file and compares it with the recorded version:
    // no new version when both texts are equal or the recorded one is the
    // greater number. The offered text is kept (getOfferedVersion()).
    VersionCheck checkVersion();
    const std::string& getOfferedVersion() const { return m_offeredVersion; }
    static bool offersNewVersion(const std::string& recorded, const std::string& offered);
    // Seconds the whole version-file transfer may take.
    int getVersionFileTimeout() const { return getConnectionTimeout() + 3; }

    // --- busy flag: set while a worker of the manager runs ---
    bool isBusy() const { return m_busy.load(); }
    // Workers started and not yet ended (they end after their report has
    // been handed to the main thread).
    int runningWorkers() const { return m_workers.load(); }
    // Marks the manager busy; false when it already was.
    bool beginWork();
    void endWork() { m_busy.store(false); }

    // --- package ---
    std::string getTemporaryPackagePath() const { return m_storagePath + kTemporaryPackageName; }
    static const char* const kTemporaryPackageName;

    // Marks the manager busy and fetches the package on a detached worker.
    // Progress goes to the delegate (onProgress, main thread); the worker
    // clears the busy flag, then `done` runs on the main thread with the
    // outcome (the error kind is CreateFile or Network when !ok).
    using DownloadDone = std::function<void(bool ok, ResourceUpdateError kind)>;
    void startPackageDownload(DownloadDone done);

    // Marks the manager busy and unpacks the temporary package into the
    // storage folder on a detached worker; the worker clears the busy flag,
    // then `done` runs on the main thread.
    void startUncompress(std::function<void(bool ok)> done);
    // The unpacking itself, on the calling thread.
    bool uncompress();
    void setUnpackLimits(const ZipUnpacker::Limits& limits) { m_limits = limits; }

    // Main thread: puts the storage folder first in the search paths.
    void prependSearchPath();
    // Deletes the temporary package ("can not remove downloaded zip file %s"
    // on failure).
    bool removeTemporaryPackage();

    // --- delegate reports: on the main thread; from another thread they are
    // handed over. The delegate in force when the report runs is called. ---
    void reportError(ResourceUpdateError kind);
    void reportProgress(int percent);
    void reportSuccess();

private:
    void onMainThread(std::function<void()> fn);
    // Runs `work` on a detached thread counted by runningWorkers().
    void startWorker(std::function<void()> work);

    const std::string m_packageUrl;
    const std::string m_versionFileUrl;
    const std::string m_storagePath;
    ResourceUpdateDelegate* m_delegate = nullptr;
    std::atomic<int> m_connectionTimeout{3};
    std::atomic<bool> m_busy{false};
    std::atomic<int> m_workers{0};
    std::string m_offeredVersion;
    ZipUnpacker::Limits m_limits;
};

}  // namespace eng
