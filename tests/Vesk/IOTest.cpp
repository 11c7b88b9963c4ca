/*
 * Checks the file helpers against real files: how names become paths, what reads and writes return
 * and log, and which folders may be created or removed. The fixture supplies a writable directory
 * and a resource directory; names without a leading slash are read from the resources and written
 * below the writable directory. Refusals show up in three ways, which the tests combine: an empty
 * path or false result, a count of log lines, and the absence of any change on disk.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Vesk/Vesk_IO.h"
#include "WritableFixture.h"
#include "base/Log.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

class VeskIO : public WritableFixture {};

// An absolute path passes through unchanged, a relative one gets the writable root in front after
// a leading "./" is dropped, and a leading "../" gives an empty path. The root ends in a slash, so
// names can be appended directly.
TEST_F(VeskIO, WritePathRules) {
    const std::string root = writable.path();
    struct Case {
        std::string path;
        std::string expected;
    } cases
        [] =
            {
                {"", ""},
                {"/data/x", "/data/x"},
                {"./a.txt", root + "a.txt"},
                {"a.txt", root + "a.txt"},
                {"../a.txt", ""},
                {root + "b.txt", root + "b.txt"},
                {"a/../b", root + "a/../b"},  // only the beginning is examined
            };
    for (const Case& c : cases) {
        EXPECT_EQ(Vesk_IO::file_get_writePath(c.path), c.expected) << c.path;
    }
    EXPECT_EQ(Vesk_IO::file_get_cfgPath(""), root + "game_cfg/");
    EXPECT_EQ(Vesk_IO::file_get_resPath("r"), root + "game_res/r");
    EXPECT_EQ(Vesk_IO::file_get_tmpPath("pic.jpg"), root + "game_tmp/pic.jpg");
}

// A ".." counts only as a whole path component, so "a..b.jpg" is accepted while "x/.." is refused
// even though it would end up inside the folder. Absolute names, backslashes and embedded NULs are
// refused too.
TEST_F(VeskIO, FolderHelpersRefuseNamesThatLeaveTheirFolder) {
    const std::string bad[] = {"../userData.txt",      "a/../../x", "..", "/etc/passwd", "a\\b",
                               std::string("a\0b", 3), "x/.."};
    for (const std::string& name : bad) {
        eng::LogCapture log;
        EXPECT_EQ(Vesk_IO::file_get_tmpPath(name), "") << name;
        EXPECT_EQ(Vesk_IO::file_get_cfgPath(name), "") << name;
        // Each of the two refused calls writes one line.
        EXPECT_EQ(log.lineCount(), 2) << name;
    }
    EXPECT_EQ(Vesk_IO::file_get_tmpPath("a..b.jpg"), writable.path() + "game_tmp/a..b.jpg");
}

TEST_F(VeskIO, ExistsLogsWhatItDoesNotFind) {
    resources.write("boss.txt", "x");
    EXPECT_TRUE(Vesk_IO::file_exists("boss.txt"));
    eng::LogCapture log;
    EXPECT_FALSE(Vesk_IO::file_exists("nope.txt"));
    EXPECT_TRUE(log.contains("not find file[nope.txt]"));
}

TEST_F(VeskIO, ContentsByteRanges) {
    // The literal is split after \0 because an octal escape takes up to three digits, and \056
    // would be a single character. The file is 10 bytes long with a NUL at index 4.
    resources.write("ten.bin", std::string("0123\0"
                                           "56789",
                                           10));
    struct Case {
        int offset;
        int length;
        std::string expected;
    } cases[] = {
        {0, -1,
         std::string("0123\0"
                     "56789",
                     10)},
        {-1, 4, "0123"},
        {6, 10, "6789"},
        {6, 4, "6789"},
        {6, 3, "678"},
        {10, -1, ""},
        {11, -1, ""},
        {-2, 1, ""},
    };
    // An offset of -1 reads from the start and a length of -1 reads to the end. A length past the
    // end is shortened: offset 6 with length 10 gives the 4 remaining bytes. An offset at or past
    // the end gives an empty text.
    for (const Case& c : cases) {
        EXPECT_EQ(Vesk_IO::file_get_contents("ten.bin", c.offset, c.length), c.expected) << c.offset << "," << c.length;
    }
    for (const std::string& missing : {std::string("missing.bin"), writable.path() + "missing.bin"}) {
        eng::LogCapture log;
        EXPECT_EQ(Vesk_IO::file_get_contents(missing, 0, -1), "");
        EXPECT_TRUE(log.contains("Get data from file(" + missing + ") failed!"));
        EXPECT_EQ(log.lineCount(), 1) << log.text();
    }
}

// A run of CR and LF closes one line, so "b\n\nc" has no empty line in between, yet a run at the
// very start yields an empty first line. Text after the last run is dropped, as the c is.
TEST_F(VeskIO, LinesEndAtEveryRunOfCrAndLf) {
    struct Case {
        std::string bytes;
        Texts expected;
    } cases[] = {
        {"a\r\nb\n\nc", {"pre", "a", "b"}},
        {"\nx\n", {"pre", "", "x"}},
        {"one\rtwo\r\n", {"pre", "one", "two"}},
        {"no line end", {"pre"}},
    };
    for (const Case& c : cases) {
        resources.write("lines.txt", c.bytes);
        // The same file name is rewritten in each round, so cached entries are dropped before it
        // is read again.
        files()->purgeCachedEntries();
        // The first entry shows that lines are appended and that the caller's contents are kept.
        Texts lines = {"pre"};
        EXPECT_TRUE(Vesk_IO::file_get_lines("lines.txt", lines));
        EXPECT_EQ(lines, c.expected) << testing::PrintToString(c.bytes);
    }
    resources.write("empty.txt", "");
    Texts untouched = {"pre"};
    EXPECT_FALSE(Vesk_IO::file_get_lines("empty.txt", untouched));
    EXPECT_FALSE(Vesk_IO::file_get_lines("missing.txt", untouched));
    EXPECT_EQ(untouched, Texts{"pre"});
}

TEST_F(VeskIO, PutContentsReportsWhatHappened) {
    const std::string path = writable.path() + "payment.txt";
    EXPECT_TRUE(Vesk_IO::file_put_contents("payment.txt", std::string("a\0b", 3), "wb"));
    EXPECT_EQ(ScratchDir::read(path), std::string("a\0b", 3));
    // Zero bytes is a valid write: "wb" leaves an existing but empty file. The two appends that
    // follow therefore give exactly "1234".
    EXPECT_TRUE(Vesk_IO::file_put_contents("payment.txt", "", 0, "wb"));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_TRUE(Vesk_IO::file_put_contents("payment.txt", "12", 2, "a+"));
    EXPECT_TRUE(Vesk_IO::file_put_contents("payment.txt", "34", 2, "ab"));
    EXPECT_EQ(ScratchDir::read(path), "1234");

    // A null pointer or a negative length is refused before any file is created, which the checks
    // at the end confirm.
    EXPECT_FALSE(Vesk_IO::file_put_contents("null.txt", nullptr, 3, "wb"));
    EXPECT_FALSE(Vesk_IO::file_put_contents("neg.txt", "abc", -1, "wb"));
    eng::LogCapture log;
    EXPECT_FALSE(Vesk_IO::file_put_contents("no/such/dir/x.txt", "abc", 3, "wb"));
    EXPECT_FALSE(Vesk_IO::file_put_contents("../escape.txt", "abc", 3, "wb"));
    EXPECT_FALSE(Vesk_IO::file_put_contents("/tmp/outside.txt", "abc", 3, "wb"));
    EXPECT_FALSE(Vesk_IO::file_put_contents("x.txt", "abc", 3, "r"));
    // One line for each of the four calls above: a missing folder, a path leading upwards, an
    // absolute path outside the writable directory and a read mode.
    EXPECT_EQ(log.lineCount(), 4);
    EXPECT_FALSE(fs::exists(writable.path() + "null.txt"));
    EXPECT_FALSE(fs::exists(writable.path() + "neg.txt"));
    EXPECT_FALSE(fs::exists(writable.path() + "x.txt"));
}

TEST_F(VeskIO, CreatesAndRemovesFoldersInsideTheWritableDirectoryOnly) {
    Vesk_IO::dir_create_writeDir("game_cfg");
    Vesk_IO::dir_create_writeDir(Vesk_IO::file_get_cfgPath(""));  // already there
    Vesk_IO::dir_create_writeDir("a/b");                          // no parents
    EXPECT_TRUE(fs::is_directory(writable.path() + "game_cfg"));
    EXPECT_FALSE(fs::exists(writable.path() + "a"));

    writable.write("game_cfg/map.db", "m");
    writable.write("game_cfg/sub/task.txt", "t");
    ScratchDir outside;
    outside.write("keep.txt", "k");
    // The link points out of the writable directory. Removing game_cfg must delete the link itself
    // without following it, or keep.txt would be lost.
    ASSERT_EQ(::symlink(outside.path().c_str(), (writable.path() + "game_cfg/link").c_str()), 0);

    // The title screen's reset: remove the configuration folder, create it again.
    Vesk_IO::dir_remove_writeDir(Vesk_IO::file_get_cfgPath(""));
    EXPECT_FALSE(fs::exists(writable.path() + "game_cfg"));
    EXPECT_TRUE(fs::exists(outside.path() + "keep.txt"));
    Vesk_IO::dir_create_writeDir(Vesk_IO::file_get_cfgPath(""));
    EXPECT_TRUE(fs::is_directory(writable.path() + "game_cfg"));

    Vesk_IO::dir_remove_writeDir(outside.path());
    // The path ends in a slash, so parent_path() only strips that slash and filename() then gives
    // the directory's own name, to be reached through "..".
    Vesk_IO::dir_remove_writeDir("../" + fs::path(outside.path()).parent_path().filename().string());
    Vesk_IO::dir_remove_writeDir("missing");
    // An empty name must not be taken as the writable root, which would delete everything in it.
    Vesk_IO::dir_remove_writeDir("");
    EXPECT_TRUE(fs::exists(outside.path() + "keep.txt"));
    EXPECT_TRUE(fs::is_directory(writable.path()));
}

TEST_F(VeskIO, LogFilesKeepTheBareNameInTheWorkingDirectory) {
    ScratchDir cwd;
    const fs::path previous = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before the checks, and
    // later tests start where they expect to.
    fs::current_path(cwd.path());
    Vesk_IO::file_log("some/folder/trace.log", "tag", "%s-%d", "x", 5);
    Vesk_IO::file_log("some/folder/trace.log", "tag", "%s", std::string(5000, 'y').c_str());
    Vesk_IO::file_trace("ignored", "tag", nullptr);
    fs::current_path(previous);
    const std::string text = ScratchDir::read(cwd.path() + "trace.log");
    // The tag and the folders in the name do not reach the output. A long message is cut to 4092
    // characters before the line end is added, and a null format writes nothing.
    EXPECT_EQ(text, "x-5\n" + std::string(4092, 'y') + "\n");
    EXPECT_FALSE(fs::exists(cwd.path() + "ignored"));
}

}  // namespace
