// The possible-move search, the tips area and the run predicates, on small
// fixture boards and on seeded random boards checked by brute force.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "Vesk/Vesk_DefaultEngine.h"

namespace {

using Entry = std::vector<uint8_t>;

std::vector<Entry> sorted(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(MoveSearch, ListsTheMovesOfEachFixture) {
    struct Case {
        const char* board;
        bool found;
        std::vector<Entry> entries;  // in any order: the list is shuffled
    };
    const Case cases[] = {
        {"move_along_row", true, {{8, 3, 0, 0, 0, 1, 0}}},
        {"move_into_column_top", true, {{8, 1, 2, 0, 0, 0, 1}}},
        // One swap, found from both ends of the column.
        {"move_into_column_middle", true, {{8, 1, 1, 0, 0, 0, 2}, {8, 1, 1, 0, 2, 0, 0}}},
        {"colour_piece_beside_jewel", true, {}},
        // The middle special names only its left neighbour.
        {"three_specials", true, {{0, 0, 0, 1, 0}, {0, 1, 0, 0, 0}, {0, 2, 0, 1, 0}}},
        {"no_move", false, {}},
        {"line_move_beside_specials", true, {{8, 3, 0, 0, 0, 1, 0}}},
        {"special_beside_covered_special", false, {}},
        {"colour_piece_beside_obstacle", false, {}},
        // The scan along a row steps over the second cell of a pair.
        {"run_then_gap", false, {}},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, board_fixture::named(c.board)));
        EXPECT_EQ(board.findCanRemove(), c.found) << c.board;
        EXPECT_EQ(sorted(board.m_vCanRemoveList), sorted(c.entries)) << c.board;
    }
}

TEST(MoveSearch, ShufflesWithTheProcessDefaultEngine) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, board_fixture::named("three_specials")));
    std::vector<std::vector<Entry>> orders;
    for (int run = 0; run < 2; ++run) {
        Vesk_DefaultEngine::reset();
        ASSERT_TRUE(board.findCanRemove());
        orders.push_back(board.m_vCanRemoveList);
    }
    EXPECT_EQ(orders[0], orders[1]);

    // The list is the search order put through the engine's shuffle.
    std::vector<Entry> expected = {{0, 0, 0, 1, 0}, {0, 1, 0, 0, 0}, {0, 2, 0, 1, 0}};
    Vesk_DefaultEngine::reset();
    Vesk_DefaultEngine::shuffle(expected.begin(), expected.end());
    EXPECT_EQ(orders[0], expected);
}

TEST(MoveSearch, TipsAreaKeepsOnlyEntriesWhollyInside) {
    GameModel_Chessboard board;
    board.m_vCanRemoveList = {
        {2, 0, 0, 1, 1, 1, 2},                   // columns 0-1, rows 0-2
        {4, 0, 1, 1, 0, 2, 1},                   // second partner at (2, 1)
        {0, 1, 1, 1, 2},                         // special pair inside
        {8, 1, 2, 0, 0, 0, 1}, {0, 1, 1, 2, 1},  // special pair leaving the area
    };
    board.piece_setTipsArea(0, 0, 2, 3);
    const std::vector<Entry> kept = {{2, 0, 0, 1, 1, 1, 2}, {0, 1, 1, 1, 2}, {8, 1, 2, 0, 0, 0, 1}};
    EXPECT_EQ(board.m_vCanRemoveList, kept);

    board.piece_setTipsArea(0, 0, 2, 2);
    EXPECT_TRUE(board.m_vCanRemoveList.empty());
    board.piece_setTipsArea(0, 0, 2, 2);  // an empty list stays empty
    EXPECT_TRUE(board.m_vCanRemoveList.empty());
}

