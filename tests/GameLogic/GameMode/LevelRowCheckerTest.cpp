// The rules a level row must keep for the board to hold it, as the loader
// reads the row (values cut to the bytes the parsers store) and as the level
// build tool reads it (values as written).

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_LevelRowChecker.h"
#include "LevelDbSupport.h"

namespace {

using Columns = std::vector<std::vector<int>>;
using Checker = GameModel_LevelRowChecker;

// A side x side row of random jewels falling straight down.
Columns plain(int side) {
    Columns columns;
    for (const std::string& text : level_db::plainRow("1", side).columns) {
        columns.push_back(GameModel_Chessboard::splitLevelColumn(text));
    }
    return columns;
}

Columns withDescription(Columns columns, std::vector<int> description) {
    columns[Checker::COL_DESCRIPTION] = std::move(description);
    return columns;
}

Columns withSide(int side) {
    Columns columns = plain(3);
    columns[Checker::COL_DESCRIPTION][1] = side;
    return columns;
}

// Replaces the dir entries of the cells given by index.
Columns withDir(Columns columns, std::initializer_list<std::pair<int, std::vector<int>>> cells) {
    for (const auto& cell : cells) {
        std::copy(cell.second.begin(), cell.second.end(), columns[Checker::COL_DIR].begin() + 3 * cell.first);
    }
    return columns;
}

Columns withTerrain(Columns columns, int index, int terrain) {
    columns[Checker::COL_MAP][static_cast<size_t>(4 * index)] = terrain;
    return columns;
}

Columns resized(Columns columns, int column, size_t size) {
    columns[static_cast<size_t>(column)].resize(size);
    return columns;
}

TEST(LevelRowChecker, RulesOfTheRowsTheBoardHolds) {
    Columns tenColumns = plain(5);
    tenColumns.pop_back();
    const struct {
        const char* name;
        Columns columns;
        const char* fault;  // the first fault as the loader reads the row; "" when sound
        // The first fault as the build tool reads it, when it differs.
        const char* writtenFault;
        bool cellsFit;
    } cases[] = {
        // The side: a run needs three cells in a line, and a board holds at
        // most 16 x 16 cells.
        {"plain 3 x 3", plain(3), "", nullptr, true},
        {"plain 16 x 16", plain(16), "", nullptr, true},
        {"side 2", withSide(2), "description: board side 2 is outside 3 to 16", nullptr, false},
        {"side 1", withSide(1), "description: board side 1 is outside 3 to 16", nullptr, false},
        {"side 0", withSide(0), "description: board side 0 is outside 3 to 16", nullptr, false},
        {"side 17", withSide(17), "description: board side 17 is outside 3 to 16", nullptr, false},
        {"side 999999999", withSide(999999999), "description: board side 999999999 is outside 3 to 16", nullptr, false},
        {"side INT_MIN", withSide(INT_MIN), "description: board side -2147483648 is outside 3 to 16", nullptr, false},
        // A description of fewer than six values builds a 9 x 9 board.
        {"short description is 9 x 9", withDescription(plain(9), {0, 9, 20}), "", nullptr, true},
        {"short description of another side", withDescription(plain(5), {0, 5, 20}),
         "map: has 100 values; a 9 x 9 board needs 324", nullptr, false},
        // The per-cell columns.
        {"map short", resized(plain(5), Checker::COL_MAP, 99), "map: has 99 values; a 5 x 5 board needs 100", nullptr,
         false},
        {"data long", resized(plain(5), Checker::COL_DATA, 51), "data: has 51 values; a 5 x 5 board needs 50", nullptr,
         false},
        {"dir short", resized(plain(5), Checker::COL_DIR, 72), "dir: has 72 values; a 5 x 5 board needs 75", nullptr,
         false},
        {"ten columns", tenColumns, "the row has 10 level columns, not 11", nullptr, false},
        // Portal partners.
        {"portal off the board", withDir(plain(5), {{6, {50, 5, 1}}}),
         "dir: (1, 1) portal partner (5, 1) lies outside the board", nullptr, true},
        {"portal to itself", withDir(plain(5), {{6, {20, 1, 1}}}),
         "dir: (1, 1) portal partner (1, 1) must be another cell, not a hole", nullptr, true},
        {"portal to a hole", withTerrain(withDir(plain(5), {{6, {20, 3, 3}}}), 18, 1),
         "dir: (1, 1) portal partner (3, 3) must be another cell, not a hole", nullptr, true},
        {"portal to a birthplace", withTerrain(withDir(plain(5), {{6, {20, 3, 3}}}), 18, 2), "", nullptr, true},
        {"portal in a hole, off the board", withTerrain(withDir(plain(5), {{6, {70, 9, 9}}}), 6, 1),
         "dir: (1, 1) portal partner (9, 9) lies outside the board", nullptr, true},
        // The parsers keep the low byte: 257 is stored as 1, on the board, but
        // the build tool must not lean on that.
        {"portal partner past a byte", withDir(plain(5), {{6, {50, 257, 2}}}), "",
         "dir: (1, 1) portal partner (257, 2) lies outside the board", true},
        // Main directions.
        {"two cells feeding each other", withDir(plain(5), {{0, {2, 0, 0}}, {5, {7, 0, 0}}}),
         "dir: main directions loop through (0, 0): the drop would never end", nullptr, true},
        {"unknown code feeds from itself", withDir(plain(5), {{12, {9, 0, 0}}}),
         "dir: main directions loop through (2, 2): the drop would never end", nullptr, true},
        {"circle through portals", withDir(plain(5), {{0, {20, 4, 4}}, {24, {40, 0, 0}}}),
         "dir: main directions loop through (0, 0): the drop would never end", nullptr, true},
        {"circle broken by a hole", withTerrain(withDir(plain(5), {{0, {2, 0, 0}}, {5, {7, 0, 0}}}), 5, 1), "", nullptr,
         true},
        {"cells without a source", withDir(plain(5), {{0, {0, 0, 0}}, {7, {0, 5, 5}}}), "", nullptr, true},
    };
    for (const auto& c : cases) {
        for (const Checker::Reading reading : {Checker::Reading::AsStored, Checker::Reading::AsWritten}) {
            const bool written = reading == Checker::Reading::AsWritten;
            SCOPED_TRACE(std::string(c.name) + (written ? ", as written" : ", as stored"));
            const std::string expected = written && c.writtenFault != nullptr ? c.writtenFault : c.fault;
            const Checker checker(c.columns, reading);
            EXPECT_EQ(checker.isSound(), expected.empty());
            EXPECT_EQ(checker.faults().empty() ? std::string() : checker.faults().front().text(), expected);
            EXPECT_EQ(checker.cellsFit(), c.cellsFit);
        }
    }
}

TEST(LevelRowChecker, ReportsEveryFaultOfTheCells) {
    // Each per-cell column that does not fit, and each bad portal; the cells
    // are not walked while a portal is refused.
    const Checker lengths(resized(resized(plain(4), Checker::COL_MAP, 3), Checker::COL_DIR, 0),
                          Checker::Reading::AsStored);
    ASSERT_EQ(lengths.faults().size(), 2u);
    EXPECT_EQ(lengths.faults()[0].column, Checker::COL_MAP);
    EXPECT_EQ(lengths.faults()[1].text(), "dir: has 0 values; a 4 x 4 board needs 48");

    const Checker portals(withDir(plain(4), {{0, {20, 0, 0}}, {1, {40, 0, 4}}, {2, {2, 0, 0}}, {6, {7, 0, 0}}}),
                          Checker::Reading::AsWritten);
    ASSERT_EQ(portals.faults().size(), 2u);
    EXPECT_EQ(portals.faults()[0].text(), "dir: (0, 0) portal partner (0, 0) must be another cell, not a hole");
    EXPECT_EQ(portals.faults()[1].text(), "dir: (1, 0) portal partner (0, 4) lies outside the board");
    EXPECT_EQ(portals.side(), 4);
}

}  // namespace
