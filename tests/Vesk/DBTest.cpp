/*
 * Runs the SQLite wrapper against a small table: opening, walking results, bound values, changes
 * and callbacks. The fixture writes "game_cfg/map.db" before each test, and a Connection then
 * opens it by its bare name. A query hands back a ResultSet that the caller owns, with its cursor
 * before the first row, so next() has to run before a cell can be read. Changes need a connection
 * opened with "rw"; the empty mode only reads.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Vesk/Vesk_DB.h"
#include "Vesk/Vesk_IO.h"
#include "WritableFixture.h"
#include "base/Log.h"

namespace {

namespace fs = std::filesystem;
using Vesk_DB::Connection;
using Vesk_DB::ResultSet;

class VeskDB : public WritableFixture {
protected:
    // The folder has to exist first, since sqlite3_open creates a file but no folders. The raw
    // library builds the database because the wrapper's open does not create one.
    void SetUp() override {
        WritableFixture::SetUp();
        Vesk_IO::dir_create_writeDir("game_cfg");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((writable.path() + "game_cfg/map.db").c_str(), &db), SQLITE_OK);
        // The rows carry the edge cases of the later tests: a null cell, an empty one, a number
        // with a letter behind it and a quote inside a text.
        const char* sql =
            "create table mapData (mapID integer, description text, goal text, note text);"
            "insert into mapData values (1, '1,2,', '12', 'x');"
            "insert into mapData values (2, null, '12a', '');"
            "insert into mapData values (3, 'three', '', 'O''Brien');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // A failed open is recorded but the connection is still returned, as gtest's ASSERT macros
    // work only in functions returning void.
    std::unique_ptr<Connection> openMap(const std::string& mode = "") {
        auto connection = std::make_unique<Connection>();
        EXPECT_TRUE(connection->open("map.db", mode));
        return connection;
    }
};

TEST_F(VeskDB, OpensInTheConfigurationFolderAndLogsThePath) {
    eng::LogCapture log;
    Connection connection;
    EXPECT_TRUE(connection.open("map.db", ""));
    EXPECT_TRUE(log.contains("db name:[" + writable.path() + "game_cfg/map.db]"));
}

// Neither mode creates the file; 14 is SQLite's SQLITE_CANTOPEN. A query on the connection that
// never opened returns null and logs, so callers need a null check.
TEST_F(VeskDB, AMissingDatabaseFailsAndIsNotCreated) {
    eng::LogCapture log;
    Connection connection;
    EXPECT_FALSE(connection.open("map_dream.db", ""));
    EXPECT_FALSE(connection.open("map_dream.db", "rw"));
    EXPECT_TRUE(log.contains("open db[map_dream.db] failure, code[14], msg[]"));
    EXPECT_FALSE(fs::exists(writable.path() + "game_cfg/map_dream.db"));
    EXPECT_EQ(connection.record_query("mapData", ""), nullptr);
    EXPECT_TRUE(log.contains("db not connection"));
}

// The cursor has a place before the rows and one after them, and reads at either give an empty
// text. next() returns true when it runs off the last row, not when it finds one: with one row the
// calls give false, true, then false for good.
TEST_F(VeskDB, TheCursorWalksOneRow) {
    auto connection = openMap();
    std::unique_ptr<ResultSet> rs(connection->record_query("mapData", "mapID = 1"));
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->getRows(), 1);
    EXPECT_TRUE(rs->isBegin());
    EXPECT_EQ(rs->readString(1), "");
    EXPECT_FALSE(rs->next());
    EXPECT_TRUE(rs->isFrist());
    EXPECT_TRUE(rs->isLast());
    EXPECT_EQ(rs->readString(1), "1");
    EXPECT_EQ(rs->readString(2), "1,2,");
    EXPECT_EQ(rs->readInt(3), 12);
    EXPECT_EQ(rs->readString("goal"), "12");
    // Columns count from 1, so 0 and 5 both lie outside this table of four. An unknown column name
    // also reads as empty instead of failing.
    EXPECT_EQ(rs->readString(0), "");
    EXPECT_EQ(rs->readString(5), "");
    EXPECT_EQ(rs->readString(""), "");
    EXPECT_EQ(rs->readString("nothing"), "");
    EXPECT_TRUE(rs->next());
    EXPECT_TRUE(rs->isEnd());
    EXPECT_EQ(rs->readString(1), "");
    // False now means something other than "on a row", so a loop has to stop at the first true or
    // ask isValid().
    for (int call = 3; call <= 5; ++call) {
        EXPECT_FALSE(rs->next()) << "call " << call << " of next, the row is used up";
        EXPECT_TRUE(rs->isEnd());
        EXPECT_FALSE(rs->isValid());
        EXPECT_EQ(rs->readString(1), "");
    }
}

// A cell is a number only if its whole text is one: "12a" reads as 0, not 12, and so does an empty
// cell. A reader therefore can't tell these from a stored 0.
TEST_F(VeskDB, CellsAreTextsAndNullIsEmpty) {
    auto connection = openMap();
    std::unique_ptr<ResultSet> rs(connection->record_query("mapData", ""));
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->getRows(), 3);
    struct Row {
        std::string description;
        int goal;
    } expected[] = {{"1,2,", 12}, {"", 0}, {"three", 0}};
    for (const Row& row : expected) {
        rs->next();
        EXPECT_EQ(rs->readString(2), row.description);
        EXPECT_EQ(rs->readInt(3), row.goal);
    }
    // last() and frist() land on a row, so cells can be read at once; end() and begin() go to the
    // places outside the rows.
    EXPECT_TRUE(rs->last());
    EXPECT_EQ(rs->readString("note"), "O'Brien");
    EXPECT_TRUE(rs->frist());
    EXPECT_EQ(rs->readInt("mapID"), 1);
    EXPECT_TRUE(rs->end());
    EXPECT_FALSE(rs->isValid());
    EXPECT_TRUE(rs->begin());
    EXPECT_TRUE(rs->isBegin());
}

// A statement that fails gives null, while one that matches nothing gives a set with no rows. On
// that empty set the very first next() returns true.
TEST_F(VeskDB, FailingAndEmptyQueries) {
    auto connection = openMap();
    EXPECT_EQ(connection->record_query("noTable", ""), nullptr);
    EXPECT_EQ(connection->record_query("mapData", "mapID = "), nullptr);
    std::unique_ptr<ResultSet> none(connection->record_query("mapData", "mapID = 99"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getRows(), 0);
    EXPECT_FALSE(none->isValidCol(1));
    EXPECT_TRUE(none->next());
    EXPECT_FALSE(none->next());
}

// A bound text is compared as one value, so "1 or 1=1" equals no mapID; pasted into the statement
// it would match all three rows.
TEST_F(VeskDB, BoundParametersNeverBecomeSql) {
    auto connection = openMap();
    const std::string hostile = "1 or 1=1";
    std::unique_ptr<ResultSet> rs(connection->record_query("mapData", "mapID = ?", {hostile}));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->getRows(), 0);
    std::unique_ptr<ResultSet> quoted(connection->record_query("mapData", "note = ?", {"O'Brien"}));
    ASSERT_NE(quoted, nullptr);
    EXPECT_EQ(quoted->getRows(), 1);
    // A placeholder with no value to bind fails the query instead of matching nothing.
    EXPECT_EQ(connection->record_query("mapData", "mapID = ?", std::vector<std::string>()), nullptr);

    EXPECT_TRUE(connection->record_isExist("mapData", "mapID = 2"));
    EXPECT_FALSE(connection->record_isExist("mapData", "mapID = 9"));
    // An empty condition answers false even though the table has rows.
    EXPECT_FALSE(connection->record_isExist("mapData", ""));
    EXPECT_TRUE(connection->record_isExist("mapData", "note", "O'Brien"));
    EXPECT_FALSE(connection->record_isExist("mapData", "note", "x' or '1'='1"));
}

// The refused delete returns false, and the count of three shows that no row went.
TEST_F(VeskDB, LevelDatabasesOpenReadOnly) {
    auto connection = openMap();
    EXPECT_FALSE(connection->record_delete("mapData", "mapID", "1"));
    std::unique_ptr<ResultSet> rs(connection->record_query("mapData", ""));
    EXPECT_EQ(rs->getRows(), 3);
}

TEST_F(VeskDB, UpdatesAndDeletesWithBoundValues) {
    auto connection = openMap("rw");
    {
        eng::LogCapture log;
        // Fields and values pair up by position, so two fields with one value are turned down as a
        // whole, before "goal" could change.
        EXPECT_FALSE(connection->record_update("mapData", "mapID = 1", {"goal", "note"}, {"7"}));
        EXPECT_TRUE(log.contains("field's count is not eq value's count"));
    }
    EXPECT_TRUE(connection->record_update("mapData", "mapID = 1", {"goal", "note"}, {"7", "it's; drop table mapData"}));
    std::unique_ptr<ResultSet> rs(connection->record_query("mapData", "mapID = 1"));
    rs->next();
    EXPECT_EQ(rs->readString("goal"), "7");
    EXPECT_EQ(rs->readString("note"), "it's; drop table mapData");

    // A statement the library refuses is reported, and changes nothing.
    EXPECT_FALSE(connection->record_update("mapData", "mapID = 1", {"noColumn"}, {"1"}));
    EXPECT_FALSE(connection->record_update("noTable", "", {"goal"}, {"1"}));
    auto readOnly = openMap();
    EXPECT_FALSE(readOnly->record_update("mapData", "mapID = 1", {"goal"}, {"8"}));
    // Query again, because the earlier set holds the result of its own query; this one shows that
    // the three refused updates left "goal" at 7.
    rs.reset(connection->record_query("mapData", "mapID = 1"));
    rs->next();
    EXPECT_EQ(rs->readString("goal"), "7");

    EXPECT_FALSE(connection->record_delete("mapData", ""));  // never every row by accident
    // Row 3 goes by its note and row 2 by its id, which leaves one row of three.
    EXPECT_TRUE(connection->record_delete("mapData", "note", "O'Brien"));
    EXPECT_TRUE(connection->record_delete("mapData", "mapID = 2"));
    std::unique_ptr<ResultSet> left(connection->record_query("mapData", ""));
    EXPECT_EQ(left->getRows(), 1);
}

// An engine object that takes query results through a member function.
class ResultTaker : public eng::Ref {
public:
    // next() returning false means that a row was reached, hence the id is read on that branch.
    // All values are copied out during the call and no pointer to the set is kept.
    void take(ResultSet* rs) {
        ++calls;
        rows = rs->getRows();
        firstId = rs->next() ? "" : rs->readString("mapID");
    }
    int calls = 0;
    // Starts at -1 so that a callback that never ran differs from one given an empty result.
    int rows = -1;
    std::string firstId;
};

// The callback gets the whole set in one call, not one call for each row: ids 2 and 3 arrive
// together. The return value tells whether the query worked, so a null target or callback still
// gives true.
TEST_F(VeskDB, CallbackQueryRunsOnceWithTheWholeResult) {
    auto connection = openMap();
    ResultTaker taker;
    EXPECT_TRUE(connection->record_query("mapData", "mapID > 1", &taker, VESK_DB_QUERY_SELECTOR(ResultTaker::take)));
    EXPECT_EQ(taker.calls, 1);
    EXPECT_EQ(taker.rows, 2);
    EXPECT_EQ(taker.firstId, "2");
    EXPECT_EQ(taker.getReferenceCount(), 1u);  // never retained
    // A failed query is reported and calls nothing; neither does a query
    // without a target or a callback.
    EXPECT_FALSE(connection->record_query("noTable", "", &taker, VESK_DB_QUERY_SELECTOR(ResultTaker::take)));
    EXPECT_TRUE(connection->record_query("mapData", "", nullptr, VESK_DB_QUERY_SELECTOR(ResultTaker::take)));
    EXPECT_TRUE(connection->record_query("mapData", "", &taker, nullptr));
    EXPECT_EQ(taker.calls, 1);
    Connection closed;
    EXPECT_FALSE(closed.record_query("mapData", "", &taker, VESK_DB_QUERY_SELECTOR(ResultTaker::take)));
    EXPECT_EQ(taker.calls, 1);
}

// These have the shape of sqlite3_exec callbacks, where returning 0 lets the statement go on and
// another value aborts it. The first one reads a count from the first cell: "3" sets the flag and
// "0" clears it again.
TEST_F(VeskDB, RowCallbacks) {
    bool flag = false;
    char one[] = "3";
    char zero[] = "0";
    char* values[] = {one};
    EXPECT_EQ(Vesk_DB::s_db_isExisted(&flag, 1, values, nullptr), 0);
    EXPECT_TRUE(flag);
    values[0] = zero;
    Vesk_DB::s_db_isExisted(&flag, 1, values, nullptr);
    EXPECT_FALSE(flag);

    Connection connection;
    Vesk_DB::UserQuery query(&connection, nullptr, nullptr);
    // The row callback adds to the set held by the query, so the set is put in place first.
    query.setResultSet(new ResultSet());
    char a[] = "a";
    char name[] = "col";
    // SQLite passes a NULL cell as a null pointer, which has to come out as an empty text. Both
    // columns share one name here, so the cells are read by index.
    char* cells[] = {a, nullptr};
    char* names[] = {name, name};
    EXPECT_EQ(Vesk_DB::s_db_readRecord(&query, 2, cells, names), 0);
    ResultSet* rs = query.resultSet();
    EXPECT_EQ(rs->getRows(), 1);
    rs->next();
    EXPECT_EQ(rs->readString(1), "a");
    EXPECT_EQ(rs->readString(2), "");
}

}  // namespace
