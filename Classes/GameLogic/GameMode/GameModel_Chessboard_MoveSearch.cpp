#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include "Vesk/Vesk_DefaultEngine.h"

namespace {

struct s_Offset {
    int dx;
    int dy;
};

// Where a rule may apply, relative to the home cell's row or column.
enum class s_Bound {
    None,
    RowAbove0,       // y > 0
    RowBelowTop,     // y < rows - 1
    RowBelowTop2,    // y < rows - 2
    RowBelowTop3,    // y < rows - 3
    RowFrom2,        // y >= 2
    RowInner,        // 1 <= y <= rows - 2
    ColFrom2,        // x >= 2
    ColBelowRight3,  // x < cols - 3
};

// One kind of line move: the tests made from a home cell and the entry
// written when they all hold. The shared test is a same-colour test, or a
// swappable test of the home cell when sharedSwap is set; an absent shared
// test always holds.
struct s_LineRule {
    bool hasShared;
    bool sharedSwap;
    s_Offset shared;
    s_Bound bound;
    int sameCount;
    s_Offset same[2];
    int swapCount;
    s_Offset swap[2];
    uint8_t dir;
    s_Offset mover;
    s_Offset partner1;
    s_Offset partner2;
};

// The rule tables keep one rule to a line.
// clang-format off

// Horizontal runs made by a vertical move; rows outside, columns inside.
const s_LineRule s_verticalMoves[] = {
    {true, false, {1, 0}, s_Bound::RowAbove0, 1, {{2, -1}}, 2, {{2, 0}, {2, -1}}, DIR_UP, {2, -1}, {1, 0}, {0, 0}},
    {true, false, {1, 0}, s_Bound::RowBelowTop, 1, {{2, 1}}, 2, {{2, 0}, {2, 1}}, DIR_DOWN, {2, 1}, {1, 0}, {0, 0}},
    {true, false, {2, 0}, s_Bound::RowAbove0, 1, {{1, -1}}, 2, {{1, 0}, {1, -1}}, DIR_UP, {1, -1}, {2, 0}, {0, 0}},
    {true, false, {2, 0}, s_Bound::RowBelowTop, 1, {{1, 1}}, 2, {{1, 1}, {1, 0}}, DIR_DOWN, {1, 1}, {2, 0}, {0, 0}},
    {true, true, {0, 0}, s_Bound::RowAbove0, 2, {{1, -1}, {2, -1}}, 1, {{0, -1}}, DIR_DOWN, {0, 0}, {1, -1}, {2, -1}},
    {true, true, {0, 0}, s_Bound::RowBelowTop, 2, {{1, 1}, {2, 1}}, 1, {{0, 1}}, DIR_UP, {0, 0}, {1, 1}, {2, 1}},
};

// Vertical runs made by a horizontal move; columns outside, rows inside.
const s_LineRule s_horizontalMoves[] = {
    {true, false, {1, 1}, s_Bound::RowBelowTop2, 1, {{1, 2}}, 2, {{0, 0}, {1, 0}}, DIR_RIGHT, {0, 0}, {1, 1}, {1, 2}},
    {true, false, {1, 1}, s_Bound::RowBelowTop2, 1, {{0, 2}}, 2, {{1, 1}, {0, 1}}, DIR_LEFT, {1, 1}, {0, 0}, {0, 2}},
    {true, false, {0, 1}, s_Bound::RowBelowTop2, 1, {{1, 2}}, 2, {{0, 2}, {1, 2}}, DIR_LEFT, {1, 2}, {0, 0}, {0, 1}},
    {true, false, {1, -1}, s_Bound::RowFrom2, 1, {{1, -2}}, 2, {{0, 0}, {1, 0}}, DIR_RIGHT, {0, 0}, {1, -1}, {1, -2}},
    {true, false, {1, -1}, s_Bound::RowFrom2, 1, {{0, -2}}, 2, {{1, -1}, {0, -1}}, DIR_LEFT, {1, -1}, {0, 0}, {0, -2}},
    {true, false, {0, -1}, s_Bound::RowFrom2, 1, {{1, -2}}, 2, {{1, -2}, {0, -2}}, DIR_LEFT, {1, -2}, {0, 0}, {0, -1}},
    {false, false, {0, 0}, s_Bound::RowInner, 2, {{1, -1}, {1, 1}}, 2, {{0, 0}, {1, 0}},
     DIR_RIGHT, {0, 0}, {1, -1}, {1, 1}},
};

// Runs made by a move along the row; rows outside, columns inside.
const s_LineRule s_alongRowMoves[] = {
    {true, false, {1, 0}, s_Bound::ColFrom2, 1, {{-2, 0}}, 2, {{-1, 0}, {-2, 0}}, DIR_RIGHT, {-2, 0}, {0, 0}, {1, 0}},
    {true, false, {1, 0}, s_Bound::ColBelowRight3, 1, {{3, 0}}, 2, {{3, 0}, {2, 0}}, DIR_LEFT, {3, 0}, {0, 0}, {1, 0}},
};

// Runs made by a move along the column; columns outside, rows inside.
const s_LineRule s_alongColumnMoves[] = {
    {true, false, {0, 1}, s_Bound::RowFrom2, 1, {{0, -2}}, 2, {{0, -1}, {0, -2}}, DIR_UP, {0, -2}, {0, 0}, {0, 1}},
    {true, false, {0, 1}, s_Bound::RowBelowTop3, 1, {{0, 3}}, 2, {{0, 3}, {0, 2}}, DIR_DOWN, {0, 3}, {0, 0}, {0, 1}},
};
// clang-format on

bool s_boundHolds(s_Bound bound, int x, int y, int cols, int rows) {
    switch (bound) {
    case s_Bound::None:
        return true;
    case s_Bound::RowAbove0:
        return y > 0;
    case s_Bound::RowBelowTop:
        return y < rows - 1;
    case s_Bound::RowBelowTop2:
        return y < rows - 2;
    case s_Bound::RowBelowTop3:
        return y < rows - 3;
    case s_Bound::RowFrom2:
        return y >= 2;
    case s_Bound::RowInner:
        return y >= 1 && y <= rows - 2;
    case s_Bound::ColFrom2:
        return x >= 2;
    case s_Bound::ColBelowRight3:
        return x < cols - 3;
    }
    return false;
}

void s_appendCell(std::vector<uint8_t>& entry, int x, int y) {
    entry.push_back(static_cast<uint8_t>(x));
    entry.push_back(static_cast<uint8_t>(y));
}

const s_Offset s_neighbours[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// Runs the rules of one scan from the home cell (x, y); returns whether the
// first rule's shared test held (the scans along a line then skip a cell).
template <size_t N>
bool s_applyRules(GameModel_Chessboard& board, const s_LineRule (&rules)[N], int x, int y) {
    const GameModel_ChessCell* home = board.getCellInfo(x, y);
    const auto same = [&](const s_Offset& o) { return board.IsSame(home, x + o.dx, y + o.dy); };
    const auto swappable = [&](const s_Offset& o) {
        const GameModel_ChessCell* cell = board.getCellInfo(x + o.dx, y + o.dy);
        return cell != nullptr && cell->canSwap();
    };
    bool firstShared = false;
    for (size_t r = 0; r < N; ++r) {
        const s_LineRule& rule = rules[r];
        if (rule.hasShared) {
            const bool held = rule.sharedSwap ? swappable(rule.shared) : same(rule.shared);
            if (r == 0) {
                firstShared = held;
            }
            if (!held) {
                continue;
            }
        }
        if (!s_boundHolds(rule.bound, x, y, board.m_nCols, board.m_nRows)) {
            continue;
        }
        // Every test is free of side effects, so their order only decides
        // how soon a failing rule is left.
        bool ok = true;
        for (int i = 0; ok && i < rule.sameCount; ++i) {
            ok = same(rule.same[i]);
        }
        for (int i = 0; ok && i < rule.swapCount; ++i) {
            ok = swappable(rule.swap[i]);
        }
        if (!ok) {
            continue;
        }
        std::vector<uint8_t> entry;
        entry.reserve(7);
        entry.push_back(rule.dir);
        s_appendCell(entry, x + rule.mover.dx, y + rule.mover.dy);
        s_appendCell(entry, x + rule.partner1.dx, y + rule.partner1.dy);
        s_appendCell(entry, x + rule.partner2.dx, y + rule.partner2.dy);
        board.m_vCanRemoveList.push_back(entry);
    }
    return firstShared;
}

}  // namespace

bool GameModel_Chessboard::findCanRemove() {
    m_vCanRemoveList.clear();
    const int cols = m_nCols;
    const int rows = m_nRows;

    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            s_applyRules(*this, s_verticalMoves, x, y);
        }
    }
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rows; ++y) {
            s_applyRules(*this, s_horizontalMoves, x, y);
        }
    }
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            if (s_applyRules(*this, s_alongRowMoves, x, y)) {
                ++x;
            }
        }
    }
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rows; ++y) {
            if (s_applyRules(*this, s_alongColumnMoves, x, y)) {
                ++y;
            }
        }
    }

    if (m_vCanRemoveList.empty()) {
        // A colour piece next to a jewel is a move, but lists no entry.
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cols; ++x) {
                const GameModel_ChessCell* home = getCellInfo(x, y);
                if (home->m_item.m_nType != ITEM_COLOUR_PIECE || !home->canSwap()) {
                    continue;
                }
                for (const s_Offset& o : s_neighbours) {
                    const GameModel_ChessCell* other = getCellInfo(x + o.dx, y + o.dy);
                    if (other != nullptr && other->m_item.isJewelType() && other->canSwap()) {
                        return true;
                    }
                }
            }
        }
        // Two neighbouring specials combine when swapped; a special names
        // only the first special neighbour it meets.
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cols; ++x) {
                const GameModel_ChessCell* home = getCellInfo(x, y);
                if (!home->m_item.isJewelType() || !home->canSwap() || !home->m_item.isSpecialJewel()) {
                    continue;
                }
                for (const s_Offset& o : s_neighbours) {
                    const GameModel_ChessCell* other = getCellInfo(x + o.dx, y + o.dy);
                    if (other != nullptr && other->m_item.isSpecialJewel() && other->canSwap()) {
                        std::vector<uint8_t> entry;
                        entry.push_back(DIR_NONE);
                        s_appendCell(entry, x, y);
                        s_appendCell(entry, x + o.dx, y + o.dy);
                        m_vCanRemoveList.push_back(entry);
                        break;
                    }
                }
            }
        }
    }

    if (m_vCanRemoveList.empty()) {
        return false;
    }
    Vesk_DefaultEngine::shuffle(m_vCanRemoveList.begin(), m_vCanRemoveList.end());
    return true;
}

