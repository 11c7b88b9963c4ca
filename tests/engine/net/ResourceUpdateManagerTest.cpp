/*
 * Tests the resource update manager against a local HTTP server and a temporary storage folder.
 * The tests follow an update from the version file through download and unpacking to the recorded
 * version and the search path, and cover failed fetches, refused packages and the life of the
 * process-wide manager. Workers report through the main-thread queue, so a test starts the work
 * and then pumps the queue until its callback sets a flag. The server is shared by the suite,
 * while the writable folder is new for each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "TestArchives.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/MurmurHash2.h"
#include "net/ResourceUpdateManager.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "support/TestSupport.h"

using eng::ResourceUpdateError;
using eng::ResourceUpdateManager;

namespace {

// Keeps the reports in the order they arrive. onMain starts true and stays false after a single
// call from another thread, so one check at the end covers the earlier calls.
class RecordingDelegate : public eng::ResourceUpdateDelegate {
public:
    void onError(ResourceUpdateError kind) override {
        errors.push_back(kind);
        onMain = onMain && eng::MainThreadQueue::instance().isMainThread();
    }
    void onProgress(int percent) override {
        progress.push_back(percent);
        onMain = onMain && eng::MainThreadQueue::instance().isMainThread();
    }
    void onSuccess() override {
        ++successes;
        onMain = onMain && eng::MainThreadQueue::instance().isMainThread();
    }
    std::vector<ResourceUpdateError> errors;
    std::vector<int> progress;
    int successes = 0;
    bool onMain = true;
};

class ResourceUpdateManagerTest : public ::testing::Test {
protected:
    // The server and its folder last for the whole suite. Files served by one test stay there for
    // the next, and serving the same name again overwrites the file.
    static void SetUpTestSuite() {
        s_files = new nettest::ServedFolder();
        ASSERT_TRUE(s_files->start());
    }
    // Members are destroyed in reverse order, so the server stops before its folder is removed.
    static void TearDownTestSuite() { delete s_files; }

    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        // The path is set before the reload so that the settings are read from this test's own
        // folder and not from an earlier one.
        eng::FileUtils::getInstance()->setWritablePath(m_writable.path());
        eng::UserDefault::getInstance()->reload();
        m_storage = m_writable.path() + "/game_cfg/";
        // The storage folder has to exist beforehand: a download into a missing folder ends with a
        // CreateFile error, as a later test shows.
        std::filesystem::create_directories(m_storage);
    }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    static std::string serve(const std::string& name, const std::string& bytes) { return s_files->serve(name, bytes); }
    static std::string url(const std::string& path) { return s_files->server.url(path); }

    // The flag is taken by reference because the callback changes it while the queue is pumped; a
    // copy would keep its first value until the 10 s run out.
    bool waitUntil(const bool& flag) {
        return nettest::pumpUntil([&] { return flag; }, 10000);
    }

    std::vector<std::string> writableFiles() const { return nettest::listFiles(m_writable.path()); }

    static nettest::ServedFolder* s_files;
    nettest::TempDir m_writable;
    std::string m_storage;
};

nettest::ServedFolder* ResourceUpdateManagerTest::s_files = nullptr;

TEST_F(ResourceUpdateManagerTest, VersionsAreStoredUnderKeysHashedFromThePackageUrl) {
    struct Case {
        std::string url;
        std::string hash;
    };
    // MurmurHash2-32 with the length as seed, as signed decimals.
    const std::vector<Case> cases = {
        {"", "0"},
        {"a", "626045324"},
        {"ab", "-2070073443"},
        {"abc", "-578135926"},
        {"abcd", "1680529078"},
        {"https://127.0.0.1/package.zip", "1189505907"},
        {"http://cdn.example.com/res/update_v2.zip", "1860274329"},
    };
    for (const Case& c : cases) {
        // The empty URL gives 0 because MurmurHash2 starts from seed ^ length, here 0 ^ 0, and has
        // no bytes to mix in. Results with the top bit set print as negative numbers: "ab" hashes
        // to 2224893853 unsigned, which is -2070073443 signed.
        EXPECT_EQ(ResourceUpdateManager::hashTextOfUrl(c.url), c.hash) << c.url;
        ResourceUpdateManager manager(c.url, "", m_storage);
        EXPECT_EQ(manager.getVersionKey(), "current-version-code" + c.hash);
        EXPECT_EQ(manager.getDownloadedVersionKey(), "downloaded-version-code" + c.hash);
    }
    ResourceUpdateManager manager("ab", "", m_storage);
    manager.setVersion("1.2");
    manager.setDownloadedVersion("1.4");
    auto* settings = eng::UserDefault::getInstance();
    // The hash follows the prefix directly, so the hyphen in this key is the minus sign of the
    // hash and not a separator.
    EXPECT_EQ(settings->getStringForKey("current-version-code-2070073443"), "1.2");
    EXPECT_EQ(settings->getStringForKey("downloaded-version-code-2070073443"), "1.4");
    EXPECT_EQ(manager.getVersion(), "1.2");
    manager.deleteVersion();
    // Deleting removes the key itself and does not store an empty text; reading the version
    // afterwards gives "".
    EXPECT_FALSE(settings->hasKey("current-version-code-2070073443"));
    EXPECT_EQ(manager.getVersion(), "");
}

TEST_F(ResourceUpdateManagerTest, TheVersionFileDecidesWhetherANewVersionIsOffered) {
    using Check = ResourceUpdateManager::VersionCheck;
    struct Case {
        std::string recorded;
        std::string file;
        Check expected;
        std::string offered;
    };
    // "1.20" counts as newer than "1.2", although the two are equal as decimal numbers, while
    // "1.2" after "1.3" is no update. White space around the version is dropped, so " 1.4\r\n"
    // offers "1.4". The length limit is 64 characters: 64 ones are accepted and 65 are refused. A
    // refused file leaves the offered version empty.
    const std::vector<Case> cases = {
        {"1.2", "1.2", Check::NoNewVersion, "1.2"},
        {"1.2", "1.20", Check::NewVersion, "1.20"},
        {"1.3", "1.2", Check::NoNewVersion, "1.2"},
        {"1.2", " 1.4\r\n", Check::NewVersion, "1.4"},
        {"", "0.011", Check::NewVersion, "0.011"},
        {"1.2", "abc", Check::NetworkError, ""},
        {"1.2", "1.2.3", Check::NetworkError, ""},
        {"1.2", "-1", Check::NetworkError, ""},
        {"1.2", "", Check::NetworkError, ""},
        {"1.2", std::string(65, '1'), Check::NetworkError, ""},
        {"1.2", std::string(64, '1'), Check::NewVersion, std::string(64, '1')},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The index in the name gives each case its own file on the shared server.
        std::string versionUrl = serve("version" + std::to_string(i) + ".txt", c.file);
        ResourceUpdateManager manager(url("/files/package.zip"), versionUrl, m_storage);
        manager.setVersion(c.recorded);
        EXPECT_EQ(manager.checkVersion(), c.expected) << "file [" << c.file << "]";
        EXPECT_EQ(manager.getOfferedVersion(), c.offered) << "file [" << c.file << "]";
    }
    // Failures log one line each, without the URL's query (it may carry a key).
    for (const std::string& versionUrl : {url("/files/none.txt?key=query-secret"), url("/status/500?key=query-secret"),
                                          serve("long.txt", std::string(100, '1')) + "?key=query-secret"}) {
        ResourceUpdateManager manager("p.zip", versionUrl, m_storage);
        // The capture starts after the manager is made, so the single line counted belongs to the
        // check. The three URLs fail in different ways: a missing file, a status of 500 and a body
        // of 100 characters, which is over the limit.
        eng::LogCapture log;
        EXPECT_EQ(manager.checkVersion(), Check::NetworkError) << versionUrl;
        EXPECT_EQ(log.lineCount(), 1) << log.text();
        EXPECT_FALSE(log.contains("secret")) << log.text();
    }
}

TEST_F(ResourceUpdateManagerTest, TheVersionFileFetchHasATotalTimeOut) {
    ResourceUpdateManager manager("p.zip", url("/trickle"), m_storage);
    manager.setConnectionTimeout(1);
    auto started = std::chrono::steady_clock::now();
    std::string version;
    EXPECT_FALSE(manager.fetchVersionFile(&version));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The lower bound shows that the fetch was ended by the total limit and not by an early
    // failure or the shorter connection timeout of 1. The margins of 0.5 s and 2 s allow for timer
    // and scheduling differences.
    EXPECT_GE(seconds, manager.getVersionFileTimeout() - 0.5);
    EXPECT_LT(seconds, manager.getVersionFileTimeout() + 2.0);
}

TEST_F(ResourceUpdateManagerTest, AGoodPackageIsFetchedUnpackedAndItsFilesComeFirst) {
    // The archive is written straight into the served folder, so it is available as
    // /files/good.zip without a call to serve.
    const std::string zip = s_files->root.file("good.zip");
    ASSERT_TRUE(
        nettest::makeZip(zip, {{"game.cfg", "{\"from\":\"package\"}"}, {"levels/map.db", std::string(200000, 'm')}}));
    ResourceUpdateManager manager(url("/files/good.zip"), "", m_storage);
    RecordingDelegate delegate;
    manager.setDelegate(&delegate);

    bool downloaded = false;
    bool ok = false;
    // This starts as true so that the later check passes only if the callback really ran and found
    // the manager idle. The manager must be free before it reports, so that a callback can start
    // the next step.
    bool busyInReport = true;
    manager.startPackageDownload([&](bool success, ResourceUpdateError) {
        ok = success;
        busyInReport = manager.isBusy();
        downloaded = true;
    });
    // The manager is busy as soon as the start returns, before the queue has run anything.
    EXPECT_TRUE(manager.isBusy());
    ASSERT_TRUE(waitUntil(downloaded));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(busyInReport);
    ASSERT_FALSE(delegate.progress.empty());
    EXPECT_EQ(delegate.progress.back(), 100);
    EXPECT_TRUE(delegate.onMain);
    // The downloaded package stays in the storage folder for startUncompress to read, until
    // removeTemporaryPackage deletes it.
    EXPECT_TRUE(nettest::fileExists(manager.getTemporaryPackagePath()));

    bool unpacked = false;
    manager.startUncompress([&](bool success) {
        ok = success;
        busyInReport = manager.isBusy();
        unpacked = true;
    });
    ASSERT_TRUE(waitUntil(unpacked));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(busyInReport);
    EXPECT_EQ(nettest::readFile(m_storage + "game.cfg"), "{\"from\":\"package\"}");
    // The package names a file in a subfolder, so unpacking has to create "levels" as well.
    EXPECT_EQ(nettest::readFile(m_storage + "levels/map.db").size(), 200000u);

    manager.setVersion("1.5");
    manager.prependSearchPath();
    // The storage folder must come first in the search order, so that an updated game.cfg wins
    // over a file of the same name in a later folder.
    EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths().front(), m_storage);
    EXPECT_EQ(eng::FileUtils::getInstance()->fullPathForFilename("game.cfg"), m_storage + "game.cfg");
    EXPECT_TRUE(manager.removeTemporaryPackage());
    EXPECT_FALSE(nettest::fileExists(manager.getTemporaryPackagePath()));
    // Flushing and then reloading shows that the version was written to disk and is not just held
    // in memory.
    ASSERT_TRUE(eng::UserDefault::getInstance()->flush());
    eng::UserDefault::getInstance()->reload();
    EXPECT_EQ(manager.getVersion(), "1.5");
}

TEST_F(ResourceUpdateManagerTest, AZipSlipPackageIsRefusedAndNothingIsWrittenOutside) {
    const std::string zip = s_files->root.file("evil.zip");
    // Seen from game_cfg/ inside the writable folder, "../../evil.txt" points to the parent of the
    // writable folder, the place checked at the end. The harmless entry comes first to show that
    // it is not left behind either.
    ASSERT_TRUE(nettest::makeZip(zip, {{"game.cfg", "fine"}, {"../../evil.txt", "escaped"}}));
    ResourceUpdateManager manager(url("/files/evil.zip"), "", m_storage);
    bool downloaded = false;
    manager.startPackageDownload([&](bool, ResourceUpdateError) { downloaded = true; });
    ASSERT_TRUE(waitUntil(downloaded));
    bool unpacked = false;
    bool ok = true;
    manager.startUncompress([&](bool success) {
        ok = success;
        unpacked = true;
    });
    ASSERT_TRUE(waitUntil(unpacked));
    EXPECT_FALSE(ok);
    // Only the downloaded package remains: the refusal covers the whole archive, including
    // game.cfg, which would have been valid alone.
    EXPECT_EQ(writableFiles(), std::vector<std::string>{"game_cfg/update_package.zip"});
    EXPECT_FALSE(nettest::fileExists(std::filesystem::path(m_writable.path()).parent_path().string() + "/evil.txt"));
}

TEST_F(ResourceUpdateManagerTest, AFailedFetchKeepsThePackageAlreadyWaiting) {
    struct Case {
        std::string url;
        ResourceUpdateError kind;
    };
    const std::vector<Case> cases = {
        {url("/truncated"), ResourceUpdateError::Network},
        {url("/files/none.zip"), ResourceUpdateError::Network},
    };
    for (const Case& c : cases) {
        ResourceUpdateManager manager(c.url, "", m_storage);
        // A package from an earlier download is put in place first; a failed fetch must not
        // replace or shorten it.
        nettest::writeFile(manager.getTemporaryPackagePath(), "waiting package");
        bool done = false;
        bool ok = true;
        // The start value is one that no case expects, so the comparison fails if the callback
        // does not set it.
        ResourceUpdateError kind = ResourceUpdateError::Uncompress;
        manager.startPackageDownload([&](bool success, ResourceUpdateError k) {
            ok = success;
            kind = k;
            done = true;
        });
        ASSERT_TRUE(waitUntil(done)) << c.url;
        EXPECT_FALSE(ok) << c.url;
        EXPECT_EQ(kind, c.kind) << c.url;
        EXPECT_EQ(nettest::readFile(manager.getTemporaryPackagePath()), "waiting package") << c.url;
        // The list of files also shows that the broken download left no partial file beside the
        // waiting package.
        EXPECT_EQ(writableFiles(), std::vector<std::string>{"game_cfg/update_package.zip"}) << c.url;
    }
    // A storage folder that cannot be written is a file-creation error.
    ResourceUpdateManager nowhere(serve("p.zip", "zip"), "", m_writable.path() + "/missing/folder/");
    bool done = false;
    ResourceUpdateError kind = ResourceUpdateError::Uncompress;
    nowhere.startPackageDownload([&](bool, ResourceUpdateError k) {
        kind = k;
        done = true;
    });
    ASSERT_TRUE(waitUntil(done));
    // The server does have p.zip, so the missing storage folder is what makes this download fail.
    EXPECT_EQ(kind, ResourceUpdateError::CreateFile);
}

TEST_F(ResourceUpdateManagerTest, ReportsFromWorkersReachTheDelegateOnTheMainThreadOnly) {
    ResourceUpdateManager manager("p.zip", "v.txt", m_storage);
    RecordingDelegate delegate;
    manager.setDelegate(&delegate);
    std::thread worker([&] {
        manager.reportProgress(40);
        manager.reportError(ResourceUpdateError::NoNewVersion);
        manager.reportSuccess();
    });
    worker.join();
    // The worker has ended, yet nothing has arrived: its reports are waiting in the queue. Joining
    // first also makes it valid to read the delegate's vectors here.
    EXPECT_TRUE(delegate.progress.empty());
    EXPECT_TRUE(delegate.errors.empty());
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(delegate.progress, std::vector<int>{40});
    EXPECT_EQ(delegate.errors, std::vector<ResourceUpdateError>{ResourceUpdateError::NoNewVersion});
    EXPECT_EQ(delegate.successes, 1);
    EXPECT_TRUE(delegate.onMain);

    // A delegate cleared before the report runs hears nothing.
    std::thread later([&] { manager.reportSuccess(); });
    later.join();
    // The report is already queued when the delegate is cleared. The manager therefore has to look
    // the delegate up when the report runs, or it could call one that was destroyed in between.
    manager.setDelegate(nullptr);
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(delegate.successes, 1);
}

TEST_F(ResourceUpdateManagerTest, TheProcessWideManagerIsCreatedOnceAndNeverReplaced) {
    ResourceUpdateManager* first = ResourceUpdateManager::create("https://h/a.zip", "https://h/v.txt", "/tmp/s");
    // The second call returns the existing manager and ignores its arguments, so the package URL
    // checked below is still the first one.
    ResourceUpdateManager* second = ResourceUpdateManager::create("https://h/b.zip", "https://h/w.txt", "/tmp/t");
    EXPECT_EQ(first, second);
    EXPECT_EQ(ResourceUpdateManager::getInstance(), first);
    EXPECT_EQ(first->getPackageUrl(), "https://h/a.zip");
    // The path was given as "/tmp/s"; the manager adds the closing slash, so file names can be
    // appended directly.
    EXPECT_EQ(first->getStoragePath(), "/tmp/s/");
    EXPECT_EQ(first->getConnectionTimeout(), 3);
    // beginWork claims the manager for one piece of work. A second claim is refused until endWork
    // releases the first.
    EXPECT_TRUE(first->beginWork());
    EXPECT_FALSE(first->beginWork());
    first->endWork();
    EXPECT_FALSE(first->isBusy());
}

TEST_F(ResourceUpdateManagerTest, TheProcessWideManagerGoesOnlyOnceItsWorkersHaveEnded) {
    ResourceUpdateManager* first = ResourceUpdateManager::create(url("/delay/300"), "", m_storage);
    bool reported = false;
    first->startPackageDownload([&](bool, ResourceUpdateError) { reported = true; });
    EXPECT_EQ(first->runningWorkers(), 1);

    // A worker still running keeps the manager.
    eng::LogCapture log;
    // A wait of 0 s gives the running worker no time to end, so the call must fail and leave the
    // instance usable. Deleting it here would take the manager away from under its worker.
    EXPECT_FALSE(ResourceUpdateManager::destroyInstance(0.0));
    EXPECT_EQ(ResourceUpdateManager::getInstance(), first);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "update manager kept: 1 workers still run"));
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);

    // With the default wait the call lasts until the worker has ended. The queue is not pumped
    // meanwhile, so the worker's reports are still pending afterwards.
    EXPECT_TRUE(ResourceUpdateManager::destroyInstance());
    EXPECT_EQ(ResourceUpdateManager::getInstance(), nullptr);
    // The worker's reports (progress, then the result) were handed over
    // before it ended; the caller drops them.
    EXPECT_GE(eng::MainThreadQueue::instance().pending(), 1u);
    // Clearing drops these reports before they can run for a manager that is gone, which is why
    // the callback's flag stays false.
    eng::MainThreadQueue::instance().clear();
    EXPECT_FALSE(reported);

    ResourceUpdateManager* next = ResourceUpdateManager::create("https://h/b.zip", "https://h/w.txt", m_storage);
    EXPECT_EQ(ResourceUpdateManager::getInstance(), next);
    EXPECT_EQ(next->getPackageUrl(), "https://h/b.zip");
    EXPECT_TRUE(ResourceUpdateManager::destroyInstance());
    // Destroying when there is no instance also counts as success, so cleanup code may call it
    // without asking first.
    EXPECT_TRUE(ResourceUpdateManager::destroyInstance());
}

}  // namespace
