#include "GameLogic/GameMode/GameModel_PossibleMoves.h"

#include <cstddef>
#include <utility>

namespace {

struct s_Offset {
    int dx;
    int dy;
};

// One kind of line move: the tests made from a home cell and the entry
// written when they all hold. The shared test is a same-colour test, or a
// swappable test of the home cell when sharedSwap is set; an absent shared
// test always holds. Each rule of the search also has a bound (y > 0 and
// the like); it holds whenever the cells of the rule's same-colour tests
// lie on the board, and the grid's margin matches nothing, so the margin
// stands for it.
struct s_LineRule {
    bool hasShared;
    bool sharedSwap;
    s_Offset shared;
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
constexpr s_LineRule s_verticalMoves[] = {
    {true, false, {1, 0}, 1, {{2, -1}}, 2, {{2, 0}, {2, -1}}, DIR_UP, {2, -1}, {1, 0}, {0, 0}},
    {true, false, {1, 0}, 1, {{2, 1}}, 2, {{2, 0}, {2, 1}}, DIR_DOWN, {2, 1}, {1, 0}, {0, 0}},
    {true, false, {2, 0}, 1, {{1, -1}}, 2, {{1, 0}, {1, -1}}, DIR_UP, {1, -1}, {2, 0}, {0, 0}},
    {true, false, {2, 0}, 1, {{1, 1}}, 2, {{1, 1}, {1, 0}}, DIR_DOWN, {1, 1}, {2, 0}, {0, 0}},
    {true, true, {0, 0}, 2, {{1, -1}, {2, -1}}, 1, {{0, -1}}, DIR_DOWN, {0, 0}, {1, -1}, {2, -1}},
    {true, true, {0, 0}, 2, {{1, 1}, {2, 1}}, 1, {{0, 1}}, DIR_UP, {0, 0}, {1, 1}, {2, 1}},
};

// Vertical runs made by a horizontal move; columns outside, rows inside.
constexpr s_LineRule s_horizontalMoves[] = {
    {true, false, {1, 1}, 1, {{1, 2}}, 2, {{0, 0}, {1, 0}}, DIR_RIGHT, {0, 0}, {1, 1}, {1, 2}},
    {true, false, {1, 1}, 1, {{0, 2}}, 2, {{1, 1}, {0, 1}}, DIR_LEFT, {1, 1}, {0, 0}, {0, 2}},
    {true, false, {0, 1}, 1, {{1, 2}}, 2, {{0, 2}, {1, 2}}, DIR_LEFT, {1, 2}, {0, 0}, {0, 1}},
    {true, false, {1, -1}, 1, {{1, -2}}, 2, {{0, 0}, {1, 0}}, DIR_RIGHT, {0, 0}, {1, -1}, {1, -2}},
    {true, false, {1, -1}, 1, {{0, -2}}, 2, {{1, -1}, {0, -1}}, DIR_LEFT, {1, -1}, {0, 0}, {0, -2}},
    {true, false, {0, -1}, 1, {{1, -2}}, 2, {{1, -2}, {0, -2}}, DIR_LEFT, {1, -2}, {0, 0}, {0, -1}},
    {false, false, {0, 0}, 2, {{1, -1}, {1, 1}}, 2, {{0, 0}, {1, 0}}, DIR_RIGHT, {0, 0}, {1, -1}, {1, 1}},
};

// Runs made by a move along the row; rows outside, columns inside.
constexpr s_LineRule s_alongRowMoves[] = {
    {true, false, {1, 0}, 1, {{-2, 0}}, 2, {{-1, 0}, {-2, 0}}, DIR_RIGHT, {-2, 0}, {0, 0}, {1, 0}},
    {true, false, {1, 0}, 1, {{3, 0}}, 2, {{3, 0}, {2, 0}}, DIR_LEFT, {3, 0}, {0, 0}, {1, 0}},
};

// Runs made by a move along the column; columns outside, rows inside.
constexpr s_LineRule s_alongColumnMoves[] = {
    {true, false, {0, 1}, 1, {{0, -2}}, 2, {{0, -1}, {0, -2}}, DIR_UP, {0, -2}, {0, 0}, {0, 1}},
    {true, false, {0, 1}, 1, {{0, 3}}, 2, {{0, 3}, {0, 2}}, DIR_DOWN, {0, 3}, {0, 0}, {0, 1}},
};
// clang-format on

const s_Offset s_neighbours[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

}  // namespace

void GameModel_PossibleMoves::add(uint8_t dir, int x1, int y1, int x2, int y2, int x3, int y3) {
    push(7, {dir, x1, y1, x2, y2, x3, y3});
}

void GameModel_PossibleMoves::addPair(int x1, int y1, int x2, int y2) { push(5, {DIR_NONE, x1, y1, x2, y2, 0, 0}); }

void GameModel_PossibleMoves::push(uint8_t length, const int (&bytes)[7]) {
    Move move;
    move.length = length;
    for (size_t i = 0; i < length; ++i) {
        move.bytes[i] = static_cast<uint8_t>(bytes[i]);
    }
    m_vMoves.push_back(move);
}

namespace {

// The grid's codes as the scans read them: one home colour against the
// other codes around it.
struct s_GridView {
    const uint8_t* other;
    const uint8_t* flags;
    int stride;
    bool swappable(int i) const { return (flags[i] & GameModel_MatchGrid::FLAG_SWAPPABLE) != 0; }
};

// One rule of a scan tried from the home cell (x, y) at grid index h, whose
// home code is `colour`. The rule is a constant, so each rule compiles to
// its own few tests.
template <size_t N, const s_LineRule (&Rules)[N], size_t R, typename Add>
void s_tryRule(const s_GridView& grid, int x, int y, int h, uint8_t colour, bool& firstShared, Add& add) {
    constexpr s_LineRule rule = Rules[R];
    const int stride = grid.stride;
    const auto at = [h, stride](const s_Offset& o) { return h + o.dx + o.dy * stride; };
    const auto same = [&grid, colour](int i) { return grid.other[i] == colour; };
    if constexpr (rule.hasShared) {
        const bool held = rule.sharedSwap ? grid.swappable(at(rule.shared)) : same(at(rule.shared));
        if constexpr (R == 0) {
            firstShared = held;
        }
        if (!held) {
            return;
        }
    }
    // Every test is free of side effects, so their order only decides how
    // soon a failing rule is left.
    if (!same(at(rule.same[0])) || (rule.sameCount > 1 && !same(at(rule.same[1])))) {
        return;
    }
    if (!grid.swappable(at(rule.swap[0])) || (rule.swapCount > 1 && !grid.swappable(at(rule.swap[1])))) {
        return;
    }
    add(rule.dir, x + rule.mover.dx, y + rule.mover.dy, x + rule.partner1.dx, y + rule.partner1.dy,
        x + rule.partner2.dx, y + rule.partner2.dy);
}

// Runs the rules of one scan from the home cell (x, y) at grid index h, in
// table order; returns whether the first rule's shared test held (the
// scans along a line then skip a cell).
template <size_t N, const s_LineRule (&Rules)[N], typename Add, size_t... R>
bool s_applyRules(const s_GridView& grid, uint8_t colour, int x, int y, int h, Add& add, std::index_sequence<R...>) {
    if (colour == GameModel_MatchGrid::s_nNoHome) {
        // Every rule tests the home cell's colour at least once.
        return false;
    }
    bool firstShared = false;
    (s_tryRule<N, Rules, R>(grid, x, y, h, colour, firstShared, add), ...);
    return firstShared;
}

// One scan: every cell of the board as the home cell, rows outside and
// columns inside, or columns outside; a scan along a line skips the cell
// after one whose first shared test held.
template <size_t N, const s_LineRule (&Rules)[N], bool RowsOutside, bool SkipAfterShared, typename Add>
void s_scan(const GameModel_MatchGrid& grid, Add& add) {
    const s_GridView view{grid.otherCodes(), grid.flagCodes(), grid.stride()};
    const uint8_t* home = grid.homeCodes();
    const int outer = RowsOutside ? grid.rows() : grid.cols();
    const int inner = RowsOutside ? grid.cols() : grid.rows();
    // The grid's index(x, y) from the stride held here: each move found is
    // a byte store, after which the grid's stride would be read again.
    const int stride = view.stride;
    const int origin = grid.index(0, 0);
    for (int o = 0; o < outer; ++o) {
        for (int i = 0; i < inner; ++i) {
            const int x = RowsOutside ? i : o;
            const int y = RowsOutside ? o : i;
            const int h = origin + x + y * stride;
            const bool shared = s_applyRules<N, Rules>(view, home[h], x, y, h, add, std::make_index_sequence<N>());
            if (SkipAfterShared && shared) {
                ++i;
            }
        }
    }
}

}  // namespace

void GameModel_PossibleMoves::search(const GameModel_MatchGrid& grid) {
    const int cols = grid.cols();
    const int rows = grid.rows();
    const size_t capacity = static_cast<size_t>(s_nMaxMovesPerCell) * static_cast<size_t>(cols * rows);
    if (m_vMoves.capacity() < capacity) {
        m_vMoves.reserve(capacity);
    }
    m_vMoves.clear();
    m_bColourPieceMove = false;
    m_bFound = true;
    m_nVersion = grid.version();

    const auto add = [this](uint8_t dir, int x1, int y1, int x2, int y2, int x3, int y3) {
        this->add(dir, x1, y1, x2, y2, x3, y3);
    };
    s_scan<6, s_verticalMoves, true, false>(grid, add);
    s_scan<7, s_horizontalMoves, false, false>(grid, add);
    s_scan<2, s_alongRowMoves, true, true>(grid, add);
    s_scan<2, s_alongColumnMoves, false, true>(grid, add);
    if (!m_vMoves.empty()) {
        return;
    }
    // A colour piece next to a jewel is a move, but lists no entry.
    m_bColourPieceMove = findColourPieceMove(grid);
    if (!m_bColourPieceMove) {
        findSpecialPairs(grid);
    }
}

namespace {

// For every cell with all the `home` flags, in board order, its first
// neighbour (left, right, below, above) with all the `other` flags is given
// to `found`, which returns true to end the search; true when it ended so.
template <typename Found>
bool s_findNeighbourPairs(const GameModel_MatchGrid& grid, uint8_t home, uint8_t other, Found found) {
    for (int y = 0; y < grid.rows(); ++y) {
        for (int x = 0; x < grid.cols(); ++x) {
            if ((grid.flags(grid.index(x, y)) & home) != home) {
                continue;
            }
            for (const s_Offset& o : s_neighbours) {
                if ((grid.flags(grid.index(x + o.dx, y + o.dy)) & other) == other) {
                    if (found(x, y, x + o.dx, y + o.dy)) {
                        return true;
                    }
                    break;
                }
            }
        }
    }
    return false;
}

}  // namespace

bool GameModel_PossibleMoves::findColourPieceMove(const GameModel_MatchGrid& grid) const {
    return s_findNeighbourPairs(grid, GameModel_MatchGrid::FLAG_COLOUR_PIECE | GameModel_MatchGrid::FLAG_SWAPPABLE,
                                GameModel_MatchGrid::FLAG_JEWEL | GameModel_MatchGrid::FLAG_SWAPPABLE,
                                [](int, int, int, int) { return true; });
}

void GameModel_PossibleMoves::findSpecialPairs(const GameModel_MatchGrid& grid) {
    // Two neighbouring specials combine when swapped; a special names only
    // the first special neighbour it meets.
    s_findNeighbourPairs(
        grid, GameModel_MatchGrid::FLAG_JEWEL | GameModel_MatchGrid::FLAG_SWAPPABLE | GameModel_MatchGrid::FLAG_SPECIAL,
        GameModel_MatchGrid::FLAG_SPECIAL | GameModel_MatchGrid::FLAG_SWAPPABLE,
        [this](int x1, int y1, int x2, int y2) {
            addPair(x1, y1, x2, y2);
            return false;
        });
}