TEST(MoveSearch, RunThroughACell) {
    struct Case {
        const char* grid;
        int x;
        int y;
        bool inRun;
    };
    const Case cases[] = {
        {"1 1 2 3", 0, 0, false}, {"1 1 1 2", 0, 0, true},   {"1 1 1 2", 2, 0, true},
        {"1 1 1 2", 3, 0, false}, {"1\n1\n1\n", 0, 1, true}, {"1 1+k 1", 0, 0, false},  // a cover blocks matching
        {"1 1+L 1", 0, 0, true},                                                        // a lock does not
        {"1", 0, 0, false},       {"7 7 7", 1, 0, false},                               // colour pieces never match
        {"1 . 1 1", 2, 0, false},
    };
    for (const Case& c : cases) {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.grid));
        EXPECT_EQ(board.canRemove(c.x, c.y), c.inRun) << c.grid << " at " << c.x << "," << c.y;
    }
}

TEST(MoveSearch, ColourComparisonsAtPositions) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "2 2+k 2\n"));
    const GameModel_ChessCell* left = board.getCellInfo(0, 0);
    EXPECT_TRUE(board.IsSame(left, 2, 0));
    EXPECT_FALSE(board.IsSame(left, 3, 0));
    EXPECT_FALSE(board.IsSame(left, -1, 0));
    EXPECT_FALSE(board.IsSame(left, 1, 0));                     // the other is covered
    EXPECT_FALSE(board.IsSame(board.getCellInfo(1, 0), 0, 0));  // the given one is covered
    EXPECT_FALSE(board.IsSame(left, 0, 0));                     // itself
    EXPECT_FALSE(board.IsSame(nullptr, 0, 0));
    EXPECT_FALSE(GameModel_Chessboard::IsSame(left, nullptr));
    EXPECT_TRUE(GameModel_Chessboard::IsSame(left, board.getCellInfo(1, 0)));  // colour only

    ASSERT_TRUE(board_fixture::load(board, "1 2 1\n"));
    EXPECT_TRUE(board.canSwapByReset(board.getCellInfo(0, 0), 1, 0));
    EXPECT_FALSE(board.canSwapByReset(board.getCellInfo(0, 0), 2, 0));  // same colour
    EXPECT_FALSE(board.canSwapByReset(board.getCellInfo(0, 0), 3, 0));  // off the board
    EXPECT_FALSE(board.canSwapByReset(nullptr, 1, 0));
    board.getCellInfo(1, 0)->m_item.m_nLayout = LAYOUT_STAYS;
    EXPECT_FALSE(board.canSwapByReset(board.getCellInfo(0, 0), 1, 0));
}

// Random boards of a few colours with specials, obstacles, covers, locks
// and holes (empty, as the initial fill leaves them), drawn from a fixed
// seed: of 3 to 9 columns and rows, or of the size given.
void fillRandomSized(GameModel_Chessboard& board, std::mt19937& rng, int cols, int rows) {
    const int colours = 3 + static_cast<int>(rng() % 3);
    ASSERT_TRUE(board.init(cols, rows));
    for (GameModel_ChessCell& cell : board.m_vCells) {
        const unsigned roll = rng() % 100;
        cell.m_item.m_nType = static_cast<uint8_t>(1 + rng() % static_cast<unsigned>(colours));
        if (roll < 4) {
            cell.m_terrain.m_nKind = TERRAIN_HOLE;
            cell.m_item.m_nType = ITEM_EMPTY;
        } else if (roll < 8) {
            cell.m_item.m_nType = static_cast<uint8_t>(8 + rng() % 3);
        } else if (roll < 12) {
            cell.m_sky.m_nType = (rng() % 2) != 0 ? SKY_COVER : SKY_LOCK;
        } else if (roll < 15) {
            cell.m_item.m_nSpecial = static_cast<uint8_t>(1 + rng() % 4);
        } else if (roll < 16) {
            cell.m_item.m_nType = ITEM_COLOUR_PIECE;
        }
    }
}

void fillRandom(GameModel_Chessboard& board, std::mt19937& rng) {
    const int cols = 3 + static_cast<int>(rng() % 7);
    const int rows = 3 + static_cast<int>(rng() % 7);
    fillRandomSized(board, rng, cols, rows);
}

