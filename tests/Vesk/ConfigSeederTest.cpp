// The first-start copy of packaged configuration files into "game_cfg/".

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

namespace {

// Every table the start seeds, from the sample pack (the level databases
// are built into the build's resources), damaged in each way a file gets
// damaged: each damaged copy is kept aside as it was, with one warning
// naming it, and the packaged table takes its place; a sound copy, newer
// than the package, stays.
TEST_F(ConfigSeeder, ADamagedTableIsKeptAsideAndSeededAgain) {
    files()->setResourceRoots(
        {std::string(ORBIS_BINARY_DIR) + "/Resources/", std::string(ORBIS_SOURCE_DIR) + "/Resources/"});
    const std::vector<std::string>& tables = Vesk_ConfigSeeder::defaultFiles();
    ASSERT_EQ(Vesk_ConfigSeeder::seed(tables), static_cast<int>(tables.size()));
    for (const std::string& name : tables) {
        EXPECT_EQ(Vesk_ConfigSeeder::tableDamage(name, cfg(name)), nullptr) << name << " as packaged";
    }
    // Bytes no table is made of.
    std::string noise(4096, '\0');
    uint32_t x = 12345;
    for (char& c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    const struct {
        const char* what;
        std::function<void(const std::string& path, const std::string& packaged)> damage;
    } damages[] = {
        {"empty", [](const std::string& path, const std::string&) { writeFile(path, ""); }},
        // Cut before a line end (for a text, inside a line).
        {"cut",
         [](const std::string& path, const std::string& bytes) {
             const size_t lineEnd = bytes.find('\n', bytes.size() / 2);
             writeFile(path, bytes.substr(0, lineEnd != std::string::npos ? lineEnd : bytes.size() / 2));
         }},
        {"random bytes", [&noise](const std::string& path, const std::string&) { writeFile(path, noise); }},
        {"a folder", [](const std::string& path, const std::string&) { fs::create_directories(path + "/inside"); }},
    };
    for (const std::string& name : tables) {
        const std::string packagedBytes = readFile(Vesk_ConfigSeeder::findPackaged(name));
        for (const auto& d : damages) {
            SCOPED_TRACE(name + ": " + d.what);
            fs::remove_all(cfg(name));
            d.damage(cfg(name), packagedBytes);
            const bool folder = fs::is_directory(cfg(name));
            const std::string damagedBytes = folder ? std::string() : readFile(cfg(name));
            ASSERT_NE(Vesk_ConfigSeeder::tableDamage(name, cfg(name)), nullptr);
            eng::LogCapture log;
            EXPECT_EQ(Vesk_ConfigSeeder::seed(tables), 1);
            EXPECT_EQ(readFile(cfg(name)), packagedBytes);
            std::vector<std::string> aside;
            for (const auto& entry : fs::directory_iterator(writable.path() + "game_cfg")) {
                const std::string file = entry.path().filename().string();
                if (file.rfind(name + ".bad-", 0) == 0) {
                    aside.push_back(entry.path().string());
                }
            }
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(fs::is_directory(aside[0]), folder);
            if (!folder) {
                EXPECT_EQ(readFile(aside[0]), damagedBytes);
            }
            EXPECT_EQ(log.count(eng::LogLevel::Warn), 1);
            EXPECT_TRUE(log.contains(aside[0])) << log.text();
            fs::remove_all(aside[0]);
        }
    }
    // A sound table other than the package's stays.
    const std::string updated =
        "id,spare,text,type,param,target,award,num,minLevel,needLevel\n7,0,t,1,0,3,j_coin,5,0,0\n";
    writeFile(cfg("task.txt"), updated);
    EXPECT_EQ(Vesk_ConfigSeeder::seed(tables), 0);
    EXPECT_EQ(readFile(cfg("task.txt")), updated);
}

// What a table needs to be used, one fault at a time.
TEST_F(ConfigSeeder, TheCheckOfEachKindOfTable) {
    const struct {
        const char* name;
        std::string bytes;
        bool sound;
    } cases[] = {
        {"task.txt", "id,a\n1,x\n", true},
        {"task.txt", "id,a\r\n1,x\r\n\r\n", true},
        {"task.txt", "id,a\n", false},
        {"task.txt", "id,a\n1,x", false},
        {"task.txt", "id,a\nx,1\n", false},
        {"task.txt", std::string("id,a\n1,\0\n", 9), false},
        {"task.txt", "id,a\n1,\xff\n", false},
        {"game.cfg", R"({"map": {"count": 3}})", true},
        {"game.cfg", R"({"map": 3})", false},
        {"game.cfg", R"([{"map": {}}])", false},
        {"other.cfg", R"({"map": {}, "boss": [1]})", true},
    };
    for (const auto& c : cases) {
        writeFile(cfg(c.name), c.bytes);
        EXPECT_EQ(Vesk_ConfigSeeder::tableDamage(c.name, cfg(c.name)) == nullptr, c.sound) << c.name << ": " << c.bytes;
    }
}

}  // namespace
