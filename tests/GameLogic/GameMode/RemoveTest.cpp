// Removals: the shapes of the specials with their delay codes and effect
// records, chains of specials and the smaller-code-replaces rule, the codes
// of colour pieces, the colour choice, goal tagging and the commit.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "RoundTestSupport.h"
#include "Vesk/Vesk_Helper.h"

namespace {

using round_support::codesOf;
using round_support::tidy;

// The kinds as the cases below show them: 1 for a row, 2 for a column, 3 for an area and 4 for
// diagonals. The member order is what the braced lists in the tables rely on.
struct Effect {
    int kind;
    int x;
    int y;
    int delay;

    bool operator==(const Effect& o) const { return kind == o.kind && x == o.x && y == o.y && delay == o.delay; }
};

// Lets the test framework print the effects of a failed comparison in readable form.
std::ostream& operator<<(std::ostream& out, const Effect& e) {
    return out << "{kind " << e.kind << " at " << e.x << "," << e.y << " delay " << e.delay << "}";
}

// Keeps the order of the board's list, so a comparison also checks in which order the effects were
// recorded.
std::vector<Effect> effectsOf(const GameModel_Chessboard& board) {
    std::vector<Effect> out;
    for (const GameModel_AniInfo& info : board.m_vAniInfos) {
        out.push_back({info.m_nKind, info.m_nX, info.m_nY, info.m_nDelay});
    }
    return out;
}

// Plain jewels without a run, so every mark comes from the shape itself.
const char* const s_plain5 =
    "1 2 3 4 5\n"
    "4 5 6 1 2\n"
    "1 2 3 4 5\n"
    "4 5 6 1 2\n"
    "1 2 3 4 5";

using Action = std::function<void(GameModel_Chessboard&)>;

// The expected codes are laid out like the board text: the last line is row 0, and a dot is a cell
// that is not being removed.
struct ShapeCase {
    const char* what;
    const char* board;
    Action act;
    const char* codes;
    std::vector<Effect> effects;
};

// Plays each case on a fresh board, then compares the codes and the effects with the table and the
// codes with the single-removal records. A failed ASSERT leaves this function, so the remaining
// cases of the table are not run.
void runShapeCases(const std::vector<ShapeCase>& cases) {
    for (const ShapeCase& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board)) << c.what;
        c.act(board);
        EXPECT_EQ(codesOf(board), tidy(c.codes)) << c.what;
        EXPECT_EQ(effectsOf(board), c.effects) << c.what;
        // Every marked cell has exactly one single-removal record with its code.
        for (int y = 0; y < board.getRows(); ++y) {
            for (int x = 0; x < board.getCols(); ++x) {
                // The status is the delay code plus one. That keeps 0 free for a cell that is not
                // being removed, while a removal at code 0 has status 1.
                const int status = board.getCellInfo(x, y)->m_item.m_nRemoveStatus;
                const int at = board.findRemoveAlone(x, y);
                if (status == 0) {
                    EXPECT_EQ(at, -1) << c.what << " at " << x << "," << y;
                    continue;
                }
                ASSERT_GE(at, 0) << c.what << " at " << x << "," << y;
                EXPECT_EQ(board.m_vRemoveAlone[static_cast<size_t>(at)].m_nDelay, status - 1) << c.what;
            }
        }
    }
}

