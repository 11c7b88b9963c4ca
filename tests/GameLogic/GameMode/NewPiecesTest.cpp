// New pieces: forced drops, the keep-goal rule at sweetie drop cells, the
// weighted rates and their fallback.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "support/TestSupport.h"

namespace {

// These tests check what kind of piece enters when the board refills. The input is a drop record
// in m_vDropInfos plus three byte tables on the board: forced pairs, keep-goal triples and
// weighted rates. piece_builder reads one record by its index and appends the chosen piece to
// m_vNewItems, where most tests read it back with back(). Two tests run a whole drop through
// piece_autoDrop instead, then call piece_autoDrop_refresh before they compare the rendered grid.
// Picks depend on the shared Vesk_Helper generator, so the fixture seeds it before each test.
class NewPiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        Vesk_Helper::rndSeed(3);
        m_board.m_goalInfo.m_nTargetScore = 100000;  // not won
        // Rates come in triples of type, special kind and weight. With this single entry a piece
        // taken from the rates is a plain colour 1, so anything else in a result came from another
        // rule.
        m_board.m_vDropRates = {1, 0, 10};
    }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    // A new-piece record entering at (x, y), as the drop computation leaves it.
    int addNewPieceRecord(int x, int y) {
        GameModel_ChessItemDropInfo drop;
        drop.m_nOrder = 1;
        drop.m_nFromX = static_cast<int8_t>(x);
        drop.m_nFromY = static_cast<int8_t>(y);
        m_board.m_vDropInfos.push_back(drop);
        // piece_builder takes this index, so it must be read after the push.
        return static_cast<int>(m_board.m_vDropInfos.size()) - 1;
    }

    GameModel_Chessboard m_board;
};

