// Dealing, the initial fill, the run breaker and the reshuffle.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "support/TestSupport.h"

namespace {

// Drives the random fill and the reshuffle under fixed seeds and a fixed clock, and mostly checks
// properties every result must have, not one exact board. Boards are loaded from text grids, in
// which a question mark is a placeholder to be dealt. The tests copy or render the board before
// the call and compare it afterwards to show which cells may change. Generated levels draw from a
// separate std::mt19937, so building them does not use up numbers of the game's own generator.
class FillTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        // The reshuffle takes its seed from the clock, so a fixed time is needed as well as the
        // fixed seed below.
        eng::Clock::setNow(1766700000.0);
        Vesk_Helper::rndSeed(1);
    }
    void TearDown() override { orbis::test::TestSupport::endTest(); }
};

// Three values form one entry: type, special and weight. Each is narrowed to a byte, so it must
// lie between 0 and 255.
std::vector<uint8_t> rates(std::initializer_list<int> triples) {
    std::vector<uint8_t> out;
    for (int v : triples) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

// One row of n placeholders, so the number of cells to deal is exactly n.
std::string randomCells(int n) {
    std::string grid;
    for (int i = 0; i < n; ++i) {
        grid += "? ";
    }
    return grid + "\n";
}

// How often each (type, special) pair was dealt.
std::map<std::pair<int, int>, int> countPairs(const std::vector<uint8_t>& deal) {
    std::map<std::pair<int, int>, int> counts;
    // A deal is a flat list of type and special in turn, hence the step of two.
    for (size_t i = 0; i + 1 < deal.size(); i += 2) {
        ++counts[{deal[i], deal[i + 1]}];
    }
    return counts;
}

TEST_F(FillTest, DealingKeepsCapsAndAlwaysEnds) {
    struct Case {
        const char* what;
        int cells;
        std::vector<uint8_t> rates;
        int cap;  // most of one pair; 0: plain colours 1-6
    };
    // The cap is half the cells where the weighted entries can fill the board that way: 8 cells
    // give 4, 4 cells give 2. It is higher where they could not: two entries for three cells need
    // 2, and a single entry must take all 3. An entry of weight 0 is not counted, and a table with
    // only zero weights deals plain colours as if there were no table.
    const Case cases[] = {
        {"no rate table", 6, {}, 0},
        {"four equal entries", 8, rates({1, 0, 5, 2, 0, 5, 3, 0, 5, 4, 1, 5}), 4},
        {"two entries, four cells", 4, rates({1, 0, 9, 2, 0, 1}), 2},
        {"one cell", 1, rates({3, 0, 10}), 1},
        {"one entry, three cells", 3, rates({3, 0, 10}), 3},
        {"two entries, three cells", 3, rates({3, 0, 10, 4, 0, 10}), 2},
        {"every weight zero", 5, rates({3, 0, 0, 4, 0, 0}), 0},
        {"an entry without weight", 4, rates({3, 0, 0, 4, 0, 10, 5, 0, 10}), 2},
    };
    for (const Case& c : cases) {
        // Several seeds per case, since one lucky draw could stay under the cap by chance.
        for (int seed = 1; seed <= 20; ++seed) {
            Vesk_Helper::rndSeed(seed);
            GameModel_Chessboard board;
            ASSERT_TRUE(board_fixture::load(board, randomCells(c.cells)));
            board.m_vDropRates = c.rates;
            // Stale content on purpose: the size check below fails if the builder appends to the
            // list instead of replacing it.
            std::vector<uint8_t> deal = {9, 9};
            // Opened after loading, so the line count covers the builder alone.
            eng::LogCapture log;
            board.chessboard_init_builder(deal);
            ASSERT_EQ(deal.size(), static_cast<size_t>(2 * c.cells)) << c.what;
            // Every draw from the table is logged with its number and pair,
            // in deal order; plain colours are dealt without a line.
            if (c.cap != 0) {
                std::istringstream lines(log.text());
                std::string line;
                for (size_t i = 0; i + 1 < deal.size(); i += 2) {
                    ASSERT_TRUE(std::getline(lines, line)) << c.what;
                    const std::string pair = " " + std::to_string(deal[i]) + "_" + std::to_string(deal[i + 1]);
                    // Only the start and the end of the line are compared; the drawn number
                    // between them is left unchecked.
                    EXPECT_EQ(line.rfind("rate :", 0), 0u) << line;
                    EXPECT_EQ(line.substr(line.size() - pair.size()), pair) << line;
                }
            }
            EXPECT_EQ(log.lineCount(), c.cap == 0 ? 0 : c.cells) << c.what << "\n" << log.text();
            const auto counts = countPairs(deal);
            for (const auto& entry : counts) {
                const auto [type, special] = entry.first;
                if (c.cap == 0) {
                    EXPECT_TRUE(type >= 1 && type <= 6 && special == 0) << c.what;
                    // Plain colours come from no entry, so the cap and the table lookup below do
                    // not apply to them.
                    continue;
                }
                EXPECT_LE(entry.second, c.cap) << c.what << " type " << type;
                bool listed = false;
                for (size_t i = 0; i + 2 < c.rates.size(); i += 3) {
                    // The weight must be above 0 as well, so dealing a pair that is listed with
                    // weight 0 counts as a failure.
                    listed = listed || (c.rates[i] == type && c.rates[i + 1] == special && c.rates[i + 2] > 0);
                }
                EXPECT_TRUE(listed) << c.what << " dealt an unlisted or weightless pair " << type;
            }
        }
    }
}

TEST_F(FillTest, BreakingRunsOnABoardWithoutRunsChangesNothing) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, board_fixture::named("no_move")));
    const std::string before = board_fixture::render(board);
    // The result is the number of passes: 1 means the first pass found no run. A board that needs
    // one exchange gives 2, and a run that cannot be broken gives -1.
    EXPECT_EQ(board.chessboard_comb(true), 1);
    EXPECT_EQ(board_fixture::render(board), before);
}

