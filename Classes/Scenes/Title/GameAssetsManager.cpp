/*
 * Puts the game's own update steps on top of the engine's ResourceUpdateManager. Downloading and
 * unpacking are separate runs linked by the waiting version: update_doDownloading sets it once a
 * package has arrived, and update_doUncompress unpacks that package, makes its version the
 * recorded one and clears the waiting one. Results are passed on through the manager's
 * reportSuccess and reportError, but a run that finds the manager busy, or a package already
 * waiting, returns without a report.
 */
#include "Scenes/Title/GameAssetsManager.h"

#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/ResourceUpdateManager.h"
#include "platform/UserDefault.h"

namespace {

using eng::ResourceUpdateError;
using eng::ResourceUpdateManager;

// How much newer than the offered version a waiting package must be for the
// offered one to be fetched over it.
constexpr float kNewerBy = 0.001f;

void flushSettings() { eng::UserDefault::getInstance()->flush(); }

// A package unpacked: its version is the recorded one, nothing waits, its
// files come first, its archive goes.
void installUnpacked(ResourceUpdateManager* manager, const std::string& version) {
    // The versions are changed and flushed before the archive is removed. In the other order, a
    // stop in between could leave a waiting version whose archive is gone.
    manager->setVersion(version);
    manager->setDownloadedVersion("");
    flushSettings();
    manager->prependSearchPath();
    manager->removeTemporaryPackage();
    manager->reportSuccess();
}

}  // namespace

GameAssetsManager* GameAssetsManager::create(const std::string& packageUrl, const std::string& versionFileUrl,
                                             const std::string& storagePath) {
    ResourceUpdateManager::create(packageUrl, versionFileUrl, storagePath);
    // Goes through getInstance so that the shared object picks up the manager just created; the
    // result is null if the engine has none.
    return getInstance();
}

GameAssetsManager* GameAssetsManager::getInstance() {
    // The game's side keeps nothing of its own: it follows the engine's
    // process-wide manager, whichever that is now.
    static GameAssetsManager s_shared(nullptr);
    ResourceUpdateManager* manager = ResourceUpdateManager::getInstance();
    if (manager == nullptr) {
        return nullptr;
    }
    // Set again on every call, so a pointer kept from earlier follows a replaced manager only
    // after the next getInstance.
    s_shared.m_pManager = manager;
    return &s_shared;
}

void GameAssetsManager::setDelegate(eng::ResourceUpdateDelegate* delegate) { m_pManager->setDelegate(delegate); }

eng::ResourceUpdateDelegate* GameAssetsManager::getDelegate() const { return m_pManager->getDelegate(); }

void GameAssetsManager::setConnectionTimeout(int seconds) { m_pManager->setConnectionTimeout(seconds); }

bool GameAssetsManager::isBusy() const { return m_pManager->isBusy(); }

std::string GameAssetsManager::getVersion() const { return m_pManager->getVersion(); }

void GameAssetsManager::setVersion(const std::string& version) { m_pManager->setVersion(version); }

std::string GameAssetsManager::getWaitingVersion() const { return m_pManager->getDownloadedVersion(); }

void GameAssetsManager::setWaitingVersion(const std::string& version) { m_pManager->setDownloadedVersion(version); }

bool GameAssetsManager::isNewVersion(const std::string& recorded, const std::string& offered) {
    if (recorded == offered) {
        return false;
    }
    // Anything not numerically lower than the recorded version is new: recorded "1.2" and offered
    // "1.3" give true, the reverse gives false. Different texts of the same number, such as "1.0"
    // and "1.00", also give true.
    return !(Vesk_Helper::string_atof(recorded, 0.0f) > Vesk_Helper::string_atof(offered, 0.0f));
}

bool GameAssetsManager::fetchesOverWaiting(const std::string& waiting, const std::string& offered) {
    if (waiting.empty()) {
        return true;
    }
    const float newer = Vesk_Helper::string_atof(waiting, 0.0f) - Vesk_Helper::string_atof(offered, 0.0f);
    // Waiting "1.5" against offered "1.4" gives about 0.1, so the offered package is fetched;
    // waiting "1.3" gives about -0.1, so the waiting one stays. The margin keeps float rounding
    // from passing as a difference.
    return newer >= kNewerBy;
}

void GameAssetsManager::update_doUncompress() {
    if (m_pManager->isBusy()) {
        return;
    }
    ResourceUpdateManager* manager = m_pManager;
    const std::string waiting = getWaitingVersion();
    if (waiting.empty()) {
        // Nothing to unpack: reported like a worker's outcome, on the next
        // frame.
        eng::MainThreadQueue::instance().post([manager] { manager->reportError(ResourceUpdateError::Uncompress); });
        return;
    }
    // The version is captured by value, so the one recorded on success is the one that was waiting
    // when the work began.
    manager->startUncompress([manager, waiting](bool ok) {
        if (ok) {
            installUnpacked(manager, waiting);
            return;
        }
        // After a failed unpacking nothing waits any more, so fetchesOverWaiting lets the next
        // download run fetch the package again.
        manager->setDownloadedVersion("");
        flushSettings();
        manager->reportError(ResourceUpdateError::Uncompress);
    });
}

void GameAssetsManager::update_doDownloading() {
    ResourceUpdateManager* manager = m_pManager;
    // Claims the manager for this run. Each return between here and the start of the download has
    // to give it back with endWork, or it would stay claimed.
    if (!manager->beginWork()) {
        return;
    }
    const std::string& packageUrl = manager->getPackageUrl();
    // The ".zip" may stand anywhere in the url, not only at its end. This exit writes a log line
    // but reports no error.
    if (manager->getVersionFileUrl().empty() || packageUrl.empty() || packageUrl.find(".zip") == std::string::npos) {
        ENG_LOG("no version file url, or no package url, or the package is not a zip file");
        manager->endWork();
        return;
    }
    std::string offered;
    if (!manager->fetchVersionFile(&offered)) {
        // The work is ended before the report, so a delegate that starts a new run from it does
        // not find this one still in progress.
        manager->endWork();
        manager->reportError(ResourceUpdateError::Network);
        return;
    }
    if (!isNewVersion(manager->getVersion(), offered)) {
        // The installed package stays in use, so its files still have to be put on the search
        // path.
        manager->prependSearchPath();
        manager->endWork();
        manager->reportError(ResourceUpdateError::NoNewVersion);
        return;
    }
    const std::string waiting = getWaitingVersion();
    if (waiting == offered || !fetchesOverWaiting(waiting, offered)) {
        // That package, or an older one to unpack first, already waits.
        manager->endWork();
        return;
    }
    manager->startPackageDownload([manager, offered](bool ok, ResourceUpdateError kind) {
        if (!ok) {
            manager->reportError(kind);
            return;
        }
        // Set only after a successful download. The recorded version stays as it is until the
        // package has been unpacked.
        manager->setDownloadedVersion(offered);
        flushSettings();
        manager->reportSuccess();
    });
}
