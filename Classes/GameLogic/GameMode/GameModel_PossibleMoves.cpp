#include "GameLogic/GameMode/GameModel_PossibleMoves.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "GameLogic/GameMode/GameModel_MatchLanes.h"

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

using s_Lanes = GameModel_MatchLanes;
using s_Codes16 = s_Lanes::Codes;
using s_Tests16 = s_Lanes::Tests;
constexpr int s_nLanes = GameModel_PossibleMoves::s_nLanes;
static_assert(s_nLanes == s_Lanes::s_nLanes, "the search's stretches are the lanes");

// Sixteen home cells of a row from grid index h on, with the tests the
// rules make from them: the cell at an offset offers the home cell's colour,
// or can be swapped. The margin matches nothing and cannot be swapped, so a
// test of a cell off the board fails.
struct s_Row {
    const uint8_t* other;
    const uint8_t* swap;
    int h;
    int stride;
    s_Codes16 home;
    s_Tests16 same(const s_Offset& o) const { return s_Lanes::same(home, other + h + o.dx + o.dy * stride); }
    s_Tests16 swappable(const s_Offset& o) const { return s_Lanes::loadTests(swap + h + o.dx + o.dy * stride); }
};

// The cells of the row where rule R of a scan holds. Each rule is a
// constant, so it compiles to its own few tests.
template <size_t N, const s_LineRule (&Rules)[N], size_t R>
s_Tests16 s_ruleTests(const s_Row& row) {
    constexpr s_LineRule rule = Rules[R];
    s_Tests16 tests = row.same(rule.same[0]);
    if constexpr (rule.sameCount > 1) {
        tests &= row.same(rule.same[1]);
    }
    tests &= row.swappable(rule.swap[0]);
    if constexpr (rule.swapCount > 1) {
        tests &= row.swappable(rule.swap[1]);
    }
    if constexpr (rule.hasShared) {
        tests &= rule.sharedSwap ? row.swappable(rule.shared) : row.same(rule.shared);
    }
    return tests;
}

// The bits of every rule of a scan into bits[0..N), on the valid cells;
// returns them together.
template <size_t N, const s_LineRule (&Rules)[N], size_t... R>
uint16_t s_scanRow(const s_Row& row, uint16_t valid, uint16_t* bits, std::index_sequence<R...>) {
    ((bits[R] = static_cast<uint16_t>(s_Lanes::bits(s_ruleTests<N, Rules, R>(row)) & valid)), ...);
    return static_cast<uint16_t>((bits[R] | ... | 0));
}

// Adds the moves of the rules of a scan whose bit j is set, for the home
// cell (x, y), in table order: the cell's rules are gathered into one mask
// first, so the loop branches once per move rather than once per rule.
template <size_t N, const s_LineRule (&Rules)[N], typename Add, size_t... R>
void s_addMoves(const uint16_t* bits, int j, int x, int y, Add& add, std::index_sequence<R...>) {
    unsigned rules = 0;
    ((rules |= ((static_cast<unsigned>(bits[R]) >> j) & 1u) << R), ...);
    for (; rules != 0; rules &= rules - 1) {
        const s_LineRule& rule = Rules[__builtin_ctz(rules)];
        add(rule.dir, x + rule.mover.dx, y + rule.mover.dy, x + rule.partner1.dx, y + rule.partner1.dy,
            x + rule.partner2.dx, y + rule.partner2.dy);
    }
}

// Where each scan's rules start among the s_nLineRules.
constexpr size_t s_nVerticalFirst = 0;
constexpr size_t s_nHorizontalFirst = s_nVerticalFirst + std::size(s_verticalMoves);
constexpr size_t s_nAlongRowFirst = s_nHorizontalFirst + std::size(s_horizontalMoves);
constexpr size_t s_nAlongColumnFirst = s_nAlongRowFirst + std::size(s_alongRowMoves);
static_assert(s_nAlongColumnFirst + std::size(s_alongColumnMoves) == GameModel_PossibleMoves::s_nLineRules,
              "every rule has its bits");
// The scans, in their order.
enum s_Scan { SCAN_VERTICAL, SCAN_HORIZONTAL, SCAN_ALONG_ROW, SCAN_ALONG_COLUMN };

}  // namespace

