/*
 * Damages one sound level in many small ways and checks what LevelRules::check says about it.
 * baseLevel() parses the fixture, an Edit changes a copy of the record, and the check must then
 * return a message holding the expected words. A second table holds edits that must pass without
 * errors, so a rule that grows too strict fails here as well. Edits work on raw column values, so
 * both tables depend on the exact contents of base.levels: moving a cell or changing a count there
 * can change which rule a case hits.
 */
#include "LevelRules.h"
#include "LevelTextParser.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using leveldb::LevelColumns;
using leveldb::LevelRecord;
using leveldb::LevelRules;

using Edit = std::function<void(LevelRecord&)>;

// The 7 x 7 level of fixtures/base.levels: sound, with exits, an entry, a hidden target,
// a portal, a birthplace, grounds, a cover, a lock and two blocks.
LevelRecord baseLevel() {
    // Parses the file on each call, so a test that needs many variants calls this once and copies
    // the record.
    leveldb::LevelTextParser parser;
    const bool parsed = parser.parseFile(std::string(ORBIS_TEST_FIXTURES) + "/base.levels");
    // A non-fatal check, because gtest's ASSERT macros need a function that returns void. The test
    // goes on after a failure here, with the empty record returned below.
    EXPECT_TRUE(parsed) << (parser.errors().empty() ? "" : parser.errors().front());
    return parsed ? parser.levels().at(0) : LevelRecord();
}

// Replaces a whole column, whatever its length, so it can also give too few values or none. The
// lambda holds its own copy of the values, because it runs long after the caller's braced list is
// gone.
Edit column(int index, std::vector<int> values) {
    return [index, values](LevelRecord& level) { level.column(index) = values; };
}

// Overwrites one cell in a column that stores its cells row by row from y = 0. For Map, with 4
// values per cell, cell (1, 3) of the 7 x 7 board starts at (1 + 3 * 7) * 4 = 88 and fills entries
// 88 to 91. The list must hold at least as many values as the column has per cell: 2 for Data, 3
// for Dir, 4 for Map.
Edit cell(int index, int x, int y, std::vector<int> values) {
    return [index, x, y, values](LevelRecord& level) {
        // Side and cell width are looked up when the edit runs, so inside both() an earlier edit
        // of the description would move the target.
        const size_t per = static_cast<size_t>(LevelColumns::valuesPerCell(index));
        const size_t at = static_cast<size_t>(x + y * level.side()) * per;
        for (size_t k = 0; k < per; ++k) {
            level.column(index)[at + k] = values[k];
        }
    };
}

// Runs first before second, so the second wins where both touch the same values. Calls nest for
// longer chains: both(both(a, b), both(c, d)) applies a, b, c, d in that order.
Edit both(Edit first, Edit second) {
    return [first, second](LevelRecord& level) {
        first(level);
        second(level);
    };
}

// One way to break the level, with the words the check must answer with. The kind matters because
// the same record can be sound for one kind and not for the other: 0 moves is refused for a map
// but required for a dream level.
struct RuleCase {
    const char* name;
    Edit edit;
    const char* message;  // expected inside one of the messages
    LevelRules::Kind kind;
};

constexpr LevelRules::Kind kMap = LevelRules::Kind::Map;
constexpr LevelRules::Kind kDream = LevelRules::Kind::Dream;

// Column indexes as column() and cell() take them. Data, Dir and Map are per-cell columns. Several
// others are lists of fixed groups: 2 values for Rule, 3 for Rate, 5 for Hidden. Goal has two
// forms: a single value is a score goal, and groups of 3 are item goals made of type, sub-type and
// count.
const int D = LevelColumns::Description, Goal = LevelColumns::Goal, Rule = LevelColumns::DropRule,
          Keep = LevelColumns::KeepGoal, Rate = LevelColumns::Rate, Hidden = LevelColumns::Stealth,
          Exit = LevelColumns::STarget, Entry = LevelColumns::SDrop, Map = LevelColumns::Map, Data = LevelColumns::Data,
          Dir = LevelColumns::Dir;