// A line's code grows by one per cell from its start: the row from (2, 2) at 0 gives 2 1 0 1 2,
// the column at start code 1 gives 3 2 1 2 3. Holes and empty cells get no code but count as
// distance, so "1 . _ 2 3" gives 0 . . 3 4. An area of radius 1 has one code around its centre,
// such as 3 around 2. Clearing one type or the whole board uses a single code throughout and
// records no effect.
TEST(Remove, ShapesMarkTheirCellsWithDelayCodes) {
    runShapeCases({
        {"row",
         s_plain5,
         [](GameModel_Chessboard& b) { b.piece_remove_row(2, 2, 0); },
         ". . . . .\n. . . . .\n2 1 0 1 2\n. . . . .\n. . . . .",
         {{1, 2, 2, 0}}},
        {"row from the edge, holes and empty cells skipped",
         "1 . _ 2 3",
         [](GameModel_Chessboard& b) { b.piece_remove_row(0, 0, 0); },
         "0 . . 3 4",
         {{1, 0, 0, 0}}},
        {"column with a start code",
         s_plain5,
         [](GameModel_Chessboard& b) { b.piece_remove_col(2, 2, 1); },
         ". . 3 . .\n. . 2 . .\n. . 1 . .\n. . 2 . .\n. . 3 . .",
         {{2, 2, 2, 1}}},
        {"cross three wide, one high",
         s_plain5,
         [](GameModel_Chessboard& b) { b.piece_remove_cross(2, 2, 3, 1, 0); },
         ". 2 2 2 .\n. 1 1 1 .\n2 1 0 1 2\n. 1 1 1 .\n. 2 2 2 .",
         {{2, 1, 2, 0}, {2, 2, 2, 0}, {2, 3, 2, 0}, {1, 2, 2, 0}}},
        {"area of radius 1",
         s_plain5,
         [](GameModel_Chessboard& b) { b.piece_remove_oneArea(2, 2, 1, 0, 0); },
         ". . . . .\n. 1 1 1 .\n. 1 0 1 .\n. 1 1 1 .\n. . . . .",
         {{3, 2, 2, 0}}},
        {"area clamped at a corner",
         s_plain5,
         [](GameModel_Chessboard& b) { b.piece_remove_oneArea(0, 0, 1, 2, 1); },
         ". . . . .\n. . . . .\n. . . . .\n3 3 . . .\n2 3 . . .",
         {{3, 0, 0, 2}}},
        {"diagonals to the edges",
         s_plain5,
         [](GameModel_Chessboard& b) { b.piece_remove_crossX(2, 2, 0, 0); },
         "2 . . . 2\n. 1 . 1 .\n. . 0 . .\n. 1 . 1 .\n2 . . . 2",
         {{4, 2, 2, 0}}},
        {"diagonals of reach 1",
         s_plain5,
         [](GameModel_Chessboard& b) { b.piece_remove_crossX(2, 2, 1, 0); },
         ". . . . .\n. 1 . 1 .\n. . 0 . .\n. 1 . 1 .\n. . . . .",
         {{4, 2, 2, 0}}},
        {"diagonals off the centre",
         s_plain5,
         [](GameModel_Chessboard& b) { b.piece_remove_crossX(1, 3, 0, 0); },
         "1 . 1 . .\n. 0 . . .\n1 . 1 . .\n. . . 2 .\n. . . . 3",
         {{4, 1, 3, 0}}},
        {"rhombus",
         s_plain5,
         [](GameModel_Chessboard& b) { b.piece_remove_rhombus(2, 2, 1, 0); },
         "2 . 2 . 2\n. 1 1 1 .\n2 1 0 1 2\n. 1 1 1 .\n2 . 2 . 2",
         {{3, 2, 2, 0}, {4, 2, 2, 0}, {1, 2, 2, 0}, {2, 2, 2, 0}}},
        {"all of one type",
         s_plain5,
         [](GameModel_Chessboard& b) { b.piece_remove_allOfOneType(3, 3, 5); },
         "5 . . . .\n. . . 5 .\n5 . . . .\n. . . 5 .\n5 . . . .",
         {}},
        {"all of one type spares covers but not locks",
         "1 1+k 1+L 2",
         [](GameModel_Chessboard& b) { b.piece_remove_allOfOneType(0, 0, 0); },
         "0 . 0 .",
         {}},
        {"the whole board",
         "1 . 2\n_ 3 4",
         [](GameModel_Chessboard& b) { b.piece_remove_AllChess(7); },
         "7 . 7\n. 7 7",
         {}},
        {"goal pieces are never removed",
         "12 1 1",
         [](GameModel_Chessboard& b) { b.piece_remove_row(1, 0, 0); },
         ". 0 1",
         {{1, 1, 0, 0}}},
        {"a covered special only loses its cover",
         "1r+k 2 3",
         [](GameModel_Chessboard& b) { b.piece_remove_one(0, 0, 0, 0); },
         "0 . .",
         {}},
        {"a covered colour piece is removed at code 0 and clears nothing",
         "7+k 1 1",
         [](GameModel_Chessboard& b) { b.piece_remove_one(0, 0, 0, 0); },
         "0 . .",
         {}},
        {"cross clamped at a corner",
         s_plain5,
         [](GameModel_Chessboard& b) { b.piece_remove_cross(0, 0, 3, 3, 0); },
         "4 4 . . .\n3 3 . . .\n2 2 . . .\n1 1 2 3 4\n0 1 2 3 4",
         {{2, 0, 0, 0}, {2, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}}},
    });
}

