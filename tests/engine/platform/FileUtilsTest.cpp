/*
 * Covers how file names are resolved to paths, and how files and folders are read, created,
 * renamed and removed. A lookup tries the writable folder first, then each search path under each
 * resource root in order, and at last the name as given. Hits are remembered until the search
 * paths change or the cache is purged, so the order of writes, lookups and purges inside a test
 * matters. The removal tests check that deletion stays inside the writable folder and does not
 * follow symbolic links.
 */
#include "platform/FileUtils.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "ScratchDir.h"
#include "WritableFixture.h"
#include "base/Log.h"

namespace {

using eng::FileUtils;
namespace fs = std::filesystem;

// Adds nothing of its own; files(), writable and resources come from the base fixture.
class FileUtilsTest : public WritableFixture {};

TEST_F(FileUtilsTest, WritablePathAlwaysEndsInASlash) {
    files()->setWritablePath("/tmp/somewhere");
    EXPECT_EQ(files()->getWritablePath(), "/tmp/somewhere/");
    // This path already ends in a slash, so the check also shows that a second one is not added.
    files()->setWritablePath(writable.path());
    EXPECT_EQ(files()->getWritablePath(), writable.path());
}

TEST_F(FileUtilsTest, SearchPathsResolveInOrderUnderEveryRoot) {
    ScratchDir patch;
    files()->setResourceRoots({patch.path(), resources.path()});
    // The first two entries are relative and are joined to each root in turn; the last is absolute
    // and stands by itself. The missing slashes are added when the paths are stored.
    files()->setSearchPaths({"fonts", "lng.bundle/", writable.path() + "game_cfg"});
    EXPECT_EQ(files()->getSearchPaths(),
              (std::vector<std::string>{"fonts/", "lng.bundle/", writable.path() + "game_cfg/"}));

    resources.write("fonts/a.ttf", "r");
    patch.write("fonts/a.ttf", "p");
    resources.write("lng.bundle/zh.json", "l");
    // This lies in a subfolder of the writable folder, so the rule that writable files come first
    // does not apply, and zh.json is found through the earlier lng.bundle/ entry.
    writable.write("game_cfg/zh.json", "w");
    writable.write("game_cfg/shop.txt", "s");
    resources.write("lng.bundle/sub/x.plist", "nested");

    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"a.ttf", patch.path() + "fonts/a.ttf"},               // first root wins inside a search path
        {"zh.json", resources.path() + "lng.bundle/zh.json"},  // earlier search path wins
        {"shop.txt", writable.path() + "game_cfg/shop.txt"},
        {"sub/x.plist", resources.path() + "lng.bundle/sub/x.plist"},  // folders kept in the name
        {"nothing.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files()->fullPathForFilename(c.name), c.expected);
        // An empty path is the sign for "not found", so both calls have to agree on each name.
        EXPECT_EQ(files()->isFileExist(c.name), !c.expected.empty());
    }
}

TEST_F(FileUtilsTest, NamesAreFinallyTriedAsGiven) {
    ScratchDir cwd;
    cwd.write("play_ani.bundle/x.plist", "here");
    // The working directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const fs::path previous = fs::current_path();
    fs::current_path(cwd.path());
    EXPECT_EQ(files()->fullPathForFilename("play_ani.bundle/x.plist"), "play_ani.bundle/x.plist");
    resources.write("play_ani.bundle/x.plist", "packaged");
    // The first lookup was a hit and may be remembered; the purge makes the new packaged file
    // visible. It then wins, since the bare name is the last resort.
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("play_ani.bundle/x.plist"), resources.path() + "play_ani.bundle/x.plist");
    fs::current_path(previous);
}

