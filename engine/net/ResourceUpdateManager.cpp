/*
 * Checks a small version file over HTTP, downloads a package, unpacks it into the storage path and
 * keeps version records in UserDefault. The check runs on the calling thread, while downloads and
 * unpacking run on detached threads that post their outcome to the main thread. A worker count
 * lets destroyInstance() wait until those threads have finished with the manager, and a busy flag
 * marks a step in progress. Delegate reports run on the main thread, directly or through its
 * queue.
 */
#include "net/ResourceUpdateManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/CurlSupport.h"
#include "net/FileDownload.h"
#include "net/MurmurHash2.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

namespace eng {
namespace {

const char* const kTag = "update";

// Serialises creation and destruction; the pointer is atomic as well, so getInstance() can read it
// without this lock.
std::mutex g_createMutex;
std::atomic<ResourceUpdateManager*> g_manager{nullptr};
const size_t kVersionFileCap = 64;

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(blanks);
    // Text made of blanks alone must leave here, since the length computed below needs real
    // positions. For " 1.2\r\n", first is 1 and last is 3, so 3 characters are kept.
    if (first == std::string::npos) {
        return std::string();
    }
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Digits, optionally one "." followed by digits.
bool isDecimal(const std::string& text) {
    size_t i = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (digits == 0) {
        return false;
    }
    if (i == text.size()) {
        return true;
    }
    if (text[i] != '.') {
        return false;
    }
    ++i;
    size_t fraction = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++fraction;
    }
    // Both conditions matter: "1." fails for lack of a fraction, and "1.2.3" fails because the
    // scan stops at the second dot, at index 3 of 5.
    return fraction > 0 && i == text.size();
}

struct CappedBody {
    std::string bytes;
    bool overflow = false;
};

size_t appendCapped(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<CappedBody*>(user);
    size_t n = size * count;
    // The cap is tested before appending, so the stored text stays within 64 bytes: 60 held plus 4
    // new fit, plus 5 do not. Returning fewer bytes than were handed over makes libcurl fail the
    // transfer, and the flag records the cause.
    if (body->bytes.size() + n > kVersionFileCap) {
        body->overflow = true;
        return 0;  // aborts the transfer
    }
    body->bytes.append(data, n);
    return n;
}

}  // namespace

const char* const ResourceUpdateManager::kTemporaryPackageName = "update_package.zip";

ResourceUpdateManager* ResourceUpdateManager::create(const std::string& packageUrl, const std::string& versionFileUrl,
                                                     const std::string& storagePath) {
    std::lock_guard<std::mutex> lock(g_createMutex);
    // While a manager exists, later calls return it and ignore their arguments.
    if (g_manager.load() == nullptr) {
        g_manager.store(new ResourceUpdateManager(packageUrl, versionFileUrl, storagePath));
    }
    return g_manager.load();
}

ResourceUpdateManager* ResourceUpdateManager::getInstance() { return g_manager.load(); }

