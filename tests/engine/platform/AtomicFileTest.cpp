/*
 * Exercises whole-file replacement through a temporary file: successful writes, targets that
 * cannot be written, a forced failure at each step, and the clearing of leftovers from ended
 * processes. The tests share a pattern of writing into a scratch folder, then comparing the
 * target's bytes and the number of folder entries. An extra entry means that a temporary was left
 * behind.
 */
#include "platform/AtomicFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ScratchDir.h"
#include "base/Log.h"

namespace {

using eng::AtomicFile;

// Counts files and folders directly inside the folder, without descending, so a stray temporary
// shows up whatever its name.
size_t entriesIn(const std::string& folder) {
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it) {
        ++n;
    }
    return n;
}

TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    ScratchDir dir;
    // The old content is longer than the new, so an overwrite in place without truncation would
    // leave a visible tail.
    const std::string path = dir.write("save.bin", "old content that is longer");
    // The explicit length keeps the embedded NUL; without it the string would end after "n".
    const std::string fresh("n\0w", 3);
    ASSERT_TRUE(AtomicFile::write(path, fresh));
    EXPECT_EQ(ScratchDir::read(path), fresh);
    EXPECT_EQ(entriesIn(dir.path()), 1u);
    ASSERT_TRUE(AtomicFile::write(path, std::string()));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(AtomicFileTest, FailsWithOneLogLineWhenTheFolderIsMissingOrTheTargetIsAFolder) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.path() + "sub");
    for (const std::string& target :
         {dir.path() + "missing/save.bin", dir.path() + "sub", dir.path() + "sub/", std::string()}) {
        SCOPED_TRACE(target);
        eng::LogCapture log;
        EXPECT_FALSE(AtomicFile::write(target, "data"));
        EXPECT_EQ(log.lineCount(), 1);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "sub"));
    // The one entry is "sub" itself, so none of the failed writes left a temporary beside it.
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// A failure at any step leaves the old file whole and no temporary file.
TEST(AtomicFileTest, AFailedStepLeavesTheOldFile) {
    ScratchDir dir;
    const std::string path = dir.write("save.bin", "old");
    for (AtomicFile::Step failing : {AtomicFile::Step::Create, AtomicFile::Step::Write, AtomicFile::Step::Sync,
                                     AtomicFile::Step::Close, AtomicFile::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        int asked = 0;
        // The hook is asked before each step and returning true makes that step fail. The count
        // below relies on the steps being numbered from 0 in running order: failing at Write, the
        // second, gives 1 + 1 = 2 questions.
        AtomicFile::setFaultHook([&asked, failing](AtomicFile::Step step) {
            ++asked;
            return step == failing;
        });
        eng::LogCapture log;
        EXPECT_FALSE(AtomicFile::write(path, "new content"));
        // Cleared inside the loop because the hook holds a reference to asked, which ends with
        // this pass.
        AtomicFile::setFaultHook(nullptr);
        EXPECT_EQ(asked, static_cast<int>(failing) + 1) << "the steps are asked in order, up to the failing one";
        EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
        EXPECT_EQ(ScratchDir::read(path), "old");
        EXPECT_EQ(entriesIn(dir.path()), 1u);
    }
    ASSERT_TRUE(AtomicFile::write(path, "new content"));
    EXPECT_EQ(ScratchDir::read(path), "new content");
}

TEST(AtomicFileTest, TheNextSaveRemovesTemporariesOfEndedProcessesOnly) {
    ScratchDir dir;
    const std::string path = dir.write("save.bin", "old");
    // Forking and reaping a child yields the id of a process that has surely ended. Without the
    // wait it would linger as a zombie, and its id would still count as existing.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // Temporaries are named after the target, then the process id and a number. The three differ
    // in one respect each: an ended process, this running process, and an ended process but
    // another target.
    const std::string dead = dir.write("save.bin.tmp." + std::to_string(child) + ".3", "half");
    const std::string mine = dir.write("save.bin.tmp." + std::to_string(::getpid()) + ".999", "in progress");
    const std::string other = dir.write("other.bin.tmp." + std::to_string(child) + ".0", "not this file's");
    ASSERT_TRUE(AtomicFile::write(path, "new"));
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(mine));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(ScratchDir::read(path), "new");
}

}  // namespace