void GameModel_PossibleMoves::push(uint8_t length, const int (&bytes)[7]) {
    Move move;
    move.length = length;
    for (size_t i = 0; i < length; ++i) {
        move.bytes[i] = static_cast<uint8_t>(bytes[i]);
    }
    m_vMoves.push_back(move);
}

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

    refreshRows(grid);
    writeLineMoves();
    if (!m_vMoves.empty()) {
        return;
    }
    // A colour piece next to a jewel is a move, but lists no entry.
    m_bColourPieceMove = findColourPieceMove(grid);
    if (!m_bColourPieceMove) {
        findSpecialPairs(grid);
    }
}

void GameModel_PossibleMoves::refreshRows(const GameModel_MatchGrid& grid) {
    const int cols = grid.cols();
    const int rows = grid.rows();
    const size_t rowCount = static_cast<size_t>(rows);
    if (!m_bRowsKnown || m_pRowsGrid != &grid || cols != m_nCols || rows != m_nRows) {
        m_nCols = cols;
        m_nRows = rows;
        m_nStretches = (cols + s_nLanes - 1) / s_nLanes;
        m_vLanes.assign(rowCount * static_cast<size_t>(m_nStretches), Lanes());
        m_vStale.assign(rowCount, 1);
        m_vColumnCount.assign(static_cast<size_t>(cols) + 1, 0);
        m_vCells.reserve(rowCount * static_cast<size_t>(cols));
        m_vOrdered.reserve(rowCount * static_cast<size_t>(cols));
        m_pRowsGrid = &grid;
        m_bRowsKnown = true;
    } else {
        // A row's rules read the grid rows from two below to three above it.
        std::fill(m_vStale.begin(), m_vStale.end(), 0);
        for (int changed = 0; changed < rows; ++changed) {
            if (grid.rowVersion(changed) > m_nRowsVersion) {
                const int last = std::min(rows - 1, changed + 2);
                for (int y = std::max(0, changed - 3); y <= last; ++y) {
                    m_vStale[static_cast<size_t>(y)] = 1;
                }
            }
        }
    }
    m_nRowsVersion = grid.version();

    const uint8_t* const other = grid.otherCodes();
    const uint8_t* const swap = grid.swapCodes();
    const uint8_t* const home = grid.homeCodes();
    const int stride = grid.stride();
    for (int y = 0; y < rows; ++y) {
        if (m_vStale[static_cast<size_t>(y)] == 0) {
            continue;
        }
        for (int stretch = 0; stretch < m_nStretches; ++stretch) {
            const int x0 = stretch * s_nLanes;
            const int width = std::min(s_nLanes, cols - x0);
            const uint16_t valid = static_cast<uint16_t>((1u << width) - 1u);
            const int h = grid.index(x0, y);
            const s_Row row{other, swap, h, stride, s_Lanes::loadCodes(home + h)};
            // Worked out in locals and stored at the end: a store between
            // the reads would make the compiler read the codes again.
            uint16_t bits[s_nLineRules];
            uint16_t scans[4];
            scans[SCAN_VERTICAL] = s_scanRow<std::size(s_verticalMoves), s_verticalMoves>(
                row, valid, bits + s_nVerticalFirst, std::make_index_sequence<std::size(s_verticalMoves)>());
            scans[SCAN_HORIZONTAL] = s_scanRow<std::size(s_horizontalMoves), s_horizontalMoves>(
                row, valid, bits + s_nHorizontalFirst, std::make_index_sequence<std::size(s_horizontalMoves)>());
            scans[SCAN_ALONG_ROW] = s_scanRow<std::size(s_alongRowMoves), s_alongRowMoves>(
                row, valid, bits + s_nAlongRowFirst, std::make_index_sequence<std::size(s_alongRowMoves)>());
            scans[SCAN_ALONG_COLUMN] = s_scanRow<std::size(s_alongColumnMoves), s_alongColumnMoves>(
                row, valid, bits + s_nAlongColumnFirst, std::make_index_sequence<std::size(s_alongColumnMoves)>());
            const uint16_t right = static_cast<uint16_t>(s_Lanes::bits(row.same({1, 0})) & valid);
            const uint16_t above = static_cast<uint16_t>(s_Lanes::bits(row.same({0, 1})) & valid);
            Lanes& lanes = m_vLanes[static_cast<size_t>(y * m_nStretches + stretch)];
            std::copy(bits, bits + s_nLineRules, lanes.rules);
            std::copy(scans, scans + 4, lanes.scans);
            lanes.matchesRight = right;
            lanes.matchesAbove = above;
        }
    }
}

