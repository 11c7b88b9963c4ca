/*
 * Checks how level text becomes records, and how faulty text is refused. Good files are compared
 * value by value with the flat columns they should produce. Broken files, one fault each, run
 * through a parameterised test that wants the path, the line and the reason at the start of an
 * error. The last test covers the integer list format on its own, including the limits of a 32-bit
 * int.
 */
#include "LevelTextParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using leveldb::LevelColumns;
using leveldb::LevelTextParser;

// The path goes into the parser's messages exactly as built here, which the malformed tests rely
// on when they compare prefixes.
std::string fixture(const std::string& name) { return std::string(ORBIS_TEST_FIXTURES) + "/" + name; }

// Text shows the board as it is seen, top row first, while the record counts y from the bottom.
// The 3 x 3 fixture gives its cells different values, so a flipped or swapped row shows up in the
// joined column text.
TEST(LevelTextParser, GridRowsTopFirstBecomeCellsBottomRowFirst) {
    LevelTextParser parser;
    ASSERT_TRUE(parser.parseFile(fixture("order.levels"))) << parser.errors().front();
    ASSERT_EQ(parser.levels().size(), 2u);
    const leveldb::LevelRecord& level = parser.levels()[0];
    EXPECT_EQ(level.key, 1);
    EXPECT_EQ(level.line, 4);
    EXPECT_EQ(level.columnText(LevelColumns::Description), "0,3,10,100,200,300");
    EXPECT_EQ(level.columnText(LevelColumns::Goal), "100");
    // "1,0,1, 2,0,1 3,0,1": commas and blanks both separate values.
    EXPECT_EQ(level.columnText(LevelColumns::Rate), "1,0,1,2,0,1,3,0,1");
    // Bottom row (1,1 2,1 3,1) first, then y = 1 with the alias a = 6,1, then the top row.
    EXPECT_EQ(level.columnText(LevelColumns::Data), "1,1,2,1,3,1,4,0,5,0,6,1,1,0,2,0,3,0");
    // Three values per cell: the second group, 20,1,2, belongs to cell (1, 0) and makes it a
    // portal whose partner is (1, 2), given as x then y.
    EXPECT_EQ(level.columnText(LevelColumns::Dir), "2,0,0,20,1,2,2,0,0,2,1,3,2,0,0,2,1,3,2,0,0,2,0,0,2,0,0");
    // These five columns may be empty in a level that parses, unlike dir, whose absence is an
    // error in missing_column.levels.
    for (int column : {int(LevelColumns::DropRule), int(LevelColumns::KeepGoal), int(LevelColumns::Stealth),
                       int(LevelColumns::STarget), int(LevelColumns::SDrop)}) {
        EXPECT_EQ(level.columnText(column), "") << LevelColumns::name(column);
    }
}

// A 3 x 3 board has 9 cells, so one repeated cell must give 9 * 4 = 36 values in Map, 9 * 2 = 18
// in Data and 9 * 3 = 27 in Dir.
TEST(LevelTextParser, FillRepeatsOneCellOverTheBoard) {
    LevelTextParser parser;
    ASSERT_TRUE(parser.parseFile(fixture("order.levels")));
    const leveldb::LevelRecord& level = parser.levels()[1];
    EXPECT_EQ(level.key, 2);
    EXPECT_EQ(level.column(LevelColumns::Map), std::vector<int>(36, 0));
    EXPECT_EQ(level.columnText(LevelColumns::Data), "-1,0,-1,0,-1,0,-1,0,-1,0,-1,0,-1,0,-1,0,-1,0");
    EXPECT_EQ(level.column(LevelColumns::Dir).size(), 27u);
}

// One broken file, the line the parser must blame and the start of its reason. For something
// missing, such as a column or the closing "end", the expected line is 1, as there is no faulty
// line of its own to point at.
struct Malformed {
    const char* file;
    int line;
    const char* message;
};

