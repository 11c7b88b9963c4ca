/*
 * Deals the first pieces of a board and rearranges them until no run is left and the player has a
 * move. chessboard_init_comb gets a weighted deal from chessboard_init_builder, places it, breaks
 * up runs with chessboard_comb and, if no move exists, calls chessboard_reset_comb to shuffle.
 * Both comb and reset work on the live cells and share member scratch lists, so the pieces must be
 * placed before either is called.
 */
#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>
#include <cstdint>

#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Rand48.h"
#include "base/Log.h"

namespace {

// The shared 48-bit generator as a standard engine, for the shuffle.
struct s_Rand48Engine {
    using result_type = uint32_t;
    static constexpr result_type min() { return 0; }
    // An engine's min and max must bound what operator() returns; 0x7FFFFFFF is 2^31 - 1, the top
    // of the lrand48 range.
    static constexpr result_type max() { return 0x7FFFFFFFu; }
    result_type operator()() { return static_cast<result_type>(Vesk_Rand48::lrand48()); }
};

struct s_RateEntry {
    uint8_t type;
    uint8_t special;
    unsigned weight;
    // Counts the placeholders already supplied by this entry, which s_drawUnderCap compares with
    // the cap.
    int dealt;
};

// Draws one entry by weight among those still under the cap; -1 when none
// with a weight is left.
int s_drawUnderCap(std::vector<s_RateEntry>& entries, int cap) {
    unsigned total = 0;
    for (const s_RateEntry& e : entries) {
        if (e.dealt < cap) {
            total += e.weight;
        }
    }
    if (total == 0) {
        return -1;
    }
    // r lies in 0 to total - 1, and the first entry whose running sum exceeds it wins. With
    // weights 10, 10, 10 and the first entry at its cap, total is 20; r = 12 passes the second
    // entry (sum 10) and picks the third (sum 20). Both loops must skip the same entries, or the
    // sum would not match total. An entry of weight 0 is not drawn.
    const unsigned r = Vesk_Helper::rndInt() % total;
    unsigned sum = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].dealt >= cap) {
            continue;
        }
        sum += entries[i].weight;
        if (sum > r) {
            ENG_LOG("rate :%u %d_%d", r, entries[i].type, entries[i].special);
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// Writes two bytes, type and special, for each placeable ITEM_RANDOM cell. The cells themselves
// are not touched.
void GameModel_Chessboard::chessboard_init_builder(std::vector<uint8_t>& deal) {
    deal.clear();
    int count = 0;
    for (const GameModel_ChessCell& cell : m_vCells) {
        if (cell.m_terrain.canPlace() && cell.m_item.m_nType == ITEM_RANDOM) {
            ++count;
        }
    }

    std::vector<s_RateEntry> entries;
    // The rates are flat triples of type, special and weight; the bound i + 2 leaves out an
    // incomplete triple at the end.
    for (size_t i = 0; i + 2 < m_vDropRates.size(); i += 3) {
        entries.push_back({m_vDropRates[i], m_vDropRates[i + 1], m_vDropRates[i + 2], 0});
    }
    // No entry supplies more than half of the placeholders, but at least
    // one; once every weighted entry is at its cap the rest is drawn by
    // weight alone, and without any weight the six plain colours are dealt.
    const int cap = std::max(1, count / 2);
    for (int n = 0; n < count; ++n) {
        int drawn = s_drawUnderCap(entries, cap);
        if (drawn < 0) {
            // With one weighted entry and 10 placeholders the cap is 5: five draws succeed above,
            // and the other five come from here, where the cap no longer excludes the entry.
            drawn = s_drawUnderCap(entries, INT32_MAX);
        }
        if (drawn < 0) {
            deal.push_back(static_cast<uint8_t>(Vesk_Helper::rndInt(ITEM_COLOUR_FIRST, ITEM_COLOUR_LAST)));
            deal.push_back(SPECIAL_PLAIN);
            continue;
        }
        s_RateEntry& entry = entries[static_cast<size_t>(drawn)];
        ++entry.dealt;
        deal.push_back(entry.type);
        deal.push_back(entry.special);
    }
}

void GameModel_Chessboard::chessboard_init_comb() {
    std::vector<uint8_t> deal;
    chessboard_init_builder(deal);
    size_t next = 0;
    for (GameModel_ChessCell& cell : m_vCells) {
        // A pair is offered to each cell, but next advances only when layout_begin_init reports
        // that it used the pair, so fixed cells do not consume the deal.
        if (next + 1 < deal.size()) {
            if (cell.layout_begin_init(deal[next], deal[next + 1])) {
                next += 2;
            }
        } else {
            cell.layout_begin_init(ITEM_EMPTY, SPECIAL_PLAIN);
        }
    }
    test_show_map(false);

    // Ends when the runs cannot be broken up, a move exists, the limit is reached or a reshuffle
    // succeeds. A failed reshuffle goes round again.
    for (int reshuffles = 0;; ++reshuffles) {
        if (chessboard_comb(true) == -1) {
            break;
        }
        resetAllStepInfos();
        if (findCanRemove()) {
            break;
        }
        if (reshuffles >= s_nMaxInitReshuffles) {
            ENG_LOG("chessboard init: no move after %d reshuffles, board kept", reshuffles);
            break;
        }
        // The deal has been placed by now, so its storage can serve as scratch.
        if (chessboard_reset_comb(deal)) {
            test_show_map(false);
            break;
        }
    }
    resetAllStepInfos();
    for (GameModel_ChessCell& cell : m_vCells) {
        cell.layout_begin_end();
    }
}

// Returns the number of passes once a pass finds no run, or -1 when a run has no exchangeable cell
// or the passes exceed their limit. With ignoreLocks false, cells with a locked sky layer are not
// used as swap targets.
int GameModel_Chessboard::chessboard_comb(bool ignoreLocks) {
    const int cols = m_nCols;
    const int rows = m_nRows;
    for (int passes = 1;; ++passes) {
        const bool found = piece_findRemoveRuns();
        test_show_map(false);
        test_show_map(true);

        bool failed = false;
        std::vector<t_chess_pos>& candidates = m_vPosScratch;
        candidates.clear();
        const auto take = [&](int x, int y) {
            const GameModel_ChessCell* cell = getCellInfo(x, y);
            if (cell != nullptr && cell->canExchangeForReset()) {
                candidates.push_back(t_chess_pos{static_cast<uint8_t>(x), static_cast<uint8_t>(y)});
                return true;
            }
            return false;
        };
        // The first exchangeable cell after the pivot up to `high`, else
        // before it down to `low`, along a row (horizontal) or a column.
        const auto takeAlong = [&](const GameModel_PieceRemove& run, bool horizontal) {
            // For a horizontal run from x = 2 to 4 with pivot 3, x = 4 is tried first, then x = 2.
            const int pivot = horizontal ? run.m_nX : run.m_nY;
            const int low = horizontal ? run.m_nMinX : run.m_nMinY;
            const int high = horizontal ? run.m_nMaxX : run.m_nMaxY;
            const auto at = [&](int i) { return horizontal ? take(i, run.m_nY) : take(run.m_nX, i); };
            for (int i = pivot + 1; i <= high; ++i) {
                if (at(i)) {
                    return;
                }
            }
            for (int i = pivot - 1; i >= low; --i) {
                if (at(i)) {
                    return;
                }
            }
            ENG_LOG("no way remove items[%d - %d]", low, high);
            failed = true;
        };
        // Moving the pivot breaks both parts of a run at once. If it is fixed, each part needs a
        // cell of its own to be moved.
        for (const GameModel_PieceRemove& run : m_vRemoveRuns) {
            if (take(run.m_nX, run.m_nY)) {
                continue;
            }
            if (run.hasHorizontalPart()) {
                takeAlong(run, true);
            }
            if (run.hasVerticalPart()) {
                takeAlong(run, false);
            }
        }

        for (const t_chess_pos& c : candidates) {
            const int x = c.x;
            const int y = c.y;
            bool kept = false;
            for (int r = 0; r < rows && !kept; ++r) {
                for (int k = 0; k < cols && !kept; ++k) {
                    // Walks diagonally with wrap-around, shifted by one column per round: from
                    // (2,3) on a 9 x 9 board the first targets are (3,4) and (4,5), and the second
                    // round starts at (3,3).
                    const int tx = (x + k + r) % cols;
                    const int ty = (y + k) % rows;
                    if (tx == x && ty == y) {
                        continue;
                    }
                    const GameModel_ChessCell* target = getCellInfo(tx, ty);
                    if (!ignoreLocks && target->m_sky.isLock()) {
                        continue;
                    }
                    if (!canSwapByReset(getCellInfo(x, y), tx, ty)) {
                        continue;
                    }
                    // The swap is made on the board because canRemove judges the cells as they
                    // stand. It is kept only if neither end can be removed; otherwise it is
                    // undone. A candidate without a fitting target stays for the next pass.
                    piece_info_swap(x, y, tx, ty);
                    if (!canRemove(tx, ty) && !canRemove(x, y)) {
                        kept = true;
                    } else {
                        piece_info_swap(x, y, tx, ty);
                    }
                }
            }
        }

        test_show_map(false);
        if (failed || passes > s_nMaxCombPasses) {
            return -1;
        }
        if (!found) {
            return passes;
        }
    }
}

// Returns true only when a shuffle left a board with a move. The attempts counter carries the
// outcome: 0 means success, and the early failures force it to at least 1.
bool GameModel_Chessboard::chessboard_reset_comb(std::vector<uint8_t>& scratch) {
    // One seed from the clock per reshuffle; its shuffles then follow one
    // another in the generator's sequence.
    Vesk_Rand48::seed(Vesk_Helper::time_now());
    s_Rand48Engine engine;

    int attempts = 0;
    std::vector<uint8_t>& order = m_vColourScratch;
    for (;;) {
        scratch.clear();
        order.clear();
        for (size_t i = 0; i < m_vCells.size(); ++i) {
            if (m_vCells[i].layout_begin_reset()) {
                // Cell indices are stored as bytes, so the board may have at most 256 cells.
                scratch.push_back(static_cast<uint8_t>(i));
                order.push_back(static_cast<uint8_t>(i));
            }
        }
        if (order.size() < 2) {
            attempts = std::max(attempts, 1);
            break;
        }
        Vesk_DefaultEngine::shuffle(order.begin(), order.end(), engine);
        // The swaps act one after another on the changing board, so no piece is lost or doubled,
        // though the result is not simply the shuffled order. With scratch 3, 5, 7 and order 5, 7,
        // 3, pieces a, b, c become b, a, c, then b, c, a, and finally a, c, b.
        for (size_t i = 0; i < order.size(); ++i) {
            exchangeItems(scratch[i], order[i]);
        }
        if (chessboard_comb(false) == -1) {
            attempts = std::max(attempts, 1);
            break;
        }
        resetAllStepInfos();
        if (findCanRemove()) {
            attempts = 0;
            break;
        }
        ++attempts;
        // Gives up after s_nMaxResetAttempts + 1 shuffles without a move.
        if (attempts > s_nMaxResetAttempts) {
            break;
        }
    }
    resetAllStepInfos();
    return attempts == 0;
}

void GameModel_Chessboard::exchangeItems(int index1, int index2) {
    // The shuffle can leave an index in its own place, and such a pair needs no swap.
    if (index1 == index2) {
        return;
    }
    m_vCells[static_cast<size_t>(index1)].item_swap(&m_vCells[static_cast<size_t>(index2)]);
}