void GameModel_PossibleMoves::writeLineMoves() {
    const auto add = [this](uint8_t dir, int x1, int y1, int x2, int y2, int x3, int y3) {
        push(7, {dir, x1, y1, x2, y2, x3, y3});
    };
    // The cells of a scan with rows outside, in their order.
    const auto forRowOrder = [this](int scan, const auto& use) {
        for (int y = 0; y < m_nRows; ++y) {
            for (int stretch = 0; stretch < m_nStretches; ++stretch) {
                const Lanes& lanes = m_vLanes[static_cast<size_t>(y * m_nStretches + stretch)];
                for (unsigned cells = lanes.scans[scan]; cells != 0; cells &= cells - 1) {
                    const int j = __builtin_ctz(cells);
                    use(lanes, j, stretch * s_nLanes + j, y);
                }
            }
        }
    };
    const auto forColumnOrder = [this](int scan, const auto& use) {
        columnOrder(scan);
        for (const uint16_t cell : m_vCells) {
            const int x = cell % 256;
            const int y = cell / 256;
            use(lanesAt(x, y), x % s_nLanes, x, y);
        }
    };

    forRowOrder(SCAN_VERTICAL, [&](const Lanes& lanes, int j, int x, int y) {
        s_addMoves<std::size(s_verticalMoves), s_verticalMoves>(lanes.rules + s_nVerticalFirst, j, x, y, add,
                                                                std::make_index_sequence<std::size(s_verticalMoves)>());
    });
    forColumnOrder(SCAN_HORIZONTAL, [&](const Lanes& lanes, int j, int x, int y) {
        s_addMoves<std::size(s_horizontalMoves), s_horizontalMoves>(
            lanes.rules + s_nHorizontalFirst, j, x, y, add, std::make_index_sequence<std::size(s_horizontalMoves)>());
    });
    forRowOrder(SCAN_ALONG_ROW, [&](const Lanes& lanes, int j, int x, int y) {
        if (alongRowReaches(x, y)) {
            s_addMoves<std::size(s_alongRowMoves), s_alongRowMoves>(
                lanes.rules + s_nAlongRowFirst, j, x, y, add, std::make_index_sequence<std::size(s_alongRowMoves)>());
        }
    });
    forColumnOrder(SCAN_ALONG_COLUMN, [&](const Lanes& lanes, int j, int x, int y) {
        if (alongColumnReaches(x, y)) {
            s_addMoves<std::size(s_alongColumnMoves), s_alongColumnMoves>(
                lanes.rules + s_nAlongColumnFirst, j, x, y, add,
                std::make_index_sequence<std::size(s_alongColumnMoves)>());
        }
    });
}

void GameModel_PossibleMoves::columnOrder(int scan) {
    // The cells in board order, then sorted by column, keeping the rows'
    // order (a counting sort).
    m_vCells.clear();
    std::fill(m_vColumnCount.begin(), m_vColumnCount.end(), 0);
    for (int y = 0; y < m_nRows; ++y) {
        for (int stretch = 0; stretch < m_nStretches; ++stretch) {
            const Lanes& lanes = m_vLanes[static_cast<size_t>(y * m_nStretches + stretch)];
            for (unsigned cells = lanes.scans[scan]; cells != 0; cells &= cells - 1) {
                const int x = stretch * s_nLanes + __builtin_ctz(cells);
                m_vCells.push_back(static_cast<uint16_t>(x + 256 * y));
                ++m_vColumnCount[static_cast<size_t>(x) + 1];
            }
        }
    }
    if (m_vCells.size() < 2) {
        return;
    }
    for (size_t x = 1; x < m_vColumnCount.size(); ++x) {
        m_vColumnCount[x] = static_cast<uint16_t>(m_vColumnCount[x] + m_vColumnCount[x - 1]);
    }
    m_vOrdered.resize(m_vCells.size());
    for (const uint16_t cell : m_vCells) {
        m_vOrdered[m_vColumnCount[cell % 256]++] = cell;
    }
    m_vCells.swap(m_vOrdered);
}

bool GameModel_PossibleMoves::alongRowReaches(int x, int y) const {
    // From the first cell of a stretch of cells that each match their right
    // neighbour, the scan reaches every other cell.
    int matching = 0;
    for (int cx = x - 1; cx >= 0 && ((lanesAt(cx, y).matchesRight >> (cx % s_nLanes)) & 1u) != 0; --cx) {
        ++matching;
    }
    return matching % 2 == 0;
}

bool GameModel_PossibleMoves::alongColumnReaches(int x, int y) const {
    int matching = 0;
    for (int cy = y - 1; cy >= 0 && ((lanesAt(x, cy).matchesAbove >> (x % s_nLanes)) & 1u) != 0; --cy) {
        ++matching;
    }
    return matching % 2 == 0;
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