// Adds no state of its own; it exists so that each Malformed value runs as a separate test.
class LevelTextParserMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(LevelTextParserMalformed, RefusedWithLineAndReason) {
    const Malformed& c = GetParam();
    const std::string path = fixture(std::string("malformed/") + c.file);
    LevelTextParser parser;
    EXPECT_FALSE(parser.parseFile(path));
    EXPECT_TRUE(parser.levels().empty());
    ASSERT_FALSE(parser.errors().empty());
    // Gives, for example, "<path>:3: level 1: goal: '12a' is not a 32-bit integer".
    const std::string expected = path + ":" + std::to_string(c.line) + ": " + c.message;
    bool found = false;
    for (const std::string& error : parser.errors()) {
        // Position 0 makes this a prefix match: the expected text may stop early, as "level 1:
        // description: the board side" does, but path and line must match in full.
        found = found || error.find(expected) == 0;
    }
    EXPECT_TRUE(found) << "expected " << expected << "\nfirst error: " << parser.errors().front();
}

// A new fault needs a file under malformed/ and a row here. Each row needs its own file, because
// the file name becomes the test name and gtest wants those to be unique.
INSTANTIATE_TEST_SUITE_P(
    Faults, LevelTextParserMalformed,
    ::testing::Values(Malformed{"duplicate_mapid.levels", 8, "duplicate mapID 3 (first at line 1)"},
                      Malformed{"short_row.levels", 6, "level 1: data row has 2 cells, the board is 3 x 3"},
                      Malformed{"missing_row.levels", 3, "level 1: map has 2 grid rows, the board is 3 x 3"},
                      Malformed{"non_integer.levels", 3, "level 1: goal: '12a' is not a 32-bit integer"},
                      Malformed{"out_of_range.levels", 3, "level 1: Rate: '2147483648' is not a 32-bit integer"},
                      Malformed{"empty_value.levels", 3, "level 1: goal: '' is not a 32-bit integer"},
                      Malformed{"unknown_cell.levels", 7, "level 1: map: 'q' is neither a map alias nor 4 integers"},
                      Malformed{"cell_value_count.levels", 5,
                                "level 1: dir: '2,0' is neither a dir alias nor 3 integers"},
                      Malformed{"missing_column.levels", 1, "level 1: dir is missing"},
                      Malformed{"unclosed.levels", 1, "level 1: is not closed with \"end\""},
                      Malformed{"column_twice.levels", 4, "level 1: goal is given twice"},
                      Malformed{"unknown_column.levels", 3, "level 1: 'goals' is not a column name"},
                      Malformed{"alias_value_count.levels", 1, "alias .: a map cell has 4 values, not 3"},
                      Malformed{"no_board_side.levels", 1, "level 1: description: the board side"},
                      Malformed{"outside_level.levels", 1, "'description' outside a level"}),
    [](const ::testing::TestParamInfo<Malformed>& param) {
        // gtest allows only letters, digits and underscores in a test name, so the ending is cut
        // at the first dot: short_row.levels becomes short_row.
        std::string name = param.param.file;
        return name.substr(0, name.find('.'));
    });

// An unreadable file must be refused with exactly one error, so it cannot pass for a file that
// holds no levels.
TEST(LevelTextParser, UnreadableFileIsAnError) {
    LevelTextParser parser;
    EXPECT_FALSE(parser.parseFile(fixture("no_such_file.levels")));
    ASSERT_EQ(parser.errors().size(), 1u);
    EXPECT_NE(parser.errors()[0].find("cannot be read"), std::string::npos);
}

TEST(LevelColumns, StrictIntegerLists) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<int> values;
        const char* joined;  // the canonical column text of the values
    };
    // Reading is looser than writing: "+2" and "007" are accepted, but join() writes them as 2 and
    // 7. Blanks are refused here, although the level text itself lets blanks separate values. The
    // smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    const Case cases[] = {
        {"", true, {}, ""},
        {"7", true, {7}, "7"},
        {"-1,+2,007", true, {-1, 2, 7}, "-1,2,7"},
        {"2147483647,-2147483648", true, {2147483647, -2147483647 - 1}, "2147483647,-2147483648"},
        {"1,", false, {}, ""},
        {",1", false, {}, ""},
        {"1, 2", false, {}, ""},
        {"0x10", false, {}, ""},
        {"-", false, {}, ""},
        {"-2147483649", false, {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<int> values;
        std::string error;
        EXPECT_EQ(LevelColumns::parseList(c.text, &values, &error), c.ok) << c.text;
        // After a refusal the values are left unchecked, so this test promises nothing about them;
        // it asks only for a reason.
        if (c.ok) {
            EXPECT_EQ(values, c.values) << c.text;
            EXPECT_EQ(LevelColumns::join(values), c.joined) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
