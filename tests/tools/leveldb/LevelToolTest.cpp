// Runs the leveldb tool as the build does and checks what it leaves behind.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder and runs the real program through the shell. The tests judge it
// by what a build would see: exit status, error output and the files it leaves.
class LevelTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Clearing the folder
        // first removes what an earlier process with the same id may have left.
        m_dir = fs::temp_directory_path() / ("leveldb_tool_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Exit status of `leveldb --kind <kind> <input> <output>`; its error output in *errors.
    int run(const std::string& kind, const std::string& input, const fs::path& output, std::string* errors) {
        const fs::path errorFile = m_dir / "stderr.txt";
        // Quotes keep paths with blanks in one piece; kind goes in bare, so it must be a single
        // word. The single > empties stderr.txt on each run, so messages of an earlier call cannot
        // satisfy a later check.
        const std::string command = std::string("'") + ORBIS_LEVELDB_TOOL + "' --kind " + kind + " '" + input + "' '" +
                                    output.string() + "' >/dev/null 2>'" + errorFile.string() + "'";
        // system() waits for the command to end, so the error file is complete when it is read.
        const int status = std::system(command.c_str());
        std::ifstream in(errorFile);
        std::stringstream text;
        text << in.rdbuf();
        *errors = text.str();
        // system() returns a wait status, not the exit code, so the code must be extracted. The -1
        // for an abnormal end matches none of the 0, 1 and 2 that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::string fixture(const std::string& name) { return std::string(ORBIS_TEST_FIXTURES) + "/" + name; }

    // Returns -1 when the file cannot be opened or queried, which keeps a missing or broken
    // database distinct from one with 0 rows.
    static int rowCount(const fs::path& db) {
        sqlite3* handle = nullptr;
        int count = -1;
        // Read-only mode without the create flag makes a missing file an error; otherwise the
        // check itself would create an empty database.
        if (sqlite3_open_v2(db.string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(handle, "SELECT count(*) FROM mapData", -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                count = sqlite3_column_int(statement, 0);
            }
            // Finalizing comes before closing, because SQLite refuses to close a connection with
            // open statements. A null statement, left by a failed prepare, is allowed here.
            sqlite3_finalize(statement);
        }
        // Also needed after a failed open, since SQLite usually hands out a handle even then.
        sqlite3_close(handle);
        return count;
    }

    fs::path m_dir;
};

// base.levels holds one level, hence one row. The name map.db.tmp must be gone after success as
// well as after a refusal.
TEST_F(LevelTool, WritesEveryLevelOfAGoodText) {
    std::string errors;
    const fs::path db = m_dir / "map.db";
    EXPECT_EQ(run("map", fixture("base.levels"), db, &errors), 0) << errors;
    EXPECT_EQ(rowCount(db), 1);
    EXPECT_FALSE(fs::exists(m_dir / "map.db.tmp"));
}

// A refused text leaves the database of an earlier run as it was, and no temporary file.
TEST_F(LevelTool, RefusedInputKeepsTheEarlierDatabase) {
    struct Case {
        const char* kind;
        const char* file;
        const char* message;
    };
    // The first three inputs fail in the parser, the last two against the level rules. base.levels
    // is fine as a map, so its dream row shows that the kind reaches the rules.
    const Case cases[] = {
        {"map", "malformed/duplicate_mapid.levels", "duplicate mapID 3"},
        {"map", "malformed/short_row.levels", "data row has 2 cells, the board is 3 x 3"},
        {"map", "malformed/non_integer.levels", "'12a' is not a 32-bit integer"},
        {"map", "bad_rule.levels", "level 2: dir: (1, 0) portal partner (1, 5) lies outside the board"},
        {"dream", "base.levels", "level 5: mapID must be a dream key"},
    };
    // All cases aim at this one database, written once before the loop.
    const fs::path db = m_dir / "map.db";
    std::string errors;
    ASSERT_EQ(run("map", fixture("base.levels"), db, &errors), 0) << errors;
    const auto written = fs::last_write_time(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(run(c.kind, fixture(c.file), db, &errors), 1);
        EXPECT_NE(errors.find(std::string("leveldb: ") + fixture(c.file) + ":"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_EQ(rowCount(db), 1);
        // The row count alone would not notice a file rewritten with the same content; the
        // unchanged write time does.
        EXPECT_EQ(fs::last_write_time(db), written);
        EXPECT_FALSE(fs::exists(m_dir / "map.db.tmp"));
    }
}

// Exit status 2 means the command line was wrong, 1 that the work failed. An output folder that
// does not exist belongs to the second kind: the tool does not create it, and its message names
// the path.
TEST_F(LevelTool, UsageErrors) {
    std::string errors;
    EXPECT_EQ(run("arena", fixture("base.levels"), m_dir / "x.db", &errors), 2);
    EXPECT_NE(errors.find("usage: leveldb --kind <map|dream>"), std::string::npos);
    EXPECT_EQ(run("map", fixture("base.levels"), m_dir / "no_such_folder" / "x.db", &errors), 1);
    EXPECT_NE(errors.find("no_such_folder"), std::string::npos) << errors;
}

}  // namespace