TEST_F(FileUtilsTest, AbsoluteNamesPassThrough) {
    const std::string file = writable.write("userData.txt", "x");
    EXPECT_EQ(files()->fullPathForFilename(file), file);
    EXPECT_TRUE(files()->isFileExist(file));
    EXPECT_FALSE(files()->isFileExist(writable.path() + "payment.txt"));
    // The writable folder exists, but a folder does not count as a file.
    EXPECT_FALSE(files()->isFileExist(writable.path()));
    EXPECT_EQ(files()->fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, EverySearchPathChangePurgesTheCache) {
    resources.write("game.cfg", "packaged");
    writable.write("game_cfg/game.cfg", "unpacked");
    writable.write("other/game.cfg", "other");
    // This first read puts the packaged path in the cache, so each later step would still return
    // "packaged" if its change did not purge.
    ASSERT_EQ(files()->getStringFromFile("game.cfg"), "packaged");

    // The flag puts the new path in front of the existing ones.
    files()->addSearchPath(writable.path() + "game_cfg/", true);
    EXPECT_EQ(files()->getStringFromFile("game.cfg"), "unpacked");
    // An empty search path stands for the root itself, which makes the packaged file reachable
    // again.
    files()->setSearchPaths({""});
    EXPECT_EQ(files()->getStringFromFile("game.cfg"), "packaged");
    files()->setSearchPaths({writable.path() + "other/", ""});
    EXPECT_EQ(files()->getStringFromFile("game.cfg"), "other");
    files()->setResourceRoots({writable.path() + "game_cfg/"});
    files()->setSearchPaths({""});
    EXPECT_EQ(files()->getStringFromFile("game.cfg"), "unpacked");
}

TEST_F(FileUtilsTest, TheWritableDirectoryComesBeforeEveryPackagedFile) {
    ScratchDir patch;
    files()->setResourceRoots({patch.path(), resources.path()});
    files()->setSearchPaths({"lng.bundle/", ""});
    resources.write("userData.txt", "packaged");
    patch.write("lng.bundle/userData.txt", "patched");
    // lng.bundle/ comes before the empty path, so the patch root's file wins over the one at the
    // top of the resources.
    ASSERT_EQ(files()->getStringFromFile("userData.txt"), "patched");  // now remembered

    // A save of the same name appears later, with nothing purged.
    const std::string saved = writable.write("userData.txt", "saved");
    // The cache still holds the patched path, so the writable folder has to be checked before the
    // cache on each lookup.
    EXPECT_EQ(files()->fullPathForFilename("userData.txt"), saved);
    EXPECT_EQ(files()->getStringFromFile("userData.txt"), "saved");
    EXPECT_TRUE(files()->isFileExist("userData.txt"));

    // Removed again, the packaged file is found as before.
    ASSERT_TRUE(files()->removeFile(saved));
    EXPECT_EQ(files()->getStringFromFile("userData.txt"), "patched");

    // Folders and names with a folder part are looked up the same way.
    writable.write("game_tmp/pic.png", "downloaded");
    resources.write("game_tmp/pic.png", "packaged");
    EXPECT_EQ(files()->getStringFromFile("game_tmp/pic.png"), "downloaded");
    EXPECT_TRUE(files()->isDirectoryExist("game_tmp"));
    fs::create_directories(writable.path() + "game_cfg");
    // This folder exists in the writable folder alone, while game_res on the next line exists
    // nowhere.
    EXPECT_TRUE(files()->isDirectoryExist("game_cfg"));
    EXPECT_FALSE(files()->isDirectoryExist("game_res"));
}

TEST_F(FileUtilsTest, AddSearchPathMovesAnExistingEntry) {
    files()->setSearchPaths({"", "a/", "b/"});
    // Starting from "", a/, b/, adding "b" in front gives b/, "", a/. The name must get its slash
    // before it is compared, or b/ would be listed twice. Adding a/ without the flag moves it to
    // the end, where it already is.
    files()->addSearchPath("b", true);
    files()->addSearchPath("a/");
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"b/", "", "a/"}));
}

TEST_F(FileUtilsTest, AFileNotFoundIsNotRemembered) {
    EXPECT_EQ(files()->fullPathForFilename("late.jpg"), "");
    // Nothing is purged between the two lookups, so a remembered miss would hide the new file.
    resources.write("late.jpg", "x");
    EXPECT_EQ(files()->fullPathForFilename("late.jpg"), resources.path() + "late.jpg");
}

TEST_F(FileUtilsTest, ReadsBytesWithNulsAndNothingOnFailure) {
    // Eight bytes with an explicit length: NULs at the start and in the middle would cut the data
    // short if it were handled as a C string.
    const std::string bytes("\0\x01\xff\0tail", 8);
    resources.write("map.db", bytes);
    std::vector<uint8_t> data = files()->getDataFromFile("map.db");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files()->getStringFromFile("map.db"), bytes);
    EXPECT_TRUE(files()->getDataFromFile("missing.db").empty());
    // Reading a folder gives an empty string, the same as reading a missing file.
    EXPECT_TRUE(files()->getStringFromFile(resources.path()).empty());
}

TEST_F(FileUtilsTest, CreatesOneFolderLevel) {
    EXPECT_TRUE(files()->createDirectory(writable.path() + "game_cfg"));
    EXPECT_TRUE(files()->createDirectory(writable.path() + "game_cfg/"));  // already there
    EXPECT_TRUE(files()->isDirectoryExist(writable.path() + "game_cfg"));
    // The parent "a" is missing, so the call fails, and the next line checks that it did not
    // create the parent on the way.
    EXPECT_FALSE(files()->createDirectory(writable.path() + "a/b"));
    EXPECT_FALSE(files()->isDirectoryExist(writable.path() + "a"));
    resources.write("Images.bundle/x.png", "x");
    EXPECT_TRUE(files()->isDirectoryExist("Images.bundle"));
    EXPECT_FALSE(files()->isDirectoryExist("x.png"));
}

