#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>

#include "GameLogic/GameMode/GameModel_MatchLanes.h"

namespace {

// The last column (or row) from `from` on, stepping by (dx, dy), whose cell
// matches `home`; `from` itself when the next one does not.
int s_runEnd(const GameModel_Chessboard& board, const GameModel_ChessCell* home, int x, int y, int dx, int dy) {
    int cx = x;
    int cy = y;
    while (board.IsSame(home, cx + dx, cy + dy)) {
        cx += dx;
        cy += dy;
    }
    return dx != 0 ? cx : cy;
}

// How many cells after the grid cell h, stepping by `step`, match it (the
// grid's same(h, p) over its codes in grid order). The codes are read
// through the pointers the caller took once: the runs it records are byte
// stores, after which a vector's data pointer would be read again.
int s_runLength(const uint8_t* homeCodes, const uint8_t* otherCodes, int h, int step) {
    const uint8_t colour = homeCodes[h];
    int length = 0;
    while (otherCodes[h + (length + 1) * step] == colour) {
        ++length;
    }
    return length;
}

GameModel_PieceRemove s_makeRun(int pivotX, int pivotY, int minX, int maxX, int minY, int maxY) {
    GameModel_PieceRemove run;
    run.m_bFusion = 0;
    run.m_nFusionKind = SPECIAL_ROW;
    run.m_nX = static_cast<uint8_t>(pivotX);
    run.m_nY = static_cast<uint8_t>(pivotY);
    run.m_nMinX = static_cast<uint8_t>(minX);
    run.m_nMaxX = static_cast<uint8_t>(maxX);
    run.m_nMinY = static_cast<uint8_t>(minY);
    run.m_nMaxY = static_cast<uint8_t>(maxY);
    return run;
}

bool s_crosses(const GameModel_PieceRemove& horizontal, const GameModel_PieceRemove& vertical) {
    return vertical.m_nMinY <= horizontal.m_nY && horizontal.m_nY <= vertical.m_nMaxY &&
           horizontal.m_nMinX <= vertical.m_nX && vertical.m_nX <= horizontal.m_nMaxX;
}

}  // namespace

bool GameModel_Chessboard::piece_findRemoveRuns() {
    resetRemoveInfos();
    const int cols = m_nCols;
    const int rows = m_nRows;
    // The runs depend only on the grid's codes: a state searched before
    // without a run has none now either (the round's end checks a settled
    // board again).
    const uint64_t version = m_matchGrid.build(m_vCells, cols, rows);
    if (m_bNoRunsKnown && version == m_nNoRunsVersion) {
        return false;
    }
    const uint8_t* const homeCodes = m_matchGrid.homeCodes();
    const uint8_t* const otherCodes = m_matchGrid.otherCodes();
    const int stride = m_matchGrid.stride();
    // The grid's index(x, y), with the stride held here for the same reason.
    const auto at = [stride](int x, int y) {
        return x + GameModel_MatchGrid::s_nMargin + (y + GameModel_MatchGrid::s_nMargin) * stride;
    };

    std::vector<GameModel_PieceRemove>& horizontal = m_vRowRuns;
    horizontal.clear();
    std::vector<GameModel_PieceRemove>& vertical = m_vColumnRuns;
    vertical.clear();
    // A run is looked for only where a cell matches the next two cells
    // (a run of three or more starts there), found sixteen cells at a time;
    // the scans visit those cells in their order and skip the cells of a
    // run found, as a scan of every cell does (a cell that matches fewer
    // cells after it starts no run and moves the scan on by one cell only).
    constexpr int s_maxMaskCells = 64;
    uint64_t columnStarts[s_maxMaskCells];
    const bool masked = cols <= s_maxMaskCells && rows - 2 <= s_maxMaskCells;
    const auto runStarts = [&](int h, int step, int count) {
        return GameModel_MatchLanes::sameAsNext(homeCodes, otherCodes, h, step, count) &
               GameModel_MatchLanes::sameAsNext(homeCodes, otherCodes, h, 2 * step, count);
    };
    if (masked) {
        std::fill_n(columnStarts, cols, uint64_t{0});
        for (int y = 0; y + 2 < rows; ++y) {
            for (uint64_t starts = runStarts(at(0, y), stride, cols); starts != 0; starts &= starts - 1) {
                columnStarts[__builtin_ctzll(starts)] |= uint64_t{1} << y;
            }
        }
    }
    const auto scanLine = [&](uint64_t starts, int limit, const auto& runAt) {
        for (int i = 0; starts != 0; starts &= starts - 1) {
            const int start = __builtin_ctzll(starts);
            if (start >= i && start < limit) {
                i = runAt(start);
            }
        }
    };
    for (int y = 0; y < rows; ++y) {
        const auto runAt = [&](int x) {
            const int end = x + s_runLength(homeCodes, otherCodes, at(x, y), 1);
            if (end >= x + 2) {
                horizontal.push_back(s_makeRun(x, y, x, end, 0, 0));
                return end + 1;
            }
            return x + 1;
        };
        if (masked) {
            scanLine(runStarts(at(0, y), 1, std::max(cols - 2, 0)), cols - 2, runAt);
        } else {
            for (int x = 0; x < cols - 2;) {
                x = runAt(x);
            }
        }
    }
    for (int x = 0; x < cols; ++x) {
        const auto runAt = [&](int y) {
            const int end = y + s_runLength(homeCodes, otherCodes, at(x, y), stride);
            if (end >= y + 2) {
                // The pivot of a vertical run is its top cell.
                vertical.push_back(s_makeRun(x, end, 0, 0, y, end));
                return end + 1;
            }
            return y + 1;
        };
        if (masked) {
            scanLine(columnStarts[x], rows - 2, runAt);
        } else {
            for (int y = 0; y < rows - 2;) {
                y = runAt(y);
            }
        }
    }

    if (horizontal.empty() || vertical.empty()) {
        m_vRemoveRuns = horizontal.empty() ? vertical : horizontal;
        m_bNoRunsKnown = m_vRemoveRuns.empty();
        m_nNoRunsVersion = version;
        return !m_vRemoveRuns.empty();
    }

    // At most one crossing is merged per search: the last horizontal run that
    // crosses a vertical one takes the last such vertical run's column and
    // rows; every vertical run crossing it is dropped.
    for (size_t h = horizontal.size(); h-- > 0;) {
        bool merged = false;
        for (size_t v = vertical.size(); v-- > 0;) {
            if (!s_crosses(horizontal[h], vertical[v])) {
                continue;
            }
            if (!merged) {
                horizontal[h].m_nX = vertical[v].m_nX;
                horizontal[h].m_nMinY = vertical[v].m_nMinY;
                horizontal[h].m_nMaxY = vertical[v].m_nMaxY;
                merged = true;
            }
            vertical.erase(vertical.begin() + static_cast<std::ptrdiff_t>(v));
        }
        if (merged) {
            break;
        }
    }
    m_vRemoveRuns.assign(horizontal.rbegin(), horizontal.rend());
    m_vRemoveRuns.insert(m_vRemoveRuns.end(), vertical.rbegin(), vertical.rend());
    return true;
}