// Boards wider than the sixteen cells the search tests at a time, taller
// than sixty-four rows, of one row or one column, up to the most cells a
// board holds.
void fillWideOrTall(GameModel_Chessboard& board, std::mt19937& rng) {
    static const int sizes[][2] = {{17, 3}, {23, 9}, {40, 6}, {64, 4}, {256, 1}, {1, 256}, {2, 100}, {3, 70}, {16, 16}};
    const auto& size = sizes[rng() % std::size(sizes)];
    fillRandomSized(board, rng, size[0], size[1]);
}

// The cell a swap from (x, y) in direction dir exchanges with, when both
// can be swapped.
bool swapPartner(GameModel_Chessboard& board, int x, int y, int dir, int& toX, int& toY) {
    board.getMovetoXY(x, y, dir, toX, toY);
    return !(toX == x && toY == y) && board.getCellInfo(x, y)->canSwap() && board.getCellInfo(toX, toY)->canSwap();
}

// Applies a listed line move and tells whether the mover, where it lands,
// stands in a run with both partners.
bool makesRun(GameModel_Chessboard& board, const Entry& entry) {
    int toX = 0;
    int toY = 0;
    if (!swapPartner(board, entry[1], entry[2], entry[0], toX, toY)) {
        return false;
    }
    board.piece_info_swap(entry[1], entry[2], toX, toY);
    const GameModel_ChessCell* landed = board.getCellInfo(toX, toY);
    const bool run = board.canRemove(toX, toY) && board.IsSame(landed, entry[3], entry[4]) &&
                     board.IsSame(landed, entry[5], entry[6]);
    board.piece_info_swap(entry[1], entry[2], toX, toY);
    return run;
}

// Searches the board and checks that every listed line move makes a run
// and every special pair pairs two neighbouring specials; true when the
// search found a move.
bool checkListedMoves(GameModel_Chessboard& board) {
    const std::string before = board_fixture::render(board);
    const bool found = board.findCanRemove();
    EXPECT_EQ(board_fixture::render(board), before) << "the search moved a piece";
    for (const Entry& entry : board.m_vCanRemoveList) {
        if (entry.size() == 7) {
            EXPECT_TRUE(makesRun(board, entry))
                << before << "entry " << int(entry[0]) << " at " << int(entry[1]) << "," << int(entry[2]);
        } else {
            EXPECT_EQ(entry.size(), 5u);
            const GameModel_ChessCell* a = board.getCellInfo(entry[1], entry[2]);
            const GameModel_ChessCell* b = board.getCellInfo(entry[3], entry[4]);
            if (entry.size() != 5 || a == nullptr || b == nullptr) {
                ADD_FAILURE() << before << "entry of " << entry.size() << " bytes";
                continue;
            }
            EXPECT_EQ(std::abs(entry[1] - entry[3]) + std::abs(entry[2] - entry[4]), 1);
            EXPECT_TRUE(a->m_item.isSpecialJewel() && a->canSwap());
            EXPECT_TRUE(b->m_item.isSpecialJewel() && b->canSwap());
        }
    }
    return found;
}

TEST(MoveSearch, EveryListedMoveMakesARunOnRandomBoards) {
    std::mt19937 rng(20261226);
    int boardsWithMoves = 0;
    for (int n = 0; n < 400; ++n) {
        GameModel_Chessboard board;
        fillRandom(board, rng);
        boardsWithMoves += checkListedMoves(board) ? 1 : 0;
    }
    EXPECT_GT(boardsWithMoves, 100);
}

// A board with the cells of another, searched for the first time.
std::vector<Entry> freshSearch(const GameModel_Chessboard& model, bool& found) {
    GameModel_Chessboard fresh;
    fresh.init(model.getCols(), model.getRows());
    fresh.m_vCells = model.m_vCells;
    found = fresh.findCanRemove();
    return fresh.m_vCanRemoveList;
}

