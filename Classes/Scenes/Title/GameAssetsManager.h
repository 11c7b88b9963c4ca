#pragma once
// The game's two-phase resource update over the engine's resource update
// manager (which fetches, checks and unpacks safely): a package found newer
// during one start is fetched in the background and unpacked at the
// beginning of the next start, before the game loads its resources.
//
// The recorded version is the one whose package was last unpacked (or the
// seed the title screen stores), the waiting version that of a package
// fetched and not yet unpacked ("" when none waits). Both are stored
// settings of the engine's manager, keyed by the package address.
//
//   update_doUncompress() (phase 1, at the start): unpacks the waiting
//     package on a worker; on success the waiting version becomes the
//     recorded one, the storage folder heads the search paths, the package
//     file goes; reports onSuccess, or onError(Uncompress) when nothing
//     waits or the package does not unpack (the waiting version is then
//     cleared, so the next start does not try again).
//   update_doDownloading() (phase 2, after the hand-over): reads the version
//     file on the calling thread (bounded by the engine's total time-out:
//     the connection time-out + 3 s) and, when a newer version is offered,
//     fetches its package on a worker; the completed fetch stores the
//     waiting version and reports onSuccess.
//
// Everything runs on the main thread but the two workers. The busy flag is
// set while a phase runs and is cleared before each report, so a report's
// handler may start the next phase at once. Reports go to the delegate in
// force when they run (none: nobody hears them).

#include <string>

namespace eng {
class ResourceUpdateDelegate;
class ResourceUpdateManager;
}  // namespace eng

class GameAssetsManager {
public:
    // The process-wide manager: the first call makes the engine's manager
    // with these addresses and folder; every later call returns it as it is.
    static GameAssetsManager* create(const std::string& packageUrl, const std::string& versionFileUrl,
                                     const std::string& storagePath);
    // Null until create() (or after the engine's manager was reset).
    static GameAssetsManager* getInstance();

    // Over a manager of the caller's (tests); it must outlive its workers.
    explicit GameAssetsManager(eng::ResourceUpdateManager* manager) : m_pManager(manager) {}

    eng::ResourceUpdateManager* getManager() const { return m_pManager; }
    void setDelegate(eng::ResourceUpdateDelegate* delegate);
    eng::ResourceUpdateDelegate* getDelegate() const;
    void setConnectionTimeout(int seconds);
    bool isBusy() const;

    // The stored versions (not flushed here).
    std::string getVersion() const;
    void setVersion(const std::string& version);
    std::string getWaitingVersion() const;
    void setWaitingVersion(const std::string& version);

    void update_doUncompress();
    void update_doDownloading();

    // The version tests, as decimal numbers in single precision: a new
    // version is offered when the texts differ and the recorded one is not
    // the greater number; a waiting package is fetched over when none waits
    // or it is newer than the offered one by 0.001 or more.
    static bool isNewVersion(const std::string& recorded, const std::string& offered);
    static bool fetchesOverWaiting(const std::string& waiting, const std::string& offered);

private:
    eng::ResourceUpdateManager* m_pManager;
};