TEST_F(FileUtilsTest, CreatesEveryMissingFolderLevel) {
    // A plain file stands where a folder would be needed, which blocks both "taken/f" and "taken"
    // itself.
    writable.write("taken", "a file, not a folder");
    const struct Case {
        std::string path;
        bool made;
    } cases[] = {
        {writable.path() + "a/b/c", true},  {writable.path() + "a/b/c/", true},  // already there
        {writable.path() + "d/e/", true},   {writable.path() + "taken/f", false},
        {writable.path() + "taken", false}, {"", false},
    };
    // The rows run in order, as the second finds the folder made by the first. The same flag
    // serves for the return value and the state on disk, so a refused path must not be a folder
    // afterwards.
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtils::createDirectories(c.path), c.made) << c.path;
        EXPECT_EQ(fs::is_directory(c.path), c.made) << c.path;
    }
    // A relative path is made under the working directory.
    const fs::path previous = fs::current_path();
    fs::current_path(writable.path());
    EXPECT_TRUE(FileUtils::createDirectories("g/h"));
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_directory(writable.path() + "g/h"));
}

TEST_F(FileUtilsTest, RemovesAFolderTreeInsideTheWritableFolder) {
    writable.write("game_cfg/map.db", "m");
    writable.write("game_cfg/deep/er/task.txt", "t");
    // An empty folder holds no file that would lead the removal to it, so it is tested separately
    // from the nested ones.
    std::filesystem::create_directory(writable.path() + "game_cfg/empty");
    EXPECT_TRUE(files()->removeDirectory(writable.path() + "game_cfg/"));
    EXPECT_FALSE(fs::exists(writable.path() + "game_cfg"));
    EXPECT_TRUE(fs::is_directory(writable.path()));
}

TEST_F(FileUtilsTest, RefusesToRemoveAnythingOutsideTheWritableFolder) {
    ScratchDir outside;
    outside.write("keep/precious.txt", "p");
    writable.write("game_cfg/x", "x");
    // The second path begins with the writable folder's text but climbs out through "..", so
    // comparing prefixes is not enough. The scratch path ends in a slash, so parent_path strips
    // that slash and filename then gives the folder's own name. The third path resolves to the
    // writable folder itself, which is refused just as when it is named directly.
    const std::string escaping[] = {
        outside.path() + "keep",
        writable.path() + "../" + fs::path(outside.path()).parent_path().filename().string() + "/keep",
        writable.path() + "game_cfg/..",
        writable.path(),
        "game_cfg",
        "/",
    };
    for (const std::string& path : escaping) {
        SCOPED_TRACE(path);
        eng::LogCapture log;
        EXPECT_FALSE(files()->removeDirectory(path));
        EXPECT_GE(log.lineCount(), 1);
    }
    // The return values alone would not show a partial deletion, so the files on both sides are
    // checked too.
    EXPECT_TRUE(fs::exists(outside.path() + "keep/precious.txt"));
    EXPECT_TRUE(fs::exists(writable.path() + "game_cfg/x"));
}

TEST_F(FileUtilsTest, SymbolicLinksAreRemovedNotFollowed) {
    ScratchDir outside;
    outside.write("keep/precious.txt", "p");
    writable.write("game_tmp/pic.jpg", "j");
    // One link sits inside a tree to be removed and the other is itself the path to remove; both
    // point at a folder outside that must survive.
    ASSERT_EQ(::symlink((outside.path() + "keep").c_str(), (writable.path() + "game_tmp/link").c_str()), 0);
    ASSERT_EQ(::symlink((outside.path() + "keep").c_str(), (writable.path() + "top").c_str()), 0);

    EXPECT_FALSE(files()->removeDirectory(writable.path() + "top/sub"));  // through a link
    EXPECT_TRUE(files()->removeDirectory(writable.path() + "game_tmp"));
    EXPECT_TRUE(files()->removeDirectory(writable.path() + "top"));
    EXPECT_FALSE(fs::exists(writable.path() + "game_tmp"));
    // is_symlink looks at the link itself, whereas exists would follow it to the folder outside.
    EXPECT_FALSE(fs::is_symlink(writable.path() + "top"));
    EXPECT_EQ(ScratchDir::read(outside.path() + "keep/precious.txt"), "p");
}

TEST_F(FileUtilsTest, RemovesAndRenamesFiles) {
    const std::string from = writable.write("a.txt", "a");
    const std::string to = writable.path() + "b.txt";
    EXPECT_TRUE(files()->renameFile(from, to));
    EXPECT_EQ(ScratchDir::read(to), "a");
    // The source is gone after the first rename, so repeating it fails; the second removal below
    // fails for the same reason.
    EXPECT_FALSE(files()->renameFile(from, to));
    EXPECT_TRUE(files()->removeFile(to));
    EXPECT_FALSE(files()->removeFile(to));
}

}  // namespace