// A special reached by a removal starts its own shape from the code it was reached with. The
// column from (2, 3) reaches the row remover at (2, 0) with code 3, so its row reads 5 4 3 4 5.
// The row's effect is listed before that of the column that set it off.
TEST(Remove, SpecialsChainAndTheSmallerCodeWins) {
    // The row remover stands in the last line, which is row 0, three cells below the start of the
    // column.
    const char* const column =
        "2 3 4 5 6\n"
        "3 4 5 6 1\n"
        "4 5 6 1 2\n"
        "5 6 1 2 3\n"
        "6 1 2r 3 4";
    const char* const tall = "1 2 3\n2 3c 1\n3 1 2";
    runShapeCases({
        {"a row remover hit at distance 3 fires its row from code 3",
         column,
         [](GameModel_Chessboard& b) { b.piece_remove_col(2, 3, 0); },
         ". . 1 . .\n. . 0 . .\n. . 1 . .\n. . 2 . .\n5 4 3 4 5",
         {{1, 2, 0, 3}, {2, 2, 3, 0}}},
        {"reached with 5, then 2: the special fires again at 2",
         tall,
         [](GameModel_Chessboard& b) {
             b.piece_remove_one(1, 1, 5, 0);
             // The smaller code replaces 5, and the column fires once more: its neighbours go from
             // 6 to 3. The effect list still holds one entry for the cell and kind, now with delay
             // 2.
             b.piece_remove_one(1, 1, 2, 0);
         },
         ". 3 .\n. 2 .\n. 3 .",
         {{2, 1, 1, 2}}},
        {"reached with 2, then 5: it keeps 2",
         tall,
         [](GameModel_Chessboard& b) {
             b.piece_remove_one(1, 1, 2, 0);
             // A code of 5 is not below the 2 already there, so neither the neighbours nor the
             // effect change.
             b.piece_remove_one(1, 1, 5, 0);
         },
         ". 3 .\n. 2 .\n. 3 .",
         {{2, 1, 1, 2}}},
        {"a colour piece set off at code 3 clears its colour at 3100",
         "2 4 2 4 2 4\n1 3 5 7 6 5",
         [](GameModel_Chessboard& b) {
             // Fixing the target colour keeps the random choice out of the case. The row reaches
             // the piece with code 3, and its colour is cleared with 3 * 1000 + 100 = 3100, while
             // the piece itself keeps code 3.
             b.getCellInfo(3, 0)->m_item.m_nColorTarget = 2;
             b.piece_remove_row(0, 0, 0);
         },
         "3100 . 3100 . 3100 .\n0 1 2 3 4 5",
         {{1, 0, 0, 0}}},
        {"a colour piece set off directly clears its colour at 100",
         "2 4 2 4\n1 3 7 5",
         [](GameModel_Chessboard& b) {
             b.getCellInfo(2, 0)->m_item.m_nColorTarget = 4;
             // At code 0 the same rule gives 0 * 1000 + 100 = 100. Here the colour piece's own
             // cell gets 100 as well, unlike a piece that a row reached with code 3.
             b.piece_remove_one(2, 0, 0, 0);
         },
         ". 100 . 100\n. . 100 .",
         {}},
    });
}

