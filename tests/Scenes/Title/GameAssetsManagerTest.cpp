// The two phases over a manager of the test's own: which version is
// offered, which package is fetched over which waiting one, and what an
// unpack leaves in the stored settings, the folder and the search paths.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BackendStandIn.h"
#include "NetTestSupport.h"
#include "Scenes/Title/GameAssetsManager.h"
#include "TestArchives.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/ResourceUpdateManager.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "support/JavaTestSupport.h"

namespace {

using eng::ResourceUpdateError;

// Collects the reports as numbers in the order they arrive, so one vector comparison shows which
// came, how often and in what order. Progress is left out because the tests do not depend on it.
class RecordingDelegate : public eng::ResourceUpdateDelegate {
public:
    void onError(ResourceUpdateError kind) override { reports.push_back(static_cast<int>(kind)); }
    void onProgress(int /*percent*/) override {}
    void onSuccess() override { reports.push_back(kSuccess); }
    // Shares one list with the error kinds, so it has to differ from the number of every error
    // kind.
    static constexpr int kSuccess = 100;
    std::vector<int> reports;
};

// One backend serves the whole suite, while the folders are new for each test because they are
// members of the test object. What the backend remembers is cleared in SetUp.
class GameAssetsManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_backend = new BackendStandIn();
        ASSERT_TRUE(s_backend->start());
    }
    static void TearDownTestSuite() {
        delete s_backend;
        s_backend = nullptr;
    }

    // The order matters: the writable path is set first, so that the reload reads the settings of
    // this test's empty folder and not those of the test before. The storage folder is created
    // after that, as the managers are given its path.
    void SetUp() override {
        orbis::test::JavaTestSupport::beginTest();
        eng::FileUtils::getInstance()->setWritablePath(m_writable.path() + "/");
        eng::UserDefault::getInstance()->reload();
        m_storage = m_writable.path() + "/game_cfg/";
        std::filesystem::create_directories(m_storage);
        // Tests count requests or expect none at all, so those of earlier tests must not be in the
        // list.
        s_backend->forget();
    }
    void TearDown() override { orbis::test::JavaTestSupport::endTest(); }

    // Until the manager's phase has ended and its report has run.
    static bool settle(eng::ResourceUpdateManager& manager) {
        return nettest::pumpUntil(
            [&] {
                return manager.runningWorkers() == 0 && !manager.isBusy() &&
                       eng::MainThreadQueue::instance().pending() == 0;
            },
            10000);
    }

    // Counts requests for exactly this path, so a package fetched twice gives 2 and fails a test
    // that expects one.
    size_t packageFetches(const std::string& name) const {
        size_t count = 0;
        for (const BackendStandIn::Request& request : s_backend->requests()) {
            count += request.path == "/files/" + name ? 1 : 0;
        }
        return count;
    }

    // Builds a real zip with one entry holding the package's name, hands its bytes to the backend
    // and returns the address to fetch it from.
    std::string servePackage(const std::string& name) {
        const std::string zip = m_scratch.file(name);
        EXPECT_TRUE(nettest::makeZip(zip, {{"from_package.txt", name}}));
        return s_backend->serve(name, nettest::readFile(zip));
    }

    static BackendStandIn* s_backend;
    nettest::TempDir m_writable;
    // Packages are put together here, apart from the writable folder, so preparing one leaves
    // nothing where the manager works.
    nettest::TempDir m_scratch;
    std::string m_storage;
};

BackendStandIn* GameAssetsManagerTest::s_backend = nullptr;