TEST(MoveSearch, AskedAgainTheSameBoardShufflesItsListAsAFreshSearchWould) {
    std::mt19937 rng(4242);
    for (int n = 0; n < 100; ++n) {
        GameModel_Chessboard board;
        fillRandom(board, rng);
        Vesk_DefaultEngine::reset();
        const bool found = board.findCanRemove();
        const std::vector<Entry> first = board.m_vCanRemoveList;
        EXPECT_EQ(board.findCanRemove(), found);
        const std::vector<Entry> second = board.m_vCanRemoveList;

        // The same two searches, each on a board that never searched.
        Vesk_DefaultEngine::reset();
        bool freshFound = false;
        EXPECT_EQ(freshSearch(board, freshFound), first);
        EXPECT_EQ(freshFound, found);
        EXPECT_EQ(freshSearch(board, freshFound), second);
        // The hint list was narrowed in between: the next search lists all.
        board.piece_setTipsArea(0, 0, 1, 1);
        Vesk_DefaultEngine::reset();
        board.findCanRemove();
        EXPECT_EQ(sorted(board.m_vCanRemoveList), sorted(first));
    }
}

TEST(MoveSearch, SeesPiecesChangedOutsideTheBoardsOperations) {
    // The board view and the tests write cells directly; every search must
    // see the board as it is.
    std::mt19937 rng(99);
    GameModel_Chessboard board;
    fillRandom(board, rng);
    for (int n = 0; n < 300; ++n) {
        GameModel_ChessCell& cell = board.m_vCells[rng() % board.m_vCells.size()];
        switch (rng() % 4) {
        case 0:
            cell.item_swap(&board.m_vCells[rng() % board.m_vCells.size()]);
            break;
        case 1:
            cell.m_sky.m_nType = cell.m_sky.m_nType == LAYER_NONE ? SKY_COVER : LAYER_NONE;
            break;
        case 2:
            cell.m_item.m_nType = static_cast<uint8_t>(1 + rng() % 7);
            break;
        default:
            cell.m_item.m_nSpecial = static_cast<uint8_t>(rng() % 3);
            break;
        }
        if (rng() % 3 == 0) {
            board.findCanRemove();  // a search of the state before the next change
            continue;
        }
        bool expected = false;
        const std::vector<Entry> fresh = freshSearch(board, expected);
        EXPECT_EQ(board.findCanRemove(), expected) << "change " << n;
        EXPECT_EQ(sorted(board.m_vCanRemoveList), sorted(fresh)) << "change " << n;
    }
}

// On a board without a run, checks that every swap making one is listed;
// returns the number of such swaps.
int checkRunSwapsListed(GameModel_Chessboard& board) {
    int checked = 0;
    board.findCanRemove();
    std::vector<Entry> listed = board.m_vCanRemoveList;
    for (int y = 0; y < board.getRows(); ++y) {
        for (int x = 0; x < board.getCols(); ++x) {
            for (const int dir : {DIR_UP, DIR_RIGHT}) {
                int toX = 0;
                int toY = 0;
                if (!swapPartner(board, x, y, dir, toX, toY)) {
                    continue;
                }
                board.piece_info_swap(x, y, toX, toY);
                const bool run = board.canRemove(x, y) || board.canRemove(toX, toY);
                board.piece_info_swap(x, y, toX, toY);
                if (!run) {
                    continue;
                }
                ++checked;
                const auto names = [&](const Entry& e) {
                    if (e.size() != 7) {
                        return false;
                    }
                    int ex = 0;
                    int ey = 0;
                    board.getMovetoXY(e[1], e[2], e[0], ex, ey);
                    return (e[1] == x && e[2] == y && ex == toX && ey == toY) ||
                           (e[1] == toX && e[2] == toY && ex == x && ey == y);
                };
                EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), names))
                    << board_fixture::render(board) << "swap " << x << "," << y << " dir " << dir;
            }
        }
    }
    return checked;
}