// Checks the list of single removals itself, with its order and sources, which the shape cases do
// not compare. Each case makes its calls one after another on the same board, so a later call
// meets the codes left by the earlier ones.
TEST(Remove, SingleRemovalRecords) {
    struct Record {
        int x;
        int y;
        int delay;
        int source;

        bool operator==(const Record& o) const {
            return x == o.x && y == o.y && delay == o.delay && source == o.source;
        }
    };
    // The returned action runs after this call has ended, so it has to hold the arguments by
    // value.
    const auto one = [](int x, int y, int delay, int source) {
        return [=](GameModel_Chessboard& b) { b.piece_remove_one(x, y, delay, source); };
    };
    const auto silent = [](int x, int y, int delay, int source) {
        return [=](GameModel_Chessboard& b) { b.piece_remove_one_silent(x, y, delay, source); };
    };
    const char* const row = "4 5 .";
    const char* const square = "1 2 3\n4 5 6\n1 2 3";
    struct Case {
        const char* what;
        const char* board;
        std::vector<Action> calls;
        std::vector<Record> records;
        const char* codes;
    };
    // When a smaller code arrives, the old record goes and a new one is put at the end: cell (1,
    // 0) moves behind (0, 0), and its source becomes 0 although the call passed 1. A silent start
    // compares nothing, so it overwrites code 2 with 7 and adds a second record for the same cell.
    // Cells off the board and holes are skipped by both kinds of call.
    const Case cases[] = {
        {"a pet skill's removal keeps its source", row, {one(1, 0, 2, 1)}, {{1, 0, 2, 1}}, ". 2 ."},
        {"an earlier code replaces the record, as the board's",
         row,
         {one(1, 0, 5, 1), one(0, 0, 3, 0), one(1, 0, 2, 1)},
         {{0, 0, 3, 0}, {1, 0, 2, 0}},
         "3 2 ."},
        {"a later code changes nothing", row, {one(1, 0, 2, 0), one(1, 0, 5, 1)}, {{1, 0, 2, 0}}, ". 2 ."},
        {"a silent start takes its code whatever the cell had",
         row,
         {one(1, 0, 2, 0), silent(1, 0, 7, 1)},
         {{1, 0, 2, 0}, {1, 0, 7, 1}},
         ". 7 ."},
        {"nothing is recorded off the board or on a hole",
         row,
         {one(3, 0, 0, 0), silent(-1, 0, 0, 0), one(2, 0, 0, 0), silent(2, 0, 0, 0)},
         {},
         ". . ."},
        {"an area passes its source on",
         row,
         {[](GameModel_Chessboard& b) { b.piece_remove_oneArea(1, 0, 1, 4, 1); }},
         {{0, 0, 5, 1}, {1, 0, 4, 1}},
         "5 4 ."},
        {"the diagonals one after another: down-left, up-left, up-right, down-right",
         square,
         {[](GameModel_Chessboard& b) { b.piece_remove_crossX(1, 1, 0, 0); }},
         {{1, 1, 0, 0}, {0, 0, 1, 0}, {0, 2, 1, 0}, {2, 2, 1, 0}, {2, 0, 1, 0}},
         "1 . 1\n. 0 .\n1 . 1"},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board)) << c.what;
        for (const Action& call : c.calls) {
            call(board);
        }
        std::vector<Record> records;
        for (const GameModel_PieceRemove_alone& r : board.m_vRemoveAlone) {
            records.push_back({r.m_nX, r.m_nY, r.m_nDelay, r.m_nSource});
        }
        EXPECT_TRUE(records == c.records) << c.what;
        EXPECT_EQ(codesOf(board), tidy(c.codes)) << c.what;
    }
}

// Codes below 100 are plain delays. A colour piece that goes off at code c clears its colour with
// c * 1000 + 100, so dividing by 1000 gives c back: 3100 gives 3. Codes can nest: 5103100 gives
// 5103, which is the 5100 of an earlier colour piece plus 3 more steps. The real delay adds the
// steps of all levels, here 5 + 3 = 8.
TEST(Remove, DelayCodesOfColourPieces) {
    struct Case {
        int code;
        bool byColour;
        int colourDelay;
        int realDelay;
    };
    const Case cases[] = {
        {0, false, 0, 0},  {7, false, 0, 7},   {99, false, 0, 99},
        {100, true, 0, 0}, {3100, true, 3, 3}, {5103100, true, 5103, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameModel_Chessboard::isRemoveByColorPiece(c.code), c.byColour) << c.code;
        EXPECT_EQ(GameModel_Chessboard::colorPieceDelay(c.code), c.colourDelay) << c.code;
        EXPECT_EQ(GameModel_Chessboard::pieceRealDelay(c.code), c.realDelay) << c.code;
    }
}

TEST(Remove, ColourPieceSetOffByANestedCodeStaysInRange) {
    // A colour piece reached at a code already nested three deep: its own
    // code would not fit an int and stops at 2000000000.
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "7 1"));
    board.getCellInfo(0, 0)->m_item.m_nColorTarget = 1;
    // The usual rule would give 5103100 * 1000 + 100 = 5103100100, while an int ends at
    // 2147483647. The limit also leaves room for the status, which is one more than the code.
    board.piece_remove_one(0, 0, 5103100, 0);
    EXPECT_EQ(board.getCellInfo(1, 0)->m_item.m_nRemoveStatus - 1, 2000000000);
}