// A version counts as new if its text differs from the recorded one and the recorded number is not
// greater. If a package waits already, the new one is fetched over it only when the waiting number
// is more than 0.001 above the offered one.
TEST_F(GameAssetsManagerTest, TheVersionFileAndTheWaitingPackageDecideWhatIsFetched) {
    struct Case {
        const char* recorded;
        const char* offered;
        const char* waiting;
        bool fetched;
        const char* waitingAfter;
        std::vector<int> reports;
    };
    const int success = RecordingDelegate::kSuccess;
    const int noNew = static_cast<int>(ResourceUpdateError::NoNewVersion);
    // In the rows with a waiting package, the waiting number minus the offered one decides. For
    // 1.5 and 1.4 it is 0.1, so the package is fetched and 1.4 becomes the waiting version. For
    // 1.4005 it is 0.0005, so nothing is fetched and 1.4005 stays. For 1.2 it is negative, and the
    // older package is kept too. An empty report list means the delegate heard neither success nor
    // error.
    const Case cases[] = {
        {"1.2", "1.2", "", false, "", {noNew}},           // texts equal
        {"1.2", "1.20", "", true, "1.20", {success}},     // texts differ, numbers equal
        {"1.3", "1.2", "", false, "", {noNew}},           // recorded is newer
        {"0.011", "1.4", "1.2", false, "1.2", {}},        // an older package waits: unpacked first
        {"0.011", "1.4", "1.5", true, "1.4", {success}},  // newer by 0.1: fetched over it
        {"0.011", "1.4", "1.4", false, "1.4", {}},        // that package waits already
        {"0.011", "1.4", "1.40", false, "1.40", {}},      // the same number
        {"0.011", "1.4", "1.4005", false, "1.4005", {}},  // newer by less than 0.001
        // Single precision: 1.401f - 1.4f is a hair above 0.001f (in double
        // it is a hair below).
        {"0.011", "1.4", "1.401", true, "1.4", {success}},
        {"", "0.011", "", true, "0.011", {success}},  // no recorded version
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.recorded) + " / " + c.offered + " / " + c.waiting);
        // A name of its own per case, since the backend's request list is not cleared within the
        // loop and a shared name would count earlier fetches.
        const std::string name = "p" + std::to_string(++n) + ".zip";
        // The version file holds nothing but the offered text.
        eng::ResourceUpdateManager engine(servePackage(name), s_backend->serve("v" + std::to_string(n), c.offered),
                                          m_storage);
        GameAssetsManager manager(&engine);
        RecordingDelegate delegate;
        manager.setDelegate(&delegate);
        // Both versions are kept in the stored settings, which last from one case to the next, so
        // both are set every time, empty ones included.
        manager.setVersion(c.recorded);
        manager.setWaitingVersion(c.waiting);
        // Clears what an earlier case may have put in front, so that the check on the first path
        // speaks for this case alone.
        eng::FileUtils::getInstance()->setSearchPaths({""});

        manager.update_doDownloading();
        ASSERT_TRUE(settle(engine));
        EXPECT_EQ(packageFetches(name), c.fetched ? 1u : 0u);
        EXPECT_EQ(manager.getWaitingVersion(), c.waitingAfter);
        // Downloading changes the waiting version but not the recorded one; that follows once the
        // package is unpacked.
        EXPECT_EQ(manager.getVersion(), c.recorded);
        EXPECT_EQ(delegate.reports, c.reports);
        // No new version: the folder's files come first all the same.
        const bool first = eng::FileUtils::getInstance()->getSearchPaths().front() == m_storage;
        // After a fetch, or while a package waits, the old folder is not put in front, as an
        // unpack is still to come.
        EXPECT_EQ(first, c.reports == std::vector<int>{noNew});
    }
}

// Covers a missing file, a server error and a text that merely starts with a number: "1.5 beta" is
// refused as a whole and not read as 1.5.
TEST_F(GameAssetsManagerTest, AVersionFileThatCannotBeReadIsANetworkErrorAndChangesNothing) {
    const std::string zip = servePackage("p.zip");
    const std::string files[] = {s_backend->url("/files/none.txt"), s_backend->serve("bad.txt", "1.5 beta"),
                                 s_backend->url("/status/500")};
    for (const std::string& versionUrl : files) {
        SCOPED_TRACE(versionUrl);
        eng::ResourceUpdateManager engine(zip, versionUrl, m_storage);
        GameAssetsManager manager(&engine);
        RecordingDelegate delegate;
        manager.setDelegate(&delegate);
        manager.setVersion("1.0");
        // Starts as true, so the check below also fails if the error is never reported.
        bool busyInReport = true;
        // Reads the engine's busy flag at the moment of the report, before recording it. A look at
        // the flag after settle could not tell whether it was cleared before or after the delegate
        // was called.
        struct BusyProbe : RecordingDelegate {
            eng::ResourceUpdateManager* engine = nullptr;
            bool* busy = nullptr;
            void onError(ResourceUpdateError kind) override {
                *busy = engine->isBusy();
                RecordingDelegate::onError(kind);
            }
        } probe;
        probe.engine = &engine;
        probe.busy = &busyInReport;
        manager.setDelegate(&probe);
        manager.update_doDownloading();
        ASSERT_TRUE(settle(engine));
        EXPECT_EQ(probe.reports, std::vector<int>{static_cast<int>(ResourceUpdateError::Network)});
        EXPECT_FALSE(busyInReport) << "the busy flag is cleared before the report";
        // After the failed check no package waits and none was asked for.
        EXPECT_EQ(manager.getWaitingVersion(), "");
        EXPECT_EQ(packageFetches("p.zip"), 0u);
    }
}

// Each row breaks one condition: no package address, no version address, or a package whose name
// does not end in zip. Every one is refused before a phase begins.
TEST_F(GameAssetsManagerTest, MissingOrUnzippedAddressesFetchNothing) {
    const std::string version = s_backend->serve("v.txt", "2.0");
    const std::string tarball = s_backend->serve("p.tar", "not a zip");
    const std::pair<std::string, std::string> addresses[] = {
        {"", version}, {servePackage("p.zip"), ""}, {tarball, version}};
    for (const auto& [packageUrl, versionUrl] : addresses) {
        SCOPED_TRACE(packageUrl + " " + versionUrl);
        eng::ResourceUpdateManager engine(packageUrl, versionUrl, m_storage);
        GameAssetsManager manager(&engine);
        // Has to exist before the call, so that the message logged during it is caught.
        eng::LogCapture log;
        manager.update_doDownloading();
        // Checked without waiting: the engine is idle straight after the call, so no work was
        // started.
        EXPECT_FALSE(engine.isBusy());
        EXPECT_TRUE(log.contains("no version file url, or no package url, or the package is not a zip file"));
        EXPECT_TRUE(s_backend->requests().empty());
    }
}

