// The first-start copy of packaged configuration files into "game_cfg/".

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "ScratchDir.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "WritableFixture.h"
#include "base/Log.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ConfigSeeder : public WritableFixture {
protected:
    std::string cfg(const std::string& name) const { return writable.path() + "game_cfg/" + name; }
    std::string packaged(const std::string& name) const { return resources.path() + name; }
};

TEST_F(ConfigSeeder, CopiesMissingFilesWholeAndKeepsExistingOnes) {
    const std::string database("SQLite format 3\0\x01\x02 binary", 25);
    writeFile(packaged("map.db"), database);
    writeFile(packaged("map_dream.db"), "packaged dream");
    writeFile(packaged("task.txt"), "packaged tasks\n");
    // A resource update already left a newer dream database.
    writeFile(cfg("map_dream.db"), "updated dream");

    eng::LogCapture log;
    EXPECT_EQ(Vesk_ConfigSeeder::seedMissing({"map.db", "map_dream.db", "task.txt", "shop.txt"}), 2);
    EXPECT_EQ(readFile(cfg("map.db")), database);
    EXPECT_EQ(readFile(cfg("task.txt")), "packaged tasks\n");
    EXPECT_EQ(readFile(cfg("map_dream.db")), "updated dream");
    // Nothing packaged for the shop table: reported, nothing made.
    EXPECT_TRUE(log.contains("no packaged \"shop.txt\""));
    EXPECT_FALSE(fs::exists(cfg("shop.txt")));

    // A second start copies nothing, even when the package changed.
    writeFile(packaged("map.db"), "a later package");
    EXPECT_EQ(Vesk_ConfigSeeder::seedMissing({"map.db", "map_dream.db", "task.txt"}), 0);
    EXPECT_EQ(readFile(cfg("map.db")), database);

    // Only the copies are left in the folder, no temporary files.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(writable.path() + "game_cfg")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 3);
}

TEST_F(ConfigSeeder, RootsAreTriedInOrderAndTheConfigFolderIsNoSource) {
    ScratchDir patch;
    writeFile(patch.path() + "map.db", "from the first root");
    writeFile(packaged("map.db"), "from the second root");
    writeFile(packaged("game.cfg"), "{}");
    files()->setResourceRoots({writable.path() + "game_cfg/", patch.path(), resources.path()});

    EXPECT_EQ(Vesk_ConfigSeeder::findPackaged("map.db"), patch.path() + "map.db");
    EXPECT_EQ(Vesk_ConfigSeeder::findPackaged("giftreward.txt"), "");
    // A copy already in "game_cfg/" is not mistaken for the packaged file.
    writeFile(cfg("task.txt"), "updated tasks");
    writeFile(packaged("task.txt"), "packaged tasks");
    EXPECT_EQ(Vesk_ConfigSeeder::findPackaged("task.txt"), packaged("task.txt"));
    EXPECT_EQ(Vesk_ConfigSeeder::seedMissing({"map.db", "game.cfg"}), 2);
    EXPECT_EQ(readFile(cfg("map.db")), "from the first root");
    EXPECT_EQ(readFile(cfg("game.cfg")), "{}");
}

TEST_F(ConfigSeeder, RefusesNamesWithFolderParts) {
    writeFile(packaged("map.db"), "db");
    writeFile(resources.path() + "sub/map.db", "nested");
    eng::LogCapture log;
    for (const std::string name : {"../map.db", "sub/map.db", "..", ".", "", "a\\b"}) {
        EXPECT_EQ(Vesk_ConfigSeeder::seedMissing({name}), 0) << name;
        EXPECT_EQ(Vesk_ConfigSeeder::findPackaged(name), "") << name;
    }
    EXPECT_TRUE(log.contains("refusing the configuration name \"../map.db\""));
    EXPECT_FALSE(fs::exists(writable.path() + "map.db"));
    EXPECT_FALSE(fs::exists(cfg("sub")));
}

TEST_F(ConfigSeeder, ATemporaryFileOfAKilledSeedIsNoCopy) {
    writeFile(packaged("map.db"), "whole database");
    // A seed killed mid-write left its temporary file, never the final name.
    writeFile(cfg("map.db.seed.tmp"), "half");
    EXPECT_EQ(Vesk_ConfigSeeder::seedMissing({"map.db"}), 1);
    EXPECT_EQ(readFile(cfg("map.db")), "whole database");
    EXPECT_FALSE(fs::exists(cfg("map.db.seed.tmp")));
}

// The pid of a process that has ended.
long endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}

TEST_F(ConfigSeeder, LeftoversOfAKilledSeedBesideAPublishedRecordAreRemoved) {
    writeFile(packaged("map.db"), "packaged database");
    // Killed between the link and the removal: a whole copy beside the record.
    writeFile(cfg("map.db"), "whole database");
    writeFile(cfg("map.db.seed.tmp"), "whole database");
    // Killed while writing the temporary file: the atomic writer's own.
    const std::string dead = cfg("map.db.seed.tmp.tmp." + std::to_string(endedProcess()) + ".0");
    writeFile(dead, "half");
    // A save of this process in progress is not touched.
    const std::string live = cfg("map.db.seed.tmp.tmp." + std::to_string(::getpid()) + ".7");
    writeFile(live, "in progress");

    eng::LogCapture log;
    EXPECT_EQ(Vesk_ConfigSeeder::seedMissing({"map.db"}), 0);
    EXPECT_EQ(readFile(cfg("map.db")), "whole database");
    EXPECT_FALSE(fs::exists(cfg("map.db.seed.tmp")));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(log.contains("removed the leftover")) << log.text();
}

}  // namespace