// The premise of the table below: if the untouched level already had errors, a case could pass on
// a message its edit did not cause. errors.front() is safe to write here because gtest evaluates
// the streamed text only when the check fails, that is, when the list is not empty.
TEST(LevelRules, BaseLevelIsSound) {
    const std::vector<std::string> errors = LevelRules::check(baseLevel(), kMap);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A case passes when at least one message holds its text. Further messages are allowed, since one
// edit may break several rules at once.
TEST(LevelRules, EachBrokenRuleIsReported) {
    const auto keyEdit = [](int key) { return [key](LevelRecord& level) { level.key = key; }; };
    // Leaves (0, 0) as the one random cell, which is why the expected message speaks of 1 random
    // cell. The loop starts at 2 because entries 0 and 1 belong to (0, 0), and steps by 2 to look
    // at the piece type alone.
    const auto oneRandomCell = [](LevelRecord& level) {
        std::vector<int>& data = level.column(Data);
        for (size_t i = 2; i < data.size(); i += 2) {  // every cell but (0, 0)
            if (data[i] == -1) {
                // Types run through 1 to 4 by cell number: cell 9 gets 1 + 9 % 4 = 2 and cell 16,
                // one row up, gets 1. Neighbours differ by 1 or 7 in cell number, neither a
                // multiple of 4, so two filled cells next to each other never get the same type.
                data[i] = 1 + static_cast<int>(i / 2) % 4;
            }
        }
    };
    // Makes a column one value too short: Map goes from 7 * 7 * 4 = 196 values to 195, which
    // leaves its last cell incomplete.
    const auto dropLast = [](int index) { return [index](LevelRecord& l) { l.column(index).pop_back(); }; };

    // Many rows sit just past a limit. The target {18, 6, 3, 2, 2} starts at x = 6 and is 2 wide,
    // so it would need x = 7 on a board that ends at 6. The target {18, 1, 3, 2, 2} covers (1, 3)
    // to (2, 4), so a second one at (2, 4) overlaps it. The goal {12, 0, 4} asks for 4 where the
    // level holds 3. The case without goal pieces needs four edits together, because the piece,
    // the kept count, the entry and the goal are tied to one another by other rules.
    const std::vector<RuleCase> cases = {
        {"map key 0", keyEdit(0), "mapID must be a level number from 1 to 65535", kMap},
        {"dream key without a level", keyEdit(300), "mapID must be a dream key", kDream},
        {"dream row with moves", keyEdit(203), "a dream level gives 0 moves", kDream},
        {"dream row with a score goal", both(keyEdit(203), column(Goal, {3000})), "a dream level needs item goals",
         kDream},
        {"dream row with a negative score goal", both(keyEdit(203), column(Goal, {-4500})),
         "a dream level needs item goals", kDream},
        {"five description values", column(D, {0, 7, 20, 1000, 2000}), "needs 6 values", kMap},
        // The board's own rules (their cases are the board model's) reach the tool's report.
        {"side 2", column(D, {0, 2, 20, 1000, 2000, 3000}), "description: board side 2 is outside 3 to 16", kMap},
        {"no moves", column(D, {0, 7, 0, 1000, 2000, 3000}), "moves must be 1 to 65535", kMap},
        {"stars out of order", column(D, {0, 7, 20, 1000, 3000, 2000}), "star scores must rise", kMap},
        {"full bar overflow", column(D, {0, 7, 20, 2, 3, INT_MAX}), "full-bar score", kMap},
        // ...and the tool reads no cell of a column that does not fit.
        {"map one value short", dropLast(Map), "map: has 195 values; a 7 x 7 board needs 196", kMap},
        {"unknown terrain", cell(Map, 0, 0, {5, 0, 0, 0}), "(0, 0) terrain 5 is not", kMap},
        {"ground count 2", cell(Map, 1, 3, {16, 2, 0, 0}), "(1, 3) ground count must be", kMap},
        {"count without ground", cell(Map, 0, 0, {0, 1, 0, 0}), "(0, 0) ground count must be", kMap},
        {"cover 12", cell(Map, 0, 0, {0, 0, 12, 0}), "(0, 0) cover must be 0, 11 or 13", kMap},
        {"cover never locked", cell(Map, 2, 1, {0, 0, 11, 1}), "(2, 1) cover must be", kMap},
        {"cover on a hole", cell(Map, 4, 2, {1, 0, 11, 0}), "(4, 2) a hole or birthplace has no cover", kMap},
        {"piece in a hole", cell(Data, 4, 2, {1, 0}), "(4, 2) a hole or birthplace holds no piece", kMap},
        {"piece type 11", cell(Data, 0, 0, {11, 0}), "(0, 0) piece 11,0 does not exist", kMap},
        {"jewel special 5", cell(Data, 0, 0, {1, 5}), "piece 1,5 does not exist", kMap},
        {"count-down at 0", cell(Data, 0, 0, {14, 0}), "piece 14,0 does not exist", kMap},
        {"direction digit 9", cell(Dir, 0, 0, {9, 0, 0}), "(0, 0) directions must be digits", kMap},
        {"two portals, one partner", cell(Dir, 5, 1, {20, 4, 4}),
         "(5, 1) portal partner (4, 4) already belongs to another portal", kMap},
        {"portal in a hole", cell(Dir, 4, 2, {20, 0, 0}), "(4, 2) a hole or birthplace cannot be a portal", kMap},
        {"no main direction", cell(Dir, 0, 0, {0, 0, 0}), "(0, 0) has no main direction", kMap},
        {"cell under a hole", cell(Dir, 4, 1, {2, 0, 0}), "(4, 1) is fed by no chain of cells from a source", kMap},
        {"no rates", column(Rate, {}), "Rate: is empty", kMap},
        {"two colours", column(Rate, {1, 0, 10, 2, 0, 10}), "at least three jewel colours", kMap},
        {"weight 300", column(Rate, {1, 0, 300, 2, 0, 10, 3, 0, 10}), "weight of 1 to 255", kMap},
        {"rate triple cut", column(Rate, {1, 0, 10, 2, 0}), "Rate: has 5 values, not whole groups of 3", kMap},
        {"one random cell", oneRandomCell, "entries cannot fill 1 random cells", kMap},
        {"hidden type 17", column(Hidden, {17, 1, 3, 2, 2}), "target at (1, 3) must be of type 18", kMap},
        {"hidden off the board", column(Hidden, {18, 6, 3, 2, 2}), "must be a rectangle inside the board", kMap},
        {"hidden without ground", column(Hidden, {18, 1, 2, 2, 2}), "covers (1, 2), which has no ground", kMap},
        {"hidden overlap", column(Hidden, {18, 1, 3, 2, 2, 18, 2, 4, 1, 1}), "overlaps another target at (2, 4)", kMap},
        {"hidden group cut", column(Hidden, {18, 1, 3, 2}), "stealth: has 4 values, not whole groups of 5", kMap},
        {"exit off the board", column(Exit, {2, 0, 3, 0, 7, 0}), "exit (7, 0) must be a playable cell", kMap},
        {"exit in a hole", column(Exit, {2, 0, 3, 0, 4, 2}), "exit (4, 2) must be a playable cell", kMap},
        {"exit twice", column(Exit, {2, 0, 2, 0, 3, 0}), "exit (2, 0) is given twice", kMap},
        {"no exit for goal pieces", column(Exit, {}), "they could never leave", kMap},
        {"exits without goal pieces",
         both(both(cell(Data, 3, 6, {-1, 0}), column(Keep, {})), both(column(Entry, {}), column(Goal, {18, 0, 1}))),
         "exit cells without any type-12 piece", kMap},
        {"entry two steps out", column(Entry, {3, 8}), "entry (3, 8) must lie on the board or one step past", kMap},
        {"entry left of the board", column(Entry, {-1, 3}), "entry (-1, 3) must lie on the board", kMap},
        {"entry on a playable cell", column(Entry, {3, 3}), "entry (3, 3) on the board must be a birthplace", kMap},
        {"entry feeding nothing", column(Entry, {7, 7}), "entry (7, 7) feeds no cell", kMap},
        {"kept pieces without entries", column(Entry, {}), "give both or neither", kMap},
        {"kept count 0", column(Keep, {12, 0, 0}), "count of 1 to 255", kMap},
        {"forced empty piece", column(Rule, {0, 0}), "pair 0,0 is no piece that can be dealt", kMap},
        {"forced cover", column(Rule, {11, 0}), "pair 11,0 is no piece that can be dealt", kMap},
        {"forced pair cut", column(Rule, {7}), "dropRule: has 1 values, not whole groups of 2", kMap},
        {"no goal", column(Goal, {}), "goal: is empty", kMap},
        {"score goal 0", column(Goal, {0}), "a score goal must be a score other than 0", kMap},
        {"score goal without absolute value", column(Goal, {INT_MIN}), "a score goal must be", kMap},
        {"goal count 0", column(Goal, {18, 0, 0, 12, 0, 2}), "item goal 18,0,0 needs a goal type that exists", kMap},
        {"goal type 19", column(Goal, {19, 0, 1}), "item goal 19,0,1 needs a goal type", kMap},
        {"block goal sub-type 0", column(Goal, {8, 0, 2}), "item goal 8,0,2: no removed piece", kMap},
        {"goal twice", column(Goal, {18, 0, 1, 18, 0, 1}), "repeats an earlier goal", kMap},
        {"more goal pieces than exits", column(Goal, {18, 0, 1, 12, 0, 4}),
         "item goal 12,0,4 asks for more than the level holds (3)", kMap},
        {"hidden goal not first", column(Goal, {12, 0, 2, 18, 0, 1}),
         "hidden targets count only for the first item goal", kMap},
        {"more ground hits than grounds", column(Goal, {16, 0, 5}), "asks for more than the level holds (4)", kMap},
        {"absent block type", column(Goal, {10, 2, 1}), "asks for more than the level holds (0)", kMap},
        {"goal raised at round end", column(Goal, {8, 1, 1}), "item goal 8,1,1 is raised to the 2", kMap},
        {"jewel goal after a growing goal", column(Goal, {18, 0, 1, 3, 0, 20}),
         "item goal 3,0,20 follows a goal that grows", kMap},
        {"goal triple cut", column(Goal, {18, 0, 1, 12}), "goal: has 4 values, not whole groups of 3", kMap},
    };
    // Parsed once; each case edits its own copy, so no damage carries over to the next row.
    const LevelRecord base = baseLevel();
    for (const RuleCase& c : cases) {
        // Adds the case name to any failure below, since all rows share the same assertion lines.
        SCOPED_TRACE(c.name);
        LevelRecord level = base;
        c.edit(level);
        const std::vector<std::string> errors = LevelRules::check(level, c.kind);
        bool found = false;
        for (const std::string& error : errors) {
            // Looks at position 0 only, so each message must begin with the level's key. The key
            // is read after the edit: the row with keyEdit(300) expects "level 300: ".
            EXPECT_EQ(error.rfind("level " + std::to_string(level.key) + ": ", 0), 0u) << error;
            // Keeps a match found earlier, while the loop goes on to check the prefix of the
            // remaining messages.
            found = found || error.find(c.message) != std::string::npos;
        }
        // Prints just the first message as a hint, although the search covered them all.
        EXPECT_TRUE(found) << "expected: " << c.message
                           << "\ngot: " << (errors.empty() ? std::string("no error") : errors.front());
    }
}

// The other side of several limits from the table above. A ground goal of 4 passes where 5 was
// refused, and (4, 1) with directions 2, 1, 3 is fed where 2, 0, 0 left it without a source.
TEST(LevelRules, SoundVariantsPass) {
    // Both changes are needed: a dream level must have a dream key and must give 0 moves. The
    // goals stay as in the base level, which are item goals as a dream level needs.
    const auto dreamRow = [](LevelRecord& level) {
        level.key = 203;
        level.column(D)[2] = 0;
    };
    const std::vector<std::pair<const char*, Edit>> cases = {
        {"negative score goal", column(Goal, {-4000})},
        {"jewel goal the rates keep supplying", column(Goal, {1, 0, 300, 12, 0, 2})},
        {"entry at a birthplace", column(Entry, {0, 6})},
        {"ground goal of every hit", column(Goal, {16, 0, 4})},
        {"diagonal feeder under the holes", cell(Dir, 4, 1, {2, 1, 3})},
        {"dream row", dreamRow},
    };
    const LevelRecord base = baseLevel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        LevelRecord level = base;
        c.second(level);
        // dreamRow is the one edit in this table that changes the key, so key 203 picks the dream
        // rules and the rest are judged as maps.
        const std::vector<std::string> errors = LevelRules::check(level, level.key == 203 ? kDream : kMap);
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

}  // namespace