TEST_F(FillTest, RunBreakerExchangesThePivotWithTheFirstTargetThatMakesNoRun) {
    // From (0, 0) the targets (1, 1) and (2, 2) hold the same colour, (1, 0)
    // too, (2, 1) would make a column; (0, 2) is kept. The second pass finds
    // no run.
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "2 3 1\n3 1 2\n1 1 1\n"));
    EXPECT_EQ(board.chessboard_comb(true), 2);
    // The last text row is y 0. The 1 at (0, 0) and the 2 at (0, 2) have changed places, which
    // turns the bottom run 1 1 1 into 2 1 1.
    EXPECT_EQ(board_fixture::render(board), "1 3 1\n3 1 2\n2 1 1\n");
}

TEST_F(FillTest, RunOfFixedPiecesCannotBeBroken) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1 1 1\n2 3 4\n"));
    // The pieces 2, 3 and 4 could break the run by colour; fixing every cell leaves nothing that
    // may be exchanged.
    for (GameModel_ChessCell& cell : board.m_vCells) {
        cell.m_item.m_nLayout = LAYOUT_FIXED;
    }
    eng::LogCapture log;
    EXPECT_EQ(board.chessboard_comb(true), -1);
    EXPECT_TRUE(log.contains("no way remove items[0 - 2]"));
}

// A level of random placeholders among fixed pieces that never match one
// another: obstacles, a collectable, holes and covers.
std::string randomLevel(std::mt19937& rng) {
    // Square boards with sides from 5 to 9.
    const int size = 5 + static_cast<int>(rng() % 5);
    static const char* const s_fixed[] = {"8", "9", "10", "12", ".", "?+k", "?+L", "15", "?+g"};
    std::string grid;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // About 15 cells in 100 draw from the list, and three of its entries are placeholders
            // themselves, with something added to the cell. The 9 is the length of the list and
            // must change with it.
            grid += (rng() % 100 < 15) ? s_fixed[rng() % 9] : "?";
            grid += " ";
        }
        grid += "\n";
    }
    return grid;
}