void GameModel_Chessboard::piece_setTipsArea(int x, int y, int w, int h) {
    for (size_t i = m_vCanRemoveList.size(); i-- > 0;) {
        const std::vector<uint8_t>& entry = m_vCanRemoveList[i];
        bool inside = true;
        for (size_t k = 1; inside && k + 1 < entry.size(); k += 2) {
            const int cx = entry[k];
            const int cy = entry[k + 1];
            inside = cx >= x && cx < x + w && cy >= y && cy < y + h;
        }
        if (!inside) {
            m_vCanRemoveList.erase(m_vCanRemoveList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

bool GameModel_Chessboard::canRemove(int x, int y) const {
    const GameModel_ChessCell* home = getCellInfo(x, y);
    const auto runLength = [&](int dx, int dy) {
        int count = 0;
        for (int cx = x + dx, cy = y + dy; IsSame(home, cx, cy); cx += dx, cy += dy) {
            ++count;
        }
        return count;
    };
    if (runLength(-1, 0) + runLength(1, 0) + 1 >= 3) {
        return true;
    }
    return runLength(0, -1) + runLength(0, 1) + 1 >= 3;
}

bool GameModel_Chessboard::IsSame(const GameModel_ChessCell* cell, int x, int y) const {
    if (x >= m_nCols || y >= m_nRows || x < 0 || y < 0 || cell == nullptr) {
        return false;
    }
    const GameModel_ChessCell* other = getCellInfo(x, y);
    return cell->canMatchIfSkyLocked() && other->canMatchIfSkyLocked() && IsSame(cell, other);
}

bool GameModel_Chessboard::IsSame(const GameModel_ChessCell* a, const GameModel_ChessCell* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    return b->isSame(a);
}

bool GameModel_Chessboard::canSwapByReset(const GameModel_ChessCell* cell, int x, int y) const {
    if (cell == nullptr) {
        return false;
    }
    return cell->canSwap_layout(getCellInfo(x, y));
}