// The first argument is the delay code for the cleared cells, the second the colour, where 0 asks
// for a random choice. The function returns the colour, and a random choice that finds one is
// remembered in m_nLastColorPieceColor so that the next choice can avoid it.
TEST(Remove, ColourChoice) {
    Vesk_Helper::rndSeed(7);
    {
        // A given colour is cleared as it is and is not a random choice.
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, "1 3 3+k 3+L 2"));
        EXPECT_EQ(board.piece_remove_rndOfOneType(100, 3), 3);
        // The covered 3 in the middle is spared, while the locked one is cleared along with the
        // plain one.
        EXPECT_EQ(codesOf(board), ". 100 . 100 .\n");
        EXPECT_EQ(board.m_nLastColorPieceColor, 0);
    }
    {
        // Two colours on the board: the random choice alternates.
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, "1 2 8 1 2"));
        int previous = 0;
        for (int i = 0; i < 24; ++i) {
            // Clears the marks of the pick before, so the codes below belong to this pick alone.
            // The remembered colour has to survive this reset, or the choice could not alternate.
            board.resetAllStepInfos();
            const int colour = board.piece_remove_rndOfOneType(100, 0);
            ASSERT_TRUE(colour == 1 || colour == 2) << colour;
            // No colour is 0, so the first pick always passes this check.
            EXPECT_NE(colour, previous) << "pick " << i;
            EXPECT_EQ(board.m_nLastColorPieceColor, colour);
            EXPECT_EQ(codesOf(board), colour == 1 ? "100 . . 100 .\n" : ". 100 . . 100\n");
            previous = colour;
        }
    }
    {
        // Only the last chosen colour is left: it is chosen again.
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, "4 8 4"));
        // Set by hand as if 4 had been picked before. Avoiding the last colour gives way when no
        // other is left, since 8 is not a jewel colour.
        board.m_nLastColorPieceColor = 4;
        EXPECT_EQ(board.piece_remove_rndOfOneType(7, 0), 4);
        EXPECT_EQ(codesOf(board), "7 . 7\n");
    }
    {
        // No colour at all: nothing is cleared.
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, "8 7 12"));
        for (int i = 0; i < 10; ++i) {
            // The returned number only has to lie between 0 and 5 here. It does not mean that
            // anything was cleared, which the codes, the records and the remembered colour
            // confirm.
            const int colour = board.piece_remove_rndOfOneType(100, 0);
            EXPECT_GE(colour, 0);
            EXPECT_LE(colour, 5);
        }
        EXPECT_EQ(codesOf(board), ". . .\n");
        EXPECT_TRUE(board.m_vRemoveAlone.empty());
        EXPECT_EQ(board.m_nLastColorPieceColor, 0) << "no colour was chosen";
    }
}