bool GameModel_Chessboard::piece_check_canRemove() {
    if (!piece_findRemoveRuns()) {
        // Goal pieces that reached their exit cells make a frame of their own.
        return checkTargetPieceCollected();
    }
    checkFusionInfo();
    return true;
}

bool GameModel_Chessboard::getRemoveInfo(GameModel_PieceRemove& run) const {
    run.m_nMinX = 0;
    run.m_nMaxX = 0;
    run.m_nMinY = 0;
    run.m_nMaxY = 0;
    const int x = run.m_nX;
    const int y = run.m_nY;
    const GameModel_ChessCell* home = getCellInfo(x, y);
    bool found = false;
    const int left = s_runEnd(*this, home, x, y, -1, 0);
    const int right = s_runEnd(*this, home, x, y, 1, 0);
    if (right - left + 1 >= 3) {
        run.m_nMinX = static_cast<uint8_t>(left);
        run.m_nMaxX = static_cast<uint8_t>(right);
        found = true;
    }
    const int bottom = s_runEnd(*this, home, x, y, 0, -1);
    const int top = s_runEnd(*this, home, x, y, 0, 1);
    if (top - bottom + 1 >= 3) {
        run.m_nMinY = static_cast<uint8_t>(bottom);
        run.m_nMaxY = static_cast<uint8_t>(top);
        found = true;
    }
    return found;
}

void GameModel_Chessboard::checkFusionInfo() {
    for (GameModel_PieceRemove& run : m_vRemoveRuns) {
        run.m_bFusion = 0;
        const int width = run.m_nMaxX - run.m_nMinX + 1;
        const int height = run.m_nMaxY - run.m_nMinY + 1;
        uint8_t kind = SPECIAL_PLAIN;
        if (width >= 5 || height >= 5) {
            kind = SPECIAL_COLOUR;
        } else if (width >= 3 && height >= 3) {
            kind = SPECIAL_AREA;
        } else if (width >= 4) {
            kind = SPECIAL_COLUMN;  // four in a row make a column remover
        } else if (height >= 4) {
            kind = SPECIAL_ROW;  // four in a column make a row remover
        }
        GameModel_ChessCell* pivot = getCellInfo(run.m_nX, run.m_nY);
        if (pivot == nullptr) {
            continue;
        }
        if (kind != SPECIAL_PLAIN) {
            run.m_bFusion = 1;
            run.m_nFusionKind = kind;
            if (!pivot->m_sky.isLock()) {
                // The pivot keeps its piece while this step's removals sweep it.
                pivot->m_item.m_nDeleteMode = DELETE_KEPT;
            }
        }
        // The specials the run's cells already hold go off now.
        piece_willRemove_one(run.m_nX, run.m_nY, 0);
        if (run.hasHorizontalPart()) {
            for (int x = run.m_nMinX; x <= run.m_nMaxX; ++x) {
                if (x != run.m_nX) {
                    piece_willRemove_one(x, run.m_nY, 0);
                }
            }
        }
        if (run.hasVerticalPart()) {
            for (int y = run.m_nMinY; y <= run.m_nMaxY; ++y) {
                if (y != run.m_nY) {
                    piece_willRemove_one(run.m_nX, y, 0);
                }
            }
        }
        // A pivot that held a special becomes the new one, not a single removal.
        if (kind != SPECIAL_PLAIN && pivot->m_item.isSpecialJewel()) {
            const int alone = findRemoveAlone(run.m_nX, run.m_nY);
            if (alone >= 0) {
                m_vRemoveAlone.erase(m_vRemoveAlone.begin() + alone);
            }
        }
    }
}
