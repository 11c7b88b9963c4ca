// Writes of several files that land together or not at all: the batch, its
// journal, a start that finishes a batch a killed process left, and the
// failures of either.

#include "platform/FileBatch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ScratchDir.h"
#include "base/Log.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"
#include "support/TestSupport.h"

namespace {

using eng::AtomicFile;
using eng::FileBatch;

class FileBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        eng::FileUtils::getInstance()->setWritablePath(dir.path());
    }
    void TearDown() override {
        AtomicFile::setStepObserver(nullptr);
        AtomicFile::setFaultHook(nullptr);
        while (FileBatch::depth() > 0) {
            FileBatch::end();
        }
        orbis::test::TestSupport::endTest();
    }

    std::string path(const std::string& name) const { return dir.path() + name; }
    std::string journal() const { return path(FileBatch::kJournalName); }
    std::string read(const std::string& name) const { return ScratchDir::read(path(name)); }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

    // The three files of the batches below, old or new.
    void writeOld() {
        for (const char* name : {"a.bin", "b.bin", "sub/c.bin"}) {
            dir.write(name, std::string("old ") + name);
        }
    }
    bool batchNew() {
        FileBatch::begin();
        for (const char* name : {"a.bin", "b.bin", "sub/c.bin"}) {
            AtomicFile::write(path(name), std::string("new ") + name);
        }
        return FileBatch::end();
    }
    // "old", "new", or "mixed" for what the three files hold.
    std::string contents() const {
        int fresh = 0;
        for (const char* name : {"a.bin", "b.bin", "sub/c.bin"}) {
            fresh += read(name) == std::string("new ") + name ? 1 : 0;
        }
        return fresh == 0 ? "old" : fresh == 3 ? "new" : "mixed";
    }

    // The paths published while `action` runs, in order.
    std::vector<std::string> published(const std::function<void()>& action) {
        std::vector<std::string> paths;
        AtomicFile::setStepObserver([&paths](const std::string& target, AtomicFile::Step step) {
            if (step == AtomicFile::Step::Published) {
                paths.push_back(target);
            }
        });
        action();
        AtomicFile::setStepObserver(nullptr);
        return paths;
    }

    ScratchDir dir;
};

TEST_F(FileBatchTest, ABatchWritesEveryFileAtItsEndThroughAJournalThatGoesAfterwards) {
    writeOld();
    std::vector<std::string> paths = published([this] {
        FileBatch::begin();
        EXPECT_TRUE(AtomicFile::write(path("a.bin"), "first"));
        FileBatch::begin();  // a step inside the step
        EXPECT_TRUE(AtomicFile::write(path("b.bin"), "new b.bin"));
        EXPECT_TRUE(FileBatch::end());
        EXPECT_EQ(read("b.bin"), "old b.bin") << "nothing before the outermost end";
        EXPECT_TRUE(AtomicFile::write(path("a.bin"), "new a.bin"));
        EXPECT_TRUE(AtomicFile::write(path("sub/c.bin"), "new sub/c.bin"));
        EXPECT_EQ(contents(), "old");
        EXPECT_TRUE(FileBatch::end());
    });
    EXPECT_EQ(contents(), "new");
    EXPECT_EQ(paths, (std::vector<std::string>{journal(), path("a.bin"), path("b.bin"), path("sub/c.bin")}))
        << "the journal first, then each file once, in the order first given";
    EXPECT_FALSE(exists(FileBatch::kJournalName));

    // One file needs no journal; an empty batch writes nothing.
    paths = published([this] {
        FileBatch::begin();
        AtomicFile::write(path("a.bin"), "one");
        FileBatch::end();
        FileBatch::begin();
        FileBatch::end();
    });
    EXPECT_EQ(paths, std::vector<std::string>{path("a.bin")});
    EXPECT_EQ(read("a.bin"), "one");
}

TEST_F(FileBatchTest, WritesOfAnotherThreadAreNotKept) {
    FileBatch::begin();
    std::thread other([this] { EXPECT_TRUE(AtomicFile::write(path("other.bin"), "at once")); });
    other.join();
    EXPECT_EQ(read("other.bin"), "at once");
    AtomicFile::write(path("mine.bin"), "later");
    EXPECT_FALSE(exists("mine.bin"));
    FileBatch::end();
    EXPECT_EQ(read("mine.bin"), "later");
}