// The package is written straight to the temporary file, so the unpack is tested without a
// download. The three failing rows keep 0.011 as the recorded version; the good one moves it to
// 1.3. The waiting version is cleared in all four.
TEST_F(GameAssetsManagerTest, TheWaitingPackageIsUnpackedRecordedAndPutFirst) {
    struct Case {
        const char* name;
        const char* waiting;
        std::string package;  // the temporary package file's bytes; "" for none
        std::vector<int> reports;
        const char* recordedAfter;
    };
    const std::string zip = m_scratch.file("good.zip");
    ASSERT_TRUE(nettest::makeZip(zip, {{"game.cfg", "{\"from\":\"package\"}"}}));
    const int uncompress = static_cast<int>(ResourceUpdateError::Uncompress);
    // The broken package begins with the two letters of a zip file but has no archive behind them.
    // The good row has to stay last: the cases share one storage folder, and its game.cfg would
    // make the check for a missing file fail in a row after it.
    const Case cases[] = {
        {"nothing waits", "", "", {uncompress}, "0.011"},
        {"the package file is missing", "1.3", "", {uncompress}, "0.011"},
        {"the package is broken", "1.3", "PK not really", {uncompress}, "0.011"},
        {"a good package", "1.3", nettest::readFile(zip), {RecordingDelegate::kSuccess}, "1.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ResourceUpdateManager engine("https://127.0.0.1/p.zip", "https://127.0.0.1/v.txt", m_storage);
        GameAssetsManager manager(&engine);
        RecordingDelegate delegate;
        manager.setDelegate(&delegate);
        manager.setVersion("0.011");
        manager.setWaitingVersion(c.waiting);
        // Puts the starting versions into the file. If the unpack changed them in memory alone,
        // the reload further down would bring them back and the checks would fail.
        eng::UserDefault::getInstance()->flush();
        // A package left by an earlier case would spoil the row that expects none. Removing a file
        // that does not exist is no error here.
        std::filesystem::remove(engine.getTemporaryPackagePath());
        if (!c.package.empty()) {
            nettest::writeFile(engine.getTemporaryPackagePath(), c.package);
        }
        eng::FileUtils::getInstance()->setSearchPaths({"", "fonts/"});

        manager.update_doUncompress();
        // The main thread's queue has not been run since the call, so a report already present
        // would have come from inside it.
        EXPECT_TRUE(delegate.reports.empty()) << "reported on the main thread later";
        ASSERT_TRUE(settle(engine));
        EXPECT_EQ(delegate.reports, c.reports);
        EXPECT_EQ(manager.getVersion(), c.recordedAfter);
        // A failed unpack is not tried again on the next start.
        EXPECT_EQ(manager.getWaitingVersion(), "");
        // Stored, not only set: read back from the file.
        eng::UserDefault::getInstance()->reload();
        EXPECT_EQ(manager.getVersion(), c.recordedAfter);
        // Derived from the expected reports, which keeps the table free of a column that could
        // contradict them.
        const bool unpacked = c.reports == std::vector<int>{RecordingDelegate::kSuccess};
        EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths().front() == m_storage, unpacked);
        EXPECT_EQ(nettest::fileExists(m_storage + "game.cfg"), unpacked);
        if (unpacked) {
            // A package that was unpacked is deleted, so it does not take up space or get unpacked
            // again.
            EXPECT_FALSE(nettest::fileExists(engine.getTemporaryPackagePath()));
            // With the folder first in the search paths, a plain file name now leads to the
            // unpacked copy.
            EXPECT_EQ(eng::FileUtils::getInstance()->fullPathForFilename("game.cfg"), m_storage + "game.cfg");
        }
    }
}

// The running fetch is started on the engine itself, so the manager has to notice a worker that it
// did not start.
TEST_F(GameAssetsManagerTest, APhaseStartedWhileAWorkerRunsDoesNothing) {
    // The delayed answer keeps the worker running while both phases are tried.
    eng::ResourceUpdateManager engine(s_backend->url("/delay/300"), s_backend->serve("v.txt", "2.0"), m_storage);
    GameAssetsManager manager(&engine);
    manager.setWaitingVersion("1.0");
    // Together with the waiting version this gives the unpack something to work on. Had it run,
    // these bytes would have failed as a zip and the waiting version would have been cleared,
    // which the last check would show.
    nettest::writeFile(engine.getTemporaryPackagePath(), "waiting");
    engine.startPackageDownload([](bool, ResourceUpdateError) {});
    // Without a worker running at this point the rest would prove nothing, so the test stops here.
    ASSERT_TRUE(manager.isBusy());
    manager.update_doDownloading();
    manager.update_doUncompress();
    ASSERT_TRUE(settle(engine));
    // Only the fetch that was running reached the server; nothing was unpacked.
    ASSERT_EQ(s_backend->requests().size(), 1u);
    EXPECT_EQ(s_backend->requests()[0].path, "/delay/300");
    EXPECT_EQ(manager.getWaitingVersion(), "1.0");
}

}  // namespace