bool ResourceUpdateManager::destroyInstance(double waitSeconds) {
    std::lock_guard<std::mutex> lock(g_createMutex);
    ResourceUpdateManager* manager = g_manager.load();
    if (manager == nullptr) {
        return true;
    }
    // The steady clock keeps the deadline unaffected by changes to the wall clock. The create
    // mutex stays held during the wait, so a concurrent create() blocks until this call returns.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (manager->runningWorkers() > 0) {
        if (std::chrono::steady_clock::now() >= until) {
            Log::write(LogLevel::Error, kTag, "update manager kept: %d workers still run", manager->runningWorkers());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The pointer is cleared before the delete, so getInstance() does not hand out a manager that
    // is being destroyed.
    g_manager.store(nullptr);
    delete manager;
    return true;
}

ResourceUpdateManager::ResourceUpdateManager(const std::string& packageUrl, const std::string& versionFileUrl,
                                             const std::string& storagePath)
    : m_packageUrl(packageUrl),
      m_versionFileUrl(versionFileUrl),
      m_storagePath(FileUtils::withTrailingSlash(storagePath)) {}

std::string ResourceUpdateManager::hashTextOfUrl(const std::string& url) {
    uint32_t h = MurmurHash2::hashText(url);
    // The hash is printed as a signed number, so 4294967295 becomes "-1". Stored keys contain this
    // text, and printing it unsigned would lose the records whose hash has the top bit set.
    return std::to_string(static_cast<int32_t>(h));
}

std::string ResourceUpdateManager::getVersionKey() const {
    // The package URL is part of the key, so managers for different packages keep separate
    // versions, and a changed URL does not find the old record.
    return "current-version-code" + hashTextOfUrl(m_packageUrl);
}

std::string ResourceUpdateManager::getDownloadedVersionKey() const {
    return "downloaded-version-code" + hashTextOfUrl(m_packageUrl);
}

std::string ResourceUpdateManager::getVersion() const {
    return UserDefault::getInstance()->getStringForKey(getVersionKey());
}

void ResourceUpdateManager::setVersion(const std::string& version) {
    UserDefault::getInstance()->setStringForKey(getVersionKey(), version);
}

void ResourceUpdateManager::deleteVersion() { UserDefault::getInstance()->deleteValueForKey(getVersionKey()); }

std::string ResourceUpdateManager::getDownloadedVersion() const {
    return UserDefault::getInstance()->getStringForKey(getDownloadedVersionKey());
}

void ResourceUpdateManager::setDownloadedVersion(const std::string& version) {
    UserDefault::getInstance()->setStringForKey(getDownloadedVersionKey(), version);
}

bool ResourceUpdateManager::fetchVersionFile(std::string* version) {
    CurlSupport::ensureGlobalInit();
    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        Log::write(LogLevel::Error, kTag, "can not init curl");
        return false;
    }
    CappedBody body;
    char errorBuffer[CURL_ERROR_SIZE];
    // Emptied first so that the error branch can tell whether libcurl wrote a message; if not, the
    // text for the result code is used.
    errorBuffer[0] = '\0';
    CurlSupport::applyCommonOptions(handle, m_versionFileUrl, std::string());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendCapped);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(getConnectionTimeout()));
    // A transfer averaging under 1 byte per second for 5 seconds is aborted as stalled, while
    // CURLOPT_TIMEOUT bounds the whole operation.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 5L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(getVersionFileTimeout()));
    CURLcode code = curl_easy_perform(handle);
    const std::string shownUrl = CurlSupport::urlForLog(m_versionFileUrl);
    long status = 0;
    // The status must be read before the cleanup, which frees the handle.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(handle);

    // Tested before the curl code, because the aborted write also makes curl_easy_perform() fail
    // and would be logged as a plain read error.
    if (body.overflow) {
        Log::write(LogLevel::Error, kTag, "version file %s is longer than %zu bytes", shownUrl.c_str(),
                   kVersionFileCap);
        return false;
    }
    if (code != CURLE_OK) {
        Log::write(LogLevel::Error, kTag, "can not read version file %s: %s", shownUrl.c_str(),
                   errorBuffer[0] != '\0' ? errorBuffer : CurlSupport::describe(code).c_str());
        return false;
    }
    // A completed transfer says nothing about the HTTP status, so an error page is refused here
    // before its text is parsed.
    if (status < 200 || status > 299) {
        Log::write(LogLevel::Error, kTag, "version file %s: http status %ld", shownUrl.c_str(), status);
        return false;
    }
    std::string text = trimmed(body.bytes);
    if (!isDecimal(text)) {
        Log::write(LogLevel::Error, kTag, "version file %s does not hold a decimal number", shownUrl.c_str());
        return false;
    }
    if (version != nullptr) {
        *version = text;
    }
    return true;
}

bool ResourceUpdateManager::offersNewVersion(const std::string& recorded, const std::string& offered) {
    if (recorded == offered) {
        return false;
    }
    // Different texts count as new unless the recorded number is greater. They compare as
    // decimals, not as dotted parts: with "1.9" recorded, "1.10" reads as 1.1 and is not new,
    // whereas "1.0" recorded and "1.00" offered is new.
    return !(std::atof(recorded.c_str()) > std::atof(offered.c_str()));
}

ResourceUpdateManager::VersionCheck ResourceUpdateManager::checkVersion() {
    std::string offered;
    if (!fetchVersionFile(&offered)) {
        return VersionCheck::NetworkError;
    }
    // Remembered even when it is not new; a failed fetch keeps the earlier value.
    m_offeredVersion = offered;
    return offersNewVersion(getVersion(), offered) ? VersionCheck::NewVersion : VersionCheck::NoNewVersion;
}

bool ResourceUpdateManager::beginWork() {
    bool expected = false;
    // Test and set are one atomic step, so of two callers racing for an idle manager just one gets
    // true.
    return m_busy.compare_exchange_strong(expected, true);
}

