#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "base/MainThreadQueue.h"
#include "net/FileDownload.h"
#include "support/TestSupport.h"

using eng::FileDownload;
using eng::FileDownloadResult;

namespace {

class FileDownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_files = new nettest::ServedFolder();
        s_files->serve("picture.jpg", std::string("\xFF\xD8jpeg\0data", 11));
        s_files->serve("big.bin", std::string(300000, 'z'));
        ASSERT_TRUE(s_files->start());
    }
    static void TearDownTestSuite() { delete s_files; }
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    FileDownload::Options options(const std::string& path, const std::string& target) {
        FileDownload::Options o;
        o.url = s_files->server.url(path);
        o.path = target;
        return o;
    }

    static nettest::ServedFolder* s_files;
    nettest::TempDir m_out;
};

nettest::ServedFolder* FileDownloadTest::s_files = nullptr;

TEST_F(FileDownloadTest, ACompleteTransferIsRenamedOntoTheTarget) {
    const std::string target = m_out.file("picture.jpg");
    FileDownloadResult r = FileDownload::run(options("/files/picture.jpg", target));
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.curlCode, 0);
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(nettest::readFile(target), std::string("\xFF\xD8jpeg\0data", 11));
    EXPECT_FALSE(nettest::fileExists(FileDownload::temporaryPath(target)));
}

TEST_F(FileDownloadTest, FailuresLeaveTheTargetAsItWasAndNoTemporaryFile) {
    struct Case {
        std::string path;
        FileDownloadResult::Status status;
    };
    const std::vector<Case> cases = {
        {"/files/missing.jpg", FileDownloadResult::Status::HttpError},
        {"/status/500", FileDownloadResult::Status::HttpError},
        {"/truncated", FileDownloadResult::Status::TransferFailed},
        {"/redirect", FileDownloadResult::Status::HttpError},
    };
    const std::string target = m_out.file("kept.bin");
    for (const Case& c : cases) {
        nettest::writeFile(target, "previous");
        FileDownloadResult r = FileDownload::run(options(c.path, target));
        EXPECT_EQ(r.status, c.status) << c.path << ": " << r.error;
        EXPECT_EQ(nettest::readFile(target), "previous") << c.path;
        EXPECT_FALSE(nettest::fileExists(FileDownload::temporaryPath(target))) << c.path;
    }
    FileDownloadResult truncated = FileDownload::run(options("/truncated", target));
    EXPECT_NE(truncated.curlCode, 0);
}

TEST_F(FileDownloadTest, AStalledTransferIsAbortedByTheLowSpeedLimit) {
    FileDownload::Options o = options("/stall", m_out.file("stall.bin"));
    o.lowSpeedTime = 1;
    auto started = std::chrono::steady_clock::now();
    FileDownloadResult r = FileDownload::run(o);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(r.status, FileDownloadResult::Status::TransferFailed);
    EXPECT_NE(r.curlCode, 0);
    EXPECT_LT(seconds, 10.0);
    EXPECT_FALSE(nettest::fileExists(o.path));
    EXPECT_FALSE(nettest::fileExists(FileDownload::temporaryPath(o.path)));
}

TEST_F(FileDownloadTest, AFolderThatDoesNotExistCannotBeWritten) {
    FileDownloadResult r = FileDownload::run(options("/files/picture.jpg", m_out.file("no/such/folder/p.jpg")));
    EXPECT_EQ(r.status, FileDownloadResult::Status::CannotCreateFile);
}

TEST_F(FileDownloadTest, StartReportsProgressThenTheEndOnTheMainThread) {
    struct Report {
        bool finished;
        double received;
        double expected;
        bool onMain;
    };
    std::vector<Report> reports;
    FileDownloadResult final;
    const std::string target = m_out.file("big.bin");
    FileDownload::start(
        options("/files/big.bin", target),
        [&](double received, double expected) {
            reports.push_back({false, received, expected, eng::MainThreadQueue::instance().isMainThread()});
        },
        [&](const FileDownloadResult& r) {
            final = r;
            reports.push_back({true, 0, 0, eng::MainThreadQueue::instance().isMainThread()});
        });
    ASSERT_TRUE(nettest::pumpUntil([&] { return !reports.empty() && reports.back().finished; }, 10000));
    EXPECT_TRUE(final.ok()) << final.error;
    ASSERT_GE(reports.size(), 2u);
    double last = -1;
    for (size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_FALSE(reports[i].finished);
        EXPECT_TRUE(reports[i].onMain);
        EXPECT_GT(reports[i].received, last);  // only changes are reported
        last = reports[i].received;
    }
    EXPECT_EQ(reports[reports.size() - 2].received, 300000.0);
    EXPECT_EQ(reports[reports.size() - 2].expected, 300000.0);
    EXPECT_TRUE(reports.back().onMain);
    EXPECT_EQ(nettest::readFile(target).size(), 300000u);
}

}  // namespace