TEST(MoveSearch, EverySwapThatMakesARunIsListed) {
    // On boards without a run, a swap that makes one is always listed.
    std::mt19937 rng(77);
    int checked = 0;
    for (int n = 0; n < 400; ++n) {
        GameModel_Chessboard board;
        fillRandom(board, rng);
        if (board.piece_findRemoveRuns()) {
            continue;
        }
        checked += checkRunSwapsListed(board);
    }
    EXPECT_GT(checked, 100);
}

// Gives every plain piece that ends a run of three along a row or up a
// column another colour, in board order, so that the board has no run.
void breakRuns(GameModel_Chessboard& board) {
    for (int y = 0; y < board.getRows(); ++y) {
        for (int x = 0; x < board.getCols(); ++x) {
            GameModel_ChessCell* cell = board.getCellInfo(x, y);
            const auto endsRun = [&]() {
                const GameModel_ChessCell* left = board.getCellInfo(x - 2, y);
                const GameModel_ChessCell* below = board.getCellInfo(x, y - 2);
                return (left != nullptr && board.IsSame(left, x - 1, y) && board.IsSame(left, x, y)) ||
                       (below != nullptr && board.IsSame(below, x, y - 1) && board.IsSame(below, x, y));
            };
            for (uint8_t colour = 1; colour <= 5 && endsRun(); ++colour) {
                cell->m_item.m_nType = colour;
            }
        }
    }
}

TEST(MoveSearch, WideAndTallBoardsListExactlyTheSwapsThatMakeRuns) {
    // The search tests sixteen cells of a row at a time: a board of more
    // columns is searched in stretches, a tall one row by row.
    std::mt19937 rng(160);
    int boardsWithMoves = 0;
    int checked = 0;
    for (int n = 0; n < 60; ++n) {
        GameModel_Chessboard board;
        fillWideOrTall(board, rng);
        boardsWithMoves += checkListedMoves(board) ? 1 : 0;
        breakRuns(board);
        ASSERT_FALSE(board.piece_findRemoveRuns()) << board_fixture::render(board);
        checkListedMoves(board);
        checked += checkRunSwapsListed(board);
    }
    EXPECT_GT(boardsWithMoves, 30);
    EXPECT_GT(checked, 300);
}

TEST(MoveSearch, AChangedRegionGivesTheListOfAFreshSearchInItsOrder) {
    // The search works out again only the rows near the rows that changed;
    // the list, in its order, is still the one a board that never searched
    // finds. Changes of one cell, of a row, of a column, and none.
    std::mt19937 rng(3030);
    for (int n = 0; n < 40; ++n) {
        GameModel_Chessboard board;
        if (n % 4 == 3) {
            fillWideOrTall(board, rng);
        } else {
            fillRandom(board, rng);
        }
        const int cols = board.getCols();
        const int rows = board.getRows();
        for (int change = 0; change < 30; ++change) {
            const int x = static_cast<int>(rng() % static_cast<unsigned>(cols));
            const int y = static_cast<int>(rng() % static_cast<unsigned>(rows));
            const uint8_t colour = static_cast<uint8_t>(1 + rng() % 5);
            switch (change % 4) {
            case 0:
                board.getCellInfo(x, y)->m_item.m_nType = colour;
                break;
            case 1:
                for (int cx = 0; cx < cols; ++cx) {
                    board.getCellInfo(cx, y)->m_item.m_nType = static_cast<uint8_t>(1 + (cx + colour) % 5);
                }
                break;
            case 2:
                for (int cy = y; cy < rows; ++cy) {
                    board.getCellInfo(x, cy)->m_item.m_nType = static_cast<uint8_t>(1 + rng() % 5);
                }
                break;
            default:
                break;
            }
            Vesk_DefaultEngine::reset();
            const bool found = board.findCanRemove();
            const std::vector<Entry> listed = board.m_vCanRemoveList;
            Vesk_DefaultEngine::reset();
            bool freshFound = false;
            ASSERT_EQ(freshSearch(board, freshFound), listed) << "board " << n << " change " << change;
            EXPECT_EQ(freshFound, found);
        }
    }
}

}  // namespace