void ResourceUpdateManager::startPackageDownload(DownloadDone done) {
    m_busy.store(true);
    FileDownload::Options options;
    // The options are filled on the calling thread and copied into the worker, so later changes to
    // the settings do not affect this download.
    options.url = m_packageUrl;
    options.path = getTemporaryPackagePath();
    options.connectTimeoutSeconds = getConnectionTimeout();
    startWorker([this, options, done = std::move(done)] {
        // Starts at -1 so that 0 percent is reported too. It is shared because a std::function may
        // be copied, and the copies must see the same last value.
        auto lastPercent = std::make_shared<int>(-1);
        FileDownload::Progress progress = [this, lastPercent](double received, double expected) {
            // Without a known total there is no percentage to compute, and the division must be
            // avoided.
            if (expected <= 0) {
                return;
            }
            // The fraction is cut off: 255 of 1000 bytes gives 25, and nothing more is reported
            // until 260 bytes give 26.
            int percent = static_cast<int>(received * 100.0 / expected);
            if (percent != *lastPercent) {
                *lastPercent = percent;
                reportProgress(percent);
            }
        };
        FileDownloadResult result = FileDownload::run(options, progress);
        bool ok = result.ok();
        // Failures other than a file that cannot be created count as network errors. The kind is
        // filled in on success as well, so the receiver must look at ok first.
        ResourceUpdateError kind = result.status == FileDownloadResult::Status::CannotCreateFile
                                       ? ResourceUpdateError::CreateFile
                                       : ResourceUpdateError::Network;
        // Called before the post, so it has already taken effect when done runs on the main
        // thread. The posted task captures values and not the manager.
        endWork();
        MainThreadQueue::instance().post([done, ok, kind] {
            if (done) {
                done(ok, kind);
            }
        });
    });
}

bool ResourceUpdateManager::uncompress() {
    return ZipUnpacker::unpack(getTemporaryPackagePath(), m_storagePath, m_limits);
}

void ResourceUpdateManager::startUncompress(std::function<void(bool ok)> done) {
    m_busy.store(true);
    startWorker([this, done = std::move(done)] {
        bool ok = uncompress();
        endWork();
        MainThreadQueue::instance().post([done, ok] {
            if (done) {
                done(ok);
            }
        });
    });
}

void ResourceUpdateManager::startWorker(std::function<void()> work) {
    // Counted on the calling thread before the new one exists; otherwise destroyInstance() could
    // see zero and delete the manager before the worker had begun.
    m_workers.fetch_add(1);
    const MainThreadQueue::Ticket ticket = MainThreadQueue::instance().beginWork();
    std::thread([this, work = std::move(work), ticket]() mutable {
        {
            const MainThreadQueue::WorkScope scope(ticket);
            work();
            // What the work holds goes first; the count is the last touch
            // of the manager, after which it may be deleted.
            work = nullptr;
        }
        m_workers.fetch_sub(1);
    }).detach();
}

void ResourceUpdateManager::prependSearchPath() { FileUtils::getInstance()->addSearchPath(m_storagePath, true); }

bool ResourceUpdateManager::removeTemporaryPackage() {
    const std::string path = getTemporaryPackagePath();
    // A missing file also makes this fail, so a second call after a success logs the warning and
    // returns false.
    if (std::remove(path.c_str()) != 0) {
        Log::write(LogLevel::Warn, kTag, "can not remove downloaded zip file %s", path.c_str());
        return false;
    }
    return true;
}

void ResourceUpdateManager::onMainThread(std::function<void()> fn) {
    // On the main thread the function runs before this call returns; from another thread it is
    // queued and runs later.
    if (MainThreadQueue::instance().isMainThread()) {
        fn();
    } else {
        MainThreadQueue::instance().post(std::move(fn));
    }
}

void ResourceUpdateManager::reportError(ResourceUpdateError kind) {
    onMainThread([this, kind] {
        // The delegate is read when the task runs, so one changed after the report was queued
        // receives it, and a null one drops it. Reading it on the main thread also keeps workers
        // from touching the pointer.
        if (m_delegate != nullptr) {
            m_delegate->onError(kind);
        }
    });
}

void ResourceUpdateManager::reportProgress(int percent) {
    onMainThread([this, percent] {
        if (m_delegate != nullptr) {
            m_delegate->onProgress(percent);
        }
    });
}

void ResourceUpdateManager::reportSuccess() {
    onMainThread([this] {
        if (m_delegate != nullptr) {
            m_delegate->onSuccess();
        }
    });
}

}  // namespace eng
