// Reads back the level databases the build wrote into the generated resource folder and
// checks them against their text sources and the rules of the rows.

#include "LevelRules.h"
#include "LevelTextParser.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using leveldb::LevelColumns;
using leveldb::LevelRecord;
using leveldb::LevelRules;

// A level database with the rule set its rows must keep. The stem is the file name without folder
// and extension, shared by the database and its text source.
struct Database {
    const char* stem;
    LevelRules::Kind kind;
};

// The tests that loop over this table cover a database added here; the others name their stem
// themselves.
const Database kDatabases[] = {{"map", LevelRules::Kind::Map}, {"map_dream", LevelRules::Kind::Dream}};

std::string databasePath(const char* stem) { return std::string(ORBIS_BINARY_DIR) + "/Resources/" + stem + ".db"; }

// The text lies in the source tree: "map" gives Resources/levels/map.levels there.
std::string sourcePath(const char* stem) {
    return std::string(ORBIS_SOURCE_DIR) + "/Resources/levels/" + stem + ".levels";
}

// The columns stay texts here, so that a test can compare exactly what is stored before anything
// parses it.
struct Row {
    int key = 0;
    std::vector<std::string> texts;  // the eleven level columns as stored
};

// Runs a query on a database opened read-only; every row as its column texts.
std::vector<Row> query(const std::string& path, const std::string& sql, std::vector<std::string>* names = nullptr) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    // Opened read-only and without the create flag, so a missing database is an error and not a
    // new empty file.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is read before the close. SQLite hands out
        // a handle even when opening fails, and that one has to be closed too. The caller gets no
        // rows, on top of the recorded failure.
        ADD_FAILURE() << path << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        // A failed prepare leaves the statement null, so there is only the connection to close.
        sqlite3_close(db);
        return rows;
    }
    // The names come from the prepared statement and not from a row, so they are filled in for an
    // empty table as well. The key's column is among them, at index 0.
    if (names != nullptr) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            names->push_back(sqlite3_column_name(statement, i));
        }
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Row row;
        // The first column is taken as the key and the rest as level columns, so a query has to
        // select mapID first, as SELECT * does with this table.
        row.key = sqlite3_column_int(statement, 0);
        for (int i = 1; i < sqlite3_column_count(statement); ++i) {
            // A NULL column comes back as a null pointer, from which no string may be built; it is
            // stored as an empty text. The text is copied because SQLite's pointer lasts only
            // until the next step.
            const unsigned char* text = sqlite3_column_text(statement, i);
            row.texts.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(row);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

std::vector<LevelRecord> sourceLevels(const char* stem) {
    leveldb::LevelTextParser parser;
    // A parse error fails the running test with the first message, but the levels read are still
    // returned and the test goes on.
    EXPECT_TRUE(parser.parseFile(sourcePath(stem))) << (parser.errors().empty() ? "" : parser.errors().front());
    return parser.levels();
}

// Turns the stored texts into lists of numbers. Text i belongs to column i, as query has already
// split off the key. A row with too few texts leaves the remaining columns as a new record has
// them, and a text that does not parse is reported with its level and column.
LevelRecord recordOf(const Row& row) {
    LevelRecord record;
    record.key = row.key;
    for (int i = 0; i < LevelColumns::Count && i < static_cast<int>(row.texts.size()); ++i) {
        std::string error;
        EXPECT_TRUE(LevelColumns::parseList(row.texts[static_cast<size_t>(i)], &record.column(i), &error))
            << "level " << row.key << " " << LevelColumns::name(i) << ": " << error;
    }
    return record;
}

std::vector<LevelRecord> databaseLevels(const char* stem) {
    std::vector<LevelRecord> levels;
    // The order by key is relied on: other tests take the level with key n from index n - 1.
    for (const Row& row : query(databasePath(stem), "SELECT * FROM mapData ORDER BY mapID")) {
        levels.push_back(recordOf(row));
    }
    return levels;
}

TEST(LevelDatabase, TableHasTheKeyAndTheElevenColumnsInOrder) {
    for (const Database& db : kDatabases) {
        SCOPED_TRACE(db.stem);
        std::vector<std::string> names;
        // Only the names are wanted, so the rows are dropped.
        query(databasePath(db.stem), "SELECT * FROM mapData LIMIT 1", &names);
        // Compared as a list, so a swapped pair fails as well as a missing name; recordOf finds
        // the columns by position alone.
        const std::vector<std::string> expected = {"mapID",   "description", "goal",  "dropRule", "keepGoal", "Rate",
                                                   "stealth", "sTarget",     "sDrop", "map",      "data",     "dir"};
        EXPECT_EQ(names, expected);
    }
}

// Compares the stored text with the one the parsed source writes for the same column, so a
// difference in form alone, such as a space after a comma, fails too.
TEST(LevelDatabase, HoldsEveryLevelOfItsTextWithTheSameColumns) {
    for (const Database& db : kDatabases) {
        SCOPED_TRACE(db.stem);
        const std::vector<LevelRecord> source = sourceLevels(db.stem);
        const std::vector<Row> rows = query(databasePath(db.stem), "SELECT * FROM mapData ORDER BY mapID");
        // Points into `source`, which must stay unchanged while the map is in use. A key that the
        // text gives twice counts once, with the later level.
        std::map<int, const LevelRecord*> byKey;
        for (const LevelRecord& level : source) {
            byKey[level.key] = &level;
        }
        // Without this a database with no rows would skip the loop below.
        ASSERT_FALSE(rows.empty());
        // The loop below finds rows without a level; this finds levels without a row. With levels
        // 1, 2, 3 and rows 1, 2 each row is found, but 2 is not 3.
        EXPECT_EQ(rows.size(), byKey.size());
        for (const Row& row : rows) {
            const auto found = byKey.find(row.key);
            // Stops the test here, since the lookup's result is dereferenced below.
            ASSERT_NE(found, byKey.end()) << "row " << row.key << " has no level in the text";
            ASSERT_EQ(row.texts.size(), static_cast<size_t>(LevelColumns::Count));
            for (int i = 0; i < LevelColumns::Count; ++i) {
                EXPECT_EQ(row.texts[static_cast<size_t>(i)], found->second->columnText(i))
                    << "level " << row.key << " " << LevelColumns::name(i);
            }
        }
    }
}

// Columns written out by hand from the text, in the order the loader reads them.
TEST(LevelDatabase, KnownColumnsReadBackByTheLoadersCondition) {
    struct Known {
        const char* stem;
        // The text after WHERE; it has to pick exactly one row.
        const char* condition;
        int column;
        size_t offset;     // first value to compare
        const char* text;  // the values from there on (a prefix of the rest)
    };
    // Offsets count numbers, not cells. Dir has three numbers for a cell and Map four, and on a
    // board nine wide cell (x, y) has the index y * 9 + x. So cell (0, 3) is index 27 and starts
    // at 81 in Dir, while cell (2, 2) is index 20 and starts at 80 in Map.
    const Known known[] = {
        {"map", "mapID = 1", LevelColumns::Description, 0, "0,7,25,1000,2000,3000"},
        {"map", "mapID = 1", LevelColumns::Dir, 0, "2,0,0,2,0,0"},
        {"map", "mapID = 16", LevelColumns::Goal, 0, "-6000"},
        {"map", "mapID = 16", LevelColumns::DropRule, 0, "7,0,1,1,2,2,3,3,4,4"},
        {"map", "mapID = 14", LevelColumns::SDrop, 0, "3,9,5,9"},
        // Level 17: cell (0, 3) = index 27 is the portal exit taking from (0, 5).
        {"map", "mapID = 17", LevelColumns::Dir, 27 * 3, "20,0,5,20,1,5"},
        // Level 3: the bottom row comes first: a hole at (0, 0), then playable cells.
        {"map", "mapID = 3", LevelColumns::Map, 0, "1,0,0,0,0,0,0,0"},
        // Level 8: cell (2, 2) = index 20 is a two-hit ground under a cover.
        {"map", "mapID = 8", LevelColumns::Map, 20 * 4, "16,0,11,0"},
        {"map_dream", "mapID = 203", LevelColumns::Goal, 0, "8,1,6"},
        {"map_dream", "mapID = 101", LevelColumns::Description, 0, "0,9,0,3000,6000,9000"},
    };
    for (const Known& k : known) {
        SCOPED_TRACE(std::string(k.stem) + " " + k.condition);
        const std::vector<Row> rows =
            query(databasePath(k.stem), std::string("SELECT * FROM mapData WHERE ") + k.condition);
        ASSERT_EQ(rows.size(), 1u);
        const std::vector<int> values = recordOf(rows[0]).column(k.column);
        // An offset past the end would make an invalid iterator range; one equal to the size is
        // allowed and leaves nothing to compare.
        ASSERT_LE(k.offset, values.size());
        const std::string rest =
            LevelColumns::join(std::vector<int>(values.begin() + static_cast<long>(k.offset), values.end()));
        // Only as much as the expected text is long gets compared. A column that ends earlier
        // gives a shorter text and fails.
        EXPECT_EQ(rest.substr(0, std::string(k.text).size()), k.text);
    }
}

TEST(LevelDatabase, EveryRowKeepsTheRules) {
    for (const Database& db : kDatabases) {
        SCOPED_TRACE(db.stem);
        for (const LevelRecord& level : databaseLevels(db.stem)) {
            const std::vector<std::string> errors = LevelRules::check(level, db.kind);
            // The message is evaluated only when the expectation fails, which is when the list has
            // a first element to read.
            EXPECT_TRUE(errors.empty()) << errors.front();
        }
    }
}

TEST(LevelDatabase, MapLevelsRunFromOneWithoutGaps) {
    const std::vector<LevelRecord> levels = databaseLevels("map");
    ASSERT_FALSE(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i) {
        // Relies on the rows being sorted by key: with keys 1, 2, 4 index 2 holds 4 where 3 is
        // expected.
        EXPECT_EQ(levels[i].key, static_cast<int>(i) + 1);
    }
}

TEST(LevelDatabase, DreamRowsForEverySceneAndLevel) {
    std::set<int> keys;
    for (const LevelRecord& level : databaseLevels("map_dream")) {
        keys.insert(level.key);
    }
    // Seven scenes of three levels need 21 keys. Rows with further keys are not rejected here.
    for (int scene = 1; scene <= 7; ++scene) {
        for (int level = 1; level <= 3; ++level) {
            char key[8];
            // The key is the scene followed by the level in two digits: scene 2, level 3 gives
            // 203.
            std::snprintf(key, sizeof key, "%d%02d", scene, level);
            EXPECT_EQ(keys.count(std::stoi(key)), 1u) << "dream key " << key;
        }
    }
}

// What the sample levels must show between them, found in the rows as stored.
std::set<std::string> featuresOf(const LevelRecord& level) {
    // A set, so a feature found in many cells of a level is noted once.
    std::set<std::string> f;
    const int side = level.side();
    f.insert("side " + std::to_string(side));
    const std::vector<int>& goal = level.column(LevelColumns::Goal);
    // A single number is a score goal, anything else is read as groups of three whose first number
    // names the goal. So "-6000" gives "negative score goal", and "8,1,6" gives "item goal" and
    // "goal 8".
    if (goal.size() == 1) {
        f.insert(goal[0] < 0 ? "negative score goal" : "score goal");
    } else {
        f.insert("item goal");
        for (size_t i = 0; i + 2 < goal.size(); i += 3) {
            f.insert("goal " + std::to_string(goal[i]));
        }
    }
    // For these columns it is enough that they hold something; the feature is called by the
    // column's own name.
    for (int column : {int(LevelColumns::DropRule), int(LevelColumns::KeepGoal), int(LevelColumns::Stealth),
                       int(LevelColumns::STarget)}) {
        if (!level.column(column).empty()) {
            f.insert(LevelColumns::name(column));
        }
    }
    const std::vector<int>& drops = level.column(LevelColumns::SDrop);
    for (size_t i = 0; i + 1 < drops.size(); i += 2) {
        // Both numbers of the pair must lie below the side. On a board of side 9 the pair 3,9 is
        // past the edge, because 9 is not below 9.
        f.insert(drops[i] < side && drops[i + 1] < side ? "sDrop on a birthplace" : "sDrop past the edge");
    }
    const std::vector<int>& map = level.column(LevelColumns::Map);
    const std::vector<int>& data = level.column(LevelColumns::Data);
    const std::vector<int>& dir = level.column(LevelColumns::Dir);
    // The cells are read without bounds checks at 4, 2 and 3 numbers each, so the columns must be
    // complete: a board of side 9 needs 324, 162 and 243 numbers.
    for (size_t i = 0; i < static_cast<size_t>(side * side); ++i) {
        f.insert("terrain " + std::to_string(map[4 * i]));
        if (map[4 * i] == 16) {
            // The second number tells the two kinds of ground apart: 0 stands for two hits,
            // anything else for one.
            f.insert(map[4 * i + 1] == 0 ? "ground two hits" : "ground one hit");
        }
        if (map[4 * i + 2] != 0) {
            f.insert("sky " + std::to_string(map[4 * i + 2]));
        }
        // Noted as a feature of its own because the ground and the cover could otherwise come from
        // different cells, or different levels, and still satisfy the list.
        if (map[4 * i] == 16 && map[4 * i + 1] == 0 && map[4 * i + 2] == 11) {
            f.insert("cell 16,0,11,0");
        }
        f.insert("piece " + std::to_string(data[2 * i]));
        const int main = dir[3 * i];
        if (main == 20 || main == 40 || main == 50 || main == 70) {
            f.insert("portal " + std::to_string(main));
            // In a portal cell the two numbers after the first name a cell, as in 20,0,5, and are
            // no directions. Without this jump a coordinate such as 3 would count as a diagonal.
            continue;
        }
        for (size_t k = 0; k < 3; ++k) {
            const int d = dir[3 * i + k];
            // A diagonal counts in each of the three places, while the main direction is the first
            // alone. A first number of 1 therefore gives both "diagonal direction" and "main
            // direction 1".
            if (d == 1 || d == 3 || d == 6 || d == 8) {
                f.insert("diagonal direction");
            }
            if (k == 0 && d != 2 && d != 0) {
                f.insert("main direction " + std::to_string(d));
            }
        }
    }
    return f;
}

TEST(LevelDatabase, SampleLevelsCoverEveryFeature) {
    std::map<std::string, std::vector<int>> where;
    for (const LevelRecord& level : databaseLevels("map")) {
        for (const std::string& feature : featuresOf(level)) {
            where[feature].push_back(level.key);
        }
    }
    // These texts must match what featuresOf builds letter for letter, since they are looked up as
    // keys.
    const char* const required[] = {"score goal",
                                    "negative score goal",
                                    "item goal",
                                    "goal 1",
                                    "goal 8",
                                    "goal 9",
                                    "goal 10",
                                    "goal 11",
                                    "goal 12",
                                    "goal 13",
                                    "goal 14",
                                    "goal 16",
                                    "goal 18",
                                    "terrain 0",
                                    "terrain 1",
                                    "terrain 2",
                                    "terrain 16",
                                    "ground one hit",
                                    "ground two hits",
                                    "sky 11",
                                    "sky 13",
                                    "cell 16,0,11,0",
                                    "piece -1",
                                    "piece 8",
                                    "piece 9",
                                    "piece 10",
                                    "piece 12",
                                    "piece 14",
                                    "piece 15",
                                    "piece 23",
                                    "piece 24",
                                    "sTarget",
                                    "sDrop past the edge",
                                    "sDrop on a birthplace",
                                    "stealth",
                                    "dropRule",
                                    "keepGoal",
                                    "diagonal direction",
                                    "main direction 4",
                                    "main direction 5",
                                    "main direction 7",
                                    "portal 20",
                                    "portal 40",
                                    "portal 50",
                                    "portal 70",
                                    "side 7",
                                    "side 9"};
    for (const char* feature : required) {
        EXPECT_EQ(where.count(feature), 1u) << "no sample level has " << feature;
    }
    // The first levels stay simple: open square boards with plain goals.
    for (int key : {1, 2}) {
        // Key n is found at index n - 1 because the rows are sorted and run from 1; at() throws if
        // there are too few levels.
        const std::set<std::string> first = featuresOf(databaseLevels("map").at(static_cast<size_t>(key - 1)));
        EXPECT_EQ(first.count("terrain 1") + first.count("piece 8") + first.count("sky 11"), 0u) << key;
    }
}

// Every boss of the boss table belongs to a level that exists.
TEST(LevelDatabase, BossLevelsExist) {
    std::ifstream in(std::string(ORBIS_SOURCE_DIR) + "/Resources/boss.txt");
    if (!in) {
        GTEST_SKIP() << "Resources/boss.txt is not there yet";
    }
    std::set<int> keys;
    for (const LevelRecord& level : databaseLevels("map")) {
        keys.insert(level.key);
    }
    std::string line;
    std::getline(in, line);  // header
    int bosses = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, levelText;
        // Only the first two fields are used. A line without both, such as a blank one, is passed
        // over and not counted.
        if (!std::getline(fields, id, ',') || !std::getline(fields, levelText, ',')) {
            continue;
        }
        int level = 0;
        // A level that is no number stops the test and shows the line, so it is never looked up as
        // 0.
        ASSERT_TRUE(LevelColumns::parseInt(levelText, &level)) << line;
        EXPECT_EQ(keys.count(level), 1u) << "boss " << id << " belongs to level " << level;
        ++bosses;
    }
    // Without this a table with nothing under its header would pass.
    EXPECT_GT(bosses, 0);
}

}  // namespace