TEST_F(FillTest, InitialFillLeavesNoRunAMoveAndTheLevelsPiecesInPlace) {
    // A fixed seed builds the same 60 levels on every run, so a failure can be repeated.
    std::mt19937 rng(4242);
    for (int n = 0; n < 60; ++n) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, randomLevel(rng)));
        board.m_vDropRates = rates({1, 0, 10, 2, 0, 10, 3, 0, 10, 4, 0, 10, 5, 0, 10});
        const GameModel_Chessboard& level = board;
        // A copy, because the fill changes the cells in place and the loop below compares them one
        // by one.
        std::vector<GameModel_ChessCell> before = level.m_vCells;
        int placeholders = 0;
        for (const GameModel_ChessCell& cell : before) {
            placeholders += cell.m_item.m_nType == ITEM_RANDOM ? 1 : 0;
        }

        board.chessboard_init_comb();

        const std::string after = board_fixture::render(board);
        EXPECT_FALSE(board.piece_findRemoveRuns()) << after;
        EXPECT_TRUE(board.findCanRemove()) << after;
        std::map<int, int> dealt;
        for (size_t i = 0; i < before.size(); ++i) {
            const GameModel_ChessCell& was = before[i];
            const GameModel_ChessCell& now = board.m_vCells[i];
            // Holds for every cell, including those whose piece was part of the level from the
            // start.
            EXPECT_EQ(now.m_item.m_nLayout, LAYOUT_SHUFFLED);
            EXPECT_EQ(now.m_sky.m_nType, was.m_sky.m_nType);
            if (was.m_item.m_nType == ITEM_RANDOM) {
                // The rate table above lists only colours 1 to 5, so a 6 would mean that the deal
                // ignored it.
                ASSERT_TRUE(now.m_item.m_nType >= 1 && now.m_item.m_nType <= 5) << after;
                ++dealt[now.m_item.m_nType];
            } else {
                EXPECT_EQ(now.m_item.m_nType, was.m_item.m_nType) << "a level piece moved\n" << after;
            }
        }
        for (const auto& entry : dealt) {
            // The deal's cap has to survive the later exchanges. With 21 placeholders a colour may
            // appear 10 times; with none or one the lower bound of 1 applies.
            EXPECT_LE(entry.second, std::max(1, placeholders / 2));
        }
        EXPECT_TRUE(board.m_vRemoveRuns.empty());
    }
}

TEST_F(FillTest, InitialFillEndsOnABoardWithoutAnyPossibleMove) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, board_fixture::named("fill_no_move_possible")));
    eng::LogCapture log;
    board.chessboard_init_comb();
    // The fill gives up with this message instead of trying forever, and the checks below show
    // that the placeholder still received a colour.
    EXPECT_TRUE(log.contains("no move after"));
    const GameModel_ChessCell& middle = *board.getCellInfo(1, 1);
    EXPECT_TRUE(middle.m_item.m_nType >= ITEM_COLOUR_FIRST && middle.m_item.m_nType <= ITEM_COLOUR_LAST);
    EXPECT_EQ(middle.m_item.m_nLayout, LAYOUT_SHUFFLED);
}

TEST_F(FillTest, InitialFillKeepsADealtBoardThatAlreadyPlays) {
    // The top row already offers a move and the dealt colours match nothing.
    const char* const grid = "1 1 3 1\n? ? 2 4\n2 4 3 2\n";
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, grid));
    board.m_vDropRates = rates({5, 0, 1, 6, 0, 1});
    std::vector<uint8_t> deal;
    // Learns the deal in advance: the same seed is set again before the fill, which must then draw
    // the same two pairs. This holds only while the fill draws nothing before dealing.
    Vesk_Helper::rndSeed(3);
    board.chessboard_init_builder(deal);
    ASSERT_EQ(deal.size(), 4u);

    Vesk_Helper::rndSeed(3);
    board.chessboard_init_comb();
    // Entries 0 and 2 are the types of the first and second placeholder; 1 and 3 are their
    // specials, both 0 in this table. Any exchange made by the fill would break the equality.
    const std::string expected =
        "1 1 3 1\n" + std::to_string(deal[0]) + " " + std::to_string(deal[2]) + " 2 4\n2 4 3 2\n";
    EXPECT_EQ(board_fixture::render(board), expected);
    EXPECT_NE(deal[0], deal[2]);  // each colour capped at one of the two cells
}

TEST_F(FillTest, ReshuffleOfASingleMovableJewelFailsAtOnce) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, board_fixture::named("reshuffle_single_jewel")));
    const std::string before = board_fixture::render(board);
    // The old entries must disappear: the list is rebuilt with the index of the one movable jewel,
    // even though the reshuffle fails.
    std::vector<uint8_t> scratch = {7, 7, 7};
    EXPECT_FALSE(board.chessboard_reset_comb(scratch));
    EXPECT_EQ(scratch, std::vector<uint8_t>{4});
    EXPECT_EQ(board_fixture::render(board), before);
}

// A multiset ignores places but keeps counts, so two boards compare equal when their pieces only
// moved. It takes in every piece on the board, obstacles included.
std::multiset<int> allPieces(const GameModel_Chessboard& board) {
    std::multiset<int> jewels;
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        if (!cell.isEmpty()) {
            jewels.insert(cell.m_item.m_nType);
        }
    }
    return jewels;
}