TEST_F(NewPiecesTest, ForcedDropsEnterFirstAndAreUsedUp) {
    // Three new pieces enter the column; the rates give colour 1.
    struct Case {
        const char* what;
        // Read as pairs of type and special kind, used up in the order the pieces are dealt.
        std::vector<uint8_t> rules;
        const char* after;  // the first piece dealt goes furthest down
        int logLines;
    };
    // In the first case 8 is dealt first and lands at the bottom, 3 with special kind 1 shows as
    // "3r" above it, and the rates fill the top with 1. In the second, the placeholder pair still
    // takes up its turn: the bottom piece comes from the rates and the 2 lands in the middle.
    const Case cases[] = {
        {"two forced pieces, then the rates", {8, 0, 3, 1}, "1\n3r\n8\n", 0},
        {"a forced placeholder is left to the rates", {255, 0, 2, 0}, "1\n2\n1\n", 0},
        {"a lone byte is no pair and is dropped", {8}, "1\n1\n1\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(board_fixture::load(m_board, "_\n_\n_\n"));
        m_board.m_vDropRules = c.rules;
        // The capture has to exist before the drop, because the line about the lone byte is logged
        // while the pieces are dealt.
        eng::LogCapture log;
        ASSERT_TRUE(m_board.piece_autoDrop());
        ASSERT_EQ(m_board.m_vNewItems.size(), 3u);
        for (const GameModel_ChessCell_Item& item : m_board.m_vNewItems) {
            EXPECT_EQ(item.m_nCount, 1);
            EXPECT_EQ(item.m_nGoalIndex, 0);
            EXPECT_EQ(item.m_nRemoveStatus, 0);
            EXPECT_EQ(item.m_nMaxHits, 0);
        }
        // Nothing may carry over to the next drop, neither the placeholder pair nor the odd byte.
        EXPECT_TRUE(m_board.m_vDropRules.empty());
        EXPECT_EQ(log.lineCount(), c.logLines) << log.text();
        m_board.piece_autoDrop_refresh();
        EXPECT_EQ(board_fixture::render(m_board), c.after);
    }
}

TEST_F(NewPiecesTest, KeepGoalPiecesEnterOnlyAtSweetieCellsUntilEnoughAreOnTheBoard) {
    struct Case {
        const char* what;
        const char* grid;
        // Triples of type, special kind and the number to keep on the board. Pieces already in
        // m_vNewItems count along with those in the grid: one of each makes two, so a triple
        // wanting two lets no more in.
        std::vector<uint8_t> keepGoals;
        // The goal lacks 5 - 4 = 1 piece. That caps the triple below its own count of 3: with none
        // about, a 12 enters, but with one already built the rates take over.
        bool itemGoal;  // an item goal (12, 0), target 5, 4 collected
        bool won;
        std::vector<std::pair<int, int>> built;  // pieces this drop already built
        int fromX;
        int typeWanted;
        int specialWanted;
    };
    // The sweetie drop cell is (1, 2), above the top row of the 3 x 2 board.
    const Case cases[] = {
        {"one of two on the board, at the sweetie cell", "12 1 2\n3 4 5\n", {12, 0, 2}, false, false, {}, 1, 12, 0},
        {"one of two on the board, elsewhere", "12 1 2\n3 4 5\n", {12, 0, 2}, false, false, {}, 0, 1, 0},
        {"two on the board", "12 1 2\n3 12 5\n", {12, 0, 2}, false, false, {}, 1, 1, 0},
        {"one on the board and one built", "12 1 2\n3 4 5\n", {12, 0, 2}, false, false, {{12, 0}}, 1, 1, 0},
        {"the item goal still wants one", "6 1 2\n3 4 5\n", {12, 0, 3}, true, false, {}, 1, 12, 0},
        {"the item goal wants no more", "6 1 2\n3 4 5\n", {12, 0, 3}, true, false, {{12, 0}}, 1, 1, 0},
        {"the level is won", "6 1 2\n3 4 5\n", {12, 0, 3}, false, true, {}, 1, 1, 0},
        {"the special kind counts too", "3 1 2\n3 4 5\n", {3, 2, 1}, false, false, {}, 1, 3, 2},
        {"the first triple that wants a piece ends the search",
         "12 1 2\n3 4 5\n",
         {12, 0, 1, 6, 0, 1, 2, 0, 9},
         false,
         false,
         {},
         1,
         6,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh board per case keeps item goals and built pieces from adding up across cases.
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.grid));
        board.m_vDropRates = {1, 0, 10};
        board.m_vKeepGoals = c.keepGoals;
        board.m_vSweetieDropCells = {1, 2};
        if (c.itemGoal) {
            board.m_goalInfo.m_nKind = GOAL_ITEMS;
            GameModel_ItemGoal goal;
            goal.m_nType = ITEM_COLLECTABLE;
            goal.m_nTarget = 5;
            goal.m_nCollected = 4;
            board.m_goalInfo.m_vItemGoals.push_back(goal);
        } else {
            // A target score of 0 is already reached, so the level counts as won and the keep-goal
            // rule stops supplying pieces.
            board.m_goalInfo.m_nTargetScore = c.won ? 0 : 100000;
        }
        for (const std::pair<int, int>& piece : c.built) {
            GameModel_ChessCell_Item item;
            item.m_nType = static_cast<uint8_t>(piece.first);
            item.m_nSpecial = static_cast<uint8_t>(piece.second);
            board.m_vNewItems.push_back(item);
        }
        GameModel_ChessItemDropInfo drop;
        drop.m_nOrder = 1;
        drop.m_nFromX = static_cast<int8_t>(c.fromX);
        drop.m_nFromY = 2;
        board.m_vDropInfos.push_back(drop);

        // The result is the 1-based place of the new piece in m_vNewItems: 1 when nothing was
        // built, 2 after one earlier piece.
        EXPECT_EQ(board.piece_builder(0), static_cast<int>(c.built.size()) + 1);
        EXPECT_EQ(board.m_vNewItems.back().m_nType, c.typeWanted);
        EXPECT_EQ(board.m_vNewItems.back().m_nSpecial, c.specialWanted);
    }
}

TEST_F(NewPiecesTest, KeepGoalLetsOnlyTheMissingPiecesEnterDuringADrop) {
    // Both columns are fed from above; only (1, 2) is a sweetie drop cell.
    ASSERT_TRUE(board_fixture::load(m_board, "_ _\n_ _\n"));
    m_board.m_vKeepGoals = {12, 0, 1};
    m_board.m_vSweetieDropCells = {1, 2};
    ASSERT_TRUE(m_board.piece_autoDrop());
    m_board.piece_autoDrop_refresh();
    // The first piece into the right column is the missing 12 and falls to the bottom. The second
    // enters at the same sweetie cell but finds one 12 already built, so it comes from the rates.
    EXPECT_EQ(board_fixture::render(m_board), "1 1\n1 12\n");
}