// Tagging and the commit each compare a piece with the goals, but by different rules. For the
// special in "1r" tagging matches sub-type 1, while the commit counts it for sub-type 0, so a
// tagged piece can end up uncounted. Covers and grounds are left untagged and count at the commit.
// A dream level ignores the sub-type at the commit.
TEST(Remove, GoalTaggingAndCommit) {
    struct Goal {
        int type;
        int sub;
    };
    struct Case {
        const char* what;
        const char* board;
        std::vector<Goal> goals;
        bool dream;
        // The place of the matching goal counted from 1, with 0 for no match: in the case with
        // goals 2, 1, 1 a jewel of type 1 gets 2.
        int taggedIndex;             // of cell (0, 0) after tagging
        std::vector<int> collected;  // per goal after the commit
        int committedIndex;          // of cell (0, 0) after the commit
        const char* after;
        // At most one per commit, however much was counted: two jewels, or a piece and its ground
        // for two goals, still give one post.
        size_t goalPosts;
    };
    const Case cases[] = {
        {"plain jewels, one post for the step", "1 1", {{1, 0}}, false, 1, {2}, 1, "_ _", 1},
        {"tagging compares the special itself", "1r", {{1, 1}}, false, 1, {0}, 1, "_", 0},
        {"the commit compares the special less one", "1r", {{1, 0}}, false, 0, {1}, 1, "_", 1},
        {"a cover counts and its piece stays", "1+k", {{11, 0}, {1, 0}}, false, 0, {1, 0}, 1, "1", 1},
        {"the ground under a jewel counts", "2+g", {{16, 0}}, false, 0, {1}, 1, "_", 1},
        {"a count-down goal lets the walk go on", "14+g", {{14, 0}, {16, 0}}, false, 0, {1, 1}, 2, "_", 1},
        {"a goal piece counts without a post and keeps its ground", "12+g", {{12, 0}}, false, 1, {1}, 1, "_+g", 0},
        {"the first goal that counts ends the walk", "1", {{2, 0}, {1, 0}, {1, 0}}, false, 2, {0, 1, 0}, 2, "_", 1},
        {"a dream level counts any sub-type and posts nothing", "1r", {{1, 3}}, true, 0, {1}, 1, "_", 0},
    };
    for (const Case& c : cases) {
        round_support::NotifyRecorder recorder;
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board)) << c.what;
        board.m_bDream = c.dream;
        if (std::string(c.board) == "14+g") {
            board.getCellInfo(0, 0)->m_item.m_nSpecial = 2;
        }
        for (const Goal& g : c.goals) {
            GameModel_ItemGoal goal;
            goal.m_nType = static_cast<uint8_t>(g.type);
            goal.m_nSubType = static_cast<uint8_t>(g.sub);
            // More than any case collects, so no goal is completed during the test.
            goal.m_nTarget = 5;
            board.m_goalInfo.m_vItemGoals.push_back(goal);
        }
        // Marks every cell directly instead of using a removal shape, because the shapes pass over
        // goal pieces and the "12+g" case needs one that is being removed.
        for (GameModel_ChessCell& cell : board.m_vCells) {
            cell.onRemoveDidStart(1);
        }
        // Tagging has to come before the commit, which empties cells and moves the goal index on.
        // The index is therefore read once after each of the two steps.
        board.piece_setGoalStatus_allWillRemovePiece();
        EXPECT_EQ(board.getCellInfo(0, 0)->m_item.m_nGoalIndex, c.taggedIndex) << c.what;
        board.piece_remove_allWillRemovePiece();
        std::vector<int> collected;
        for (const GameModel_ItemGoal& goal : board.m_goalInfo.m_vItemGoals) {
            collected.push_back(goal.m_nCollected);
        }
        EXPECT_EQ(collected, c.collected) << c.what;
        EXPECT_EQ(board.getCellInfo(0, 0)->m_item.m_nGoalIndex, c.committedIndex) << c.what;
        EXPECT_EQ(board_fixture::render(board), tidy(c.after)) << c.what;
        const std::vector<round_support::Posted> posts = recorder.named("notify_chessboard_goal_change");
        ASSERT_EQ(posts.size(), c.goalPosts) << c.what;
        for (const round_support::Posted& p : posts) {
            EXPECT_EQ(p.payload, "");
            EXPECT_TRUE(p.immediate);
        }
    }
}

TEST(Remove, CommitCountsACoverByItsLevel) {
    // A cover at level 2 counts for the goal of sub-type 1 (its level less
    // one), and loses one level.
    round_support::NotifyRecorder recorder;
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1+k"));
    GameModel_ChessCell* cell = board.getCellInfo(0, 0);
    cell->m_sky.m_nLevel = 2;
    cell->m_sky.m_nMax = 3;
    // The matching goal comes last, so the commit has to pass over two goals of the right type but
    // the wrong sub-type.
    for (const int sub : {0, 2, 1}) {
        GameModel_ItemGoal goal;
        goal.m_nType = SKY_COVER;
        goal.m_nSubType = static_cast<uint8_t>(sub);
        board.m_goalInfo.m_vItemGoals.push_back(goal);
    }
    cell->onRemoveDidStart(1);
    // The tagging step is left out here, so the goal index of 3, the third goal counted from 1,
    // comes from the commit alone.
    board.piece_remove_allWillRemovePiece();
    std::vector<int> collected;
    for (const GameModel_ItemGoal& goal : board.m_goalInfo.m_vItemGoals) {
        collected.push_back(goal.m_nCollected);
    }
    EXPECT_EQ(collected, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(cell->m_item.m_nGoalIndex, 3);
    // The level number rises as a cover wears down, so losing one level takes it from 2 to 3. The
    // jewel beneath keeps its type, since the removal was spent on the cover.
    EXPECT_EQ(cell->m_sky.m_nLevel, 3);
    EXPECT_EQ(cell->m_item.m_nType, 1);
    EXPECT_EQ(recorder.named("notify_chessboard_goal_change").size(), 1u);
}

}  // namespace