// A child writes a batch and is killed before or after each file it
// publishes; the next start finishes what the journal holds, so the files
// are all old or all new, never mixed, and no journal stays.
TEST_F(FileBatchTest, AKilledBatchIsAllOldOrAllNewAfterTheNextStart) {
    int killedAfterTheJournal = 0;
    for (AtomicFile::Step at : {AtomicFile::Step::Rename, AtomicFile::Step::Published}) {
        for (int nth = 1; nth <= 4; ++nth) {
            SCOPED_TRACE(std::to_string(static_cast<int>(at)) + " " + std::to_string(nth));
            writeOld();
            const pid_t child = ::fork();
            if (child == 0) {
                int seen = 0;
                AtomicFile::setStepObserver([&seen, at, nth](const std::string&, AtomicFile::Step step) {
                    if (step == at && ++seen == nth) {
                        ::_exit(42);
                    }
                });
                batchNew();
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42);
            const bool journalLeft = exists(FileBatch::kJournalName);
            killedAfterTheJournal += journalLeft ? 1 : 0;
            EXPECT_EQ(journalLeft, !(at == AtomicFile::Step::Rename && nth == 1));
            eng::LogCapture log;
            FileBatch::recover(dir.path());
            EXPECT_EQ(contents(), journalLeft ? "new" : "old");
            EXPECT_FALSE(exists(FileBatch::kJournalName));
            EXPECT_EQ(log.count(eng::LogLevel::Warn), journalLeft ? 1 : 0);
            // Finishing twice changes nothing.
            FileBatch::recover(dir.path());
            EXPECT_EQ(contents(), journalLeft ? "new" : "old");
        }
    }
    EXPECT_EQ(killedAfterTheJournal, 7);
}

TEST_F(FileBatchTest, ADamagedJournalIsKeptAsideAndNothingOfItIsWritten) {
    writeOld();
    // A journal as a killed batch leaves it, then one byte changed.
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicFile::setStepObserver([](const std::string&, AtomicFile::Step step) {
            if (step == AtomicFile::Step::Published) {
                ::_exit(42);
            }
        });
        batchNew();
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    std::string bytes = ScratchDir::read(journal());
    ASSERT_GT(bytes.size(), 40u);
    for (const std::string& damaged : {bytes.substr(0, bytes.size() - 1), std::string("junk"),
                                       bytes.substr(0, 20) + char(bytes[20] ^ 1) + bytes.substr(21)}) {
        dir.write(FileBatch::kJournalName, damaged);
        eng::LogCapture log;
        FileBatch::recover(dir.path());
        EXPECT_EQ(contents(), "old");
        EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(log.contains("is damaged"));
        EXPECT_FALSE(exists(FileBatch::kJournalName));
    }
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        aside += entry.path().filename().string().rfind(std::string(FileBatch::kJournalName) + ".bad-", 0) == 0;
    }
    EXPECT_GE(aside, 1);
}

// A journal that cannot be written leaves the files to be written one by
// one; a file that cannot be written after the journal stays in it for the
// next start, until a later write of that file in this run replaces it.
TEST_F(FileBatchTest, FailuresAreReportedAndNeverRollAFileBack) {
    writeOld();
    int creates = 0;
    AtomicFile::setFaultHook([&creates](AtomicFile::Step step) {
        return step == AtomicFile::Step::Create && ++creates == 1;  // the journal
    });
    eng::LogCapture log;
    EXPECT_FALSE(batchNew());
    AtomicFile::setFaultHook(nullptr);
    EXPECT_EQ(contents(), "new");
    EXPECT_TRUE(log.contains("written one by one"));
    EXPECT_FALSE(exists(FileBatch::kJournalName));

    // The third create is the second file's.
    writeOld();
    creates = 0;
    AtomicFile::setFaultHook(
        [&creates](AtomicFile::Step step) { return step == AtomicFile::Step::Create && ++creates == 3; });
    EXPECT_FALSE(batchNew());
    AtomicFile::setFaultHook(nullptr);
    EXPECT_EQ(read("b.bin"), "old b.bin");
    ASSERT_TRUE(exists(FileBatch::kJournalName));
    // A later write of another file leaves the journal as it is; one of the
    // file it holds takes the file out, and the empty journal goes.
    AtomicFile::write(path("a.bin"), "newer a.bin");
    EXPECT_TRUE(exists(FileBatch::kJournalName));
    AtomicFile::write(path("b.bin"), "newer b.bin");
    EXPECT_FALSE(exists(FileBatch::kJournalName));
    FileBatch::recover(dir.path());
    EXPECT_EQ(read("a.bin"), "newer a.bin");
    EXPECT_EQ(read("b.bin"), "newer b.bin");
}

}  // namespace