// The first seed (from 1) whose generator makes `draws` give `wanted`.
int seedFor(const std::function<unsigned()>& draws, unsigned wanted) {
    for (int seed = 1; seed < 200000; ++seed) {
        // Reseeding on each try makes the draws start from the seed itself, so the caller can
        // repeat them later with the same seed.
        Vesk_Helper::rndSeed(seed);
        if (draws() == wanted) {
            return seed;
        }
    }
    // The search starts at 1, so 0 can only mean that no seed gave the wanted value. The caller
    // asserts on it.
    return 0;
}

TEST_F(NewPiecesTest, RatesArePickedByWeight) {
    const std::vector<uint8_t> rates = {1, 0, 10, 2, 0, 30};
    struct Case {
        unsigned r;
        bool keepGoalElsewhere;  // a keep-goal triple that does not apply draws first
        int type;
    };
    // The values sit on the edges of the weight ranges: 0 to 9 picks colour 1 (weight 10) and 10
    // to 39 picks colour 2 (weight 30).
    const Case cases[] = {{0, false, 1}, {9, false, 1}, {10, false, 2}, {39, false, 2}, {9, true, 1}, {10, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("r " + std::to_string(c.r) + (c.keepGoalElsewhere ? " after the keep-goal draws" : ""));
        const int seed = seedFor(
            [&]() {
                // These two draws mirror the ones piece_builder makes for the triple before it
                // turns to the rates. Their number and order must match the builder, or the seed
                // found here gives it a different r.
                if (c.keepGoalElsewhere) {
                    Vesk_Helper::rndRate(100, 100);
                    Vesk_Helper::rndRate(100, 100);
                }
                return Vesk_Helper::rndInt() % 40u;
            },
            c.r);
        ASSERT_NE(seed, 0);
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, "1 2\n"));
        board.m_goalInfo.m_nTargetScore = 100000;
        board.m_vDropRates = rates;
        if (c.keepGoalElsewhere) {
            board.m_vKeepGoals = {12, 0, 1};
            // The piece enters at (0, 1), so this sweetie cell at (1, 1) keeps the triple from
            // applying while its draws still happen.
            board.m_vSweetieDropCells = {1, 1};
        }
        GameModel_ChessItemDropInfo drop;
        drop.m_nOrder = 1;
        drop.m_nFromX = 0;
        drop.m_nFromY = 1;
        board.m_vDropInfos.push_back(drop);
        // Seeding comes last, directly before the builder, so that no set-up step can use up a
        // draw.
        Vesk_Helper::rndSeed(seed);
        board.piece_builder(0);
        EXPECT_EQ(board.m_vNewItems.back().m_nType, c.type);
    }
}

TEST_F(NewPiecesTest, RatesCarryTheSpecialKind) {
    m_board.m_vDropRates = {4, 3, 5};
    addNewPieceRecord(0, 1);
    m_board.piece_builder(0);
    EXPECT_EQ(m_board.m_vNewItems.back().m_nType, 4);
    EXPECT_EQ(m_board.m_vNewItems.back().m_nSpecial, 3);
}

TEST_F(NewPiecesTest, WithoutWeightsPlainColoursEnter) {
    // An empty table and one whose weights are all 0 both have a total of 0. The special kinds 1
    // and 2 in the second must not leak into the fallback pieces.
    const std::vector<std::vector<uint8_t>> tables = {{}, {3, 1, 0, 4, 2, 0}};
    for (const std::vector<uint8_t>& table : tables) {
        SCOPED_TRACE(table.size());
        m_board.m_vDropRates = table;
        m_board.m_vNewItems.clear();
        m_board.m_vDropInfos.clear();
        std::set<int> colours;
        // If the six colours are equally likely, 60 draws miss one of them only about once in ten
        // thousand runs, and the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 60; ++i) {
            m_board.piece_builder(addNewPieceRecord(0, 1));
            const GameModel_ChessCell_Item& item = m_board.m_vNewItems.back();
            EXPECT_GE(item.m_nType, ITEM_COLOUR_FIRST);
            EXPECT_LE(item.m_nType, ITEM_COLOUR_LAST);
            EXPECT_EQ(item.m_nSpecial, SPECIAL_PLAIN);
            colours.insert(item.m_nType);
        }
        EXPECT_EQ(colours.size(), 6u);
    }
}

}  // namespace