TEST_F(FillTest, ReshuffleMovesOnlyFreePlainJewels) {
    std::mt19937 rng(99);
    int succeeded = 0;
    for (int n = 0; n < 60; ++n) {
        GameModel_Chessboard board;
        // The first round uses the named mixed board; the others build random squares with sides
        // from 4 to 8.
        std::string grid = n == 0 ? board_fixture::named("reshuffle_mixed") : "";
        if (grid.empty()) {
            const int size = 4 + static_cast<int>(rng() % 5);
            static const char* const s_pieces[] = {"1", "2", "3", "4",  "5",    "1",   "2", "3", "4",
                                                   "5", "8", "9", "3r", "2c+k", "4+L", "7", ".", "1+g"};
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // The 18 is the length of the list above. Plain jewels fill more than half of
                    // it, so most boards have enough pieces to move.
                    grid += s_pieces[rng() % 18];
                    grid += " ";
                }
                grid += "\n";
            }
        }
        ASSERT_TRUE(board_fixture::load(board, grid));
        const std::vector<GameModel_ChessCell> before = board.m_vCells;
        const std::multiset<int> jewels = allPieces(board);

        std::vector<uint8_t> scratch;
        const bool ok = board.chessboard_reset_comb(scratch);

        const std::string after = board_fixture::render(board);
        EXPECT_EQ(allPieces(board), jewels) << after;
        std::vector<uint8_t> expectedScratch;
        for (size_t i = 0; i < before.size(); ++i) {
            const GameModel_ChessCell& was = before[i];
            const GameModel_ChessCell& now = board.m_vCells[i];
            // Judged on the copy from before the call. A piece may move only if it is a plain
            // jewel, can be swapped and lies under no lock; a jewel with a special stays where it
            // is.
            const bool free = !was.isEmpty() && !was.m_sky.isLock() && was.m_item.canSwap() &&
                              was.m_item.isJewelType() && !was.m_item.isSpecialJewel();
            if (free) {
                // Indexes are expected in ascending cell order. The largest random board has 64
                // cells, so they fit into a byte.
                expectedScratch.push_back(static_cast<uint8_t>(i));
            } else {
                EXPECT_EQ(now.m_item.m_nType, was.m_item.m_nType) << "cell " << i << " moved\n" << after;
                EXPECT_EQ(now.m_item.m_nSpecial, was.m_item.m_nSpecial);
            }
            EXPECT_EQ(now.m_sky.m_nType, was.m_sky.m_nType);
            EXPECT_EQ(now.m_ground.m_nType, was.m_ground.m_nType);
        }
        // Compared whether or not the reshuffle succeeded, since the list is filled in both cases.
        EXPECT_EQ(scratch, expectedScratch);
        // A random board may have no arrangement that works, so a failure is allowed here. Even
        // then the checks outside this block hold: same pieces, fixed cells untouched, no removal
        // marks left.
        if (ok) {
            ++succeeded;
            EXPECT_FALSE(board.piece_findRemoveRuns()) << after;
            EXPECT_TRUE(board.findCanRemove()) << after;
        }
        for (const GameModel_ChessCell& cell : board.m_vCells) {
            EXPECT_TRUE(cell.isRetainStatus());
            EXPECT_EQ(cell.m_item.m_nDeleteMode, DELETE_NORMAL);
        }
    }
    // Without this bound a reshuffle that always gave up would pass every check above.
    EXPECT_GT(succeeded, 40);
}

TEST_F(FillTest, ReshuffleIsFixedByTheClock) {
    // Seeded from the clock: the same second gives the same board.
    const auto reshuffleAt = [](double now) {
        eng::Clock::setNow(now);
        GameModel_Chessboard board;
        // Not ASSERT_TRUE, because fatal assertions need a function returning void and this lambda
        // returns the rendered board.
        EXPECT_TRUE(board_fixture::load(board, board_fixture::named("reshuffle_mixed")));
        std::vector<uint8_t> scratch;
        EXPECT_TRUE(board.chessboard_reset_comb(scratch));
        return board_fixture::render(board);
    };
    const std::string first = reshuffleAt(1766700000.0);
    // 0.4 seconds later is still the same whole second, so the seed and the board stay the same.
    EXPECT_EQ(reshuffleAt(1766700000.4), first);
    std::set<std::string> others;
    for (int second = 1; second <= 5; ++second) {
        others.insert(reshuffleAt(1766700000.0 + second));
    }
    others.insert(first);
    // Six different seconds must give at least four different boards; a few equal results are
    // accepted, as two seeds may lead to the same arrangement.
    EXPECT_GT(others.size(), 3u);
}

}  // namespace
