/*
 * Marks cells for removal, lets the specials among them set off further cells, and later carries
 * the marks out. The shapes work out their cells and hand each to piece_remove_one, which stores
 * the delay in the cell, adds a record to m_vRemoveAlone and calls piece_willRemove_one; that may
 * start another shape, so the chain is recursive. Marking leaves types and covers in place.
 * piece_setGoalStatus_allWillRemovePiece compares piece types, so it has to run before
 * piece_remove_allWillRemovePiece empties the cells and counts the goals.
 */
#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GameLogic/GameMode/GameModel_Notifier.h"
#include "Vesk/Vesk_Helper.h"

namespace {

// Nested colour-piece codes stop growing here, which leaves room for the
// distances the shapes add and for the status (code + 1).
constexpr int s_nMaxCode = 2000000000;

// The code of the colours a colour piece clears when it was set off with
// `delay`. Deeply nested codes saturate at s_nMaxCode.
int s_colorPieceCode(int delay) {
    // A colour piece set off directly already carries this code, so it isn't nested once more.
    if (delay == DELAY_COLOUR_PIECE) {
        return DELAY_COLOUR_PIECE;
    }
    // Any other delay is packed above the colour code: 3 becomes 3000 + DELAY_COLOUR_PIECE. The
    // product is formed in long long because an int would overflow from a delay of about 2.1
    // million.
    const long long code = static_cast<long long>(delay) * 1000 + DELAY_COLOUR_PIECE;
    return static_cast<int>(std::min<long long>(code, s_nMaxCode));
}

bool s_coveredByLockedSky(const GameModel_ChessCell& cell) {
    return cell.m_sky.isLock() && cell.m_sky.m_nType == SKY_COVER;
}

// The larger of the two axis distances, so a diagonal step counts as one: (2, 3) to (5, 4) is 3.
int s_distance(int x1, int y1, int x2, int y2) { return std::max(std::abs(x1 - x2), std::abs(y1 - y2)); }

}  // namespace

// Undoes s_colorPieceCode and returns the delay the colour piece was set off with; the plain
// colour code gives 0. A saturated code doesn't lead back to its delay.
int GameModel_Chessboard::colorPieceDelay(int code) {
    return isRemoveByColorPiece(code) ? (code - DELAY_COLOUR_PIECE) / 1000 : 0;
}

// Adds up the waits packed into a nested code. Each pass takes the last two digits, then strips
// one level. For 3000 + DELAY_COLOUR_PIECE + 2 the division drops the 2 steps and leaves 3, the
// delay of the level before.
int GameModel_Chessboard::pieceRealDelay(int code) {
    int sum = 0;
    while (code > 1000) {
        sum += code % 100;
        code = (code - DELAY_COLOUR_PIECE) / 1000;
    }
    return sum + code % 100;
}

int GameModel_Chessboard::findRemoveAlone(int x, int y) const {
    for (size_t i = 0; i < m_vRemoveAlone.size(); ++i) {
        if (m_vRemoveAlone[i].m_nX == x && m_vRemoveAlone[i].m_nY == y) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The status holds the delay plus one, so that 0 can mean unmarked. A cell marked at delay 4 has
// status 5: a new call with delay 2 replaces the mark, as 5 > 3, while one with delay 4 or more
// changes nothing. Since only an earlier code fires again, chains of specials come to an end.
void GameModel_Chessboard::piece_remove_one(int x, int y, int delay, int source) {
    GameModel_ChessCell* cell = getCellInfo(x, y);
    if (cell == nullptr || cell->isEmpty()) {
        return;
    }
    GameModel_ChessCell_Item& item = cell->m_item;
    // Under a locked sky the hit goes to the sky and not to the piece, so the delay stays plain
    // there.
    if (delay == 0 && item.m_nType == ITEM_COLOUR_PIECE && !cell->m_sky.isLock()) {
        delay = DELAY_COLOUR_PIECE;
    }
    const int status = item.m_nRemoveStatus;
    if (status == 0) {
        if (cell->canRemove() && item.m_nDeleteMode != DELETE_KEPT) {
            // Set before piece_willRemove_one, whose shapes come back to this very cell. Without
            // the mark the special would set itself off without end.
            item.m_nRemoveStatus = delay + 1;
            m_vRemoveAlone.push_back(
                {static_cast<uint8_t>(x), static_cast<uint8_t>(y), delay, static_cast<uint8_t>(source)});
            piece_willRemove_one(x, y, delay);
        }
    } else if (status > delay + 1) {
        // An earlier removal wins: the special fires again at the earlier code.
        const int known = findRemoveAlone(x, y);
        if (known >= 0) {
            // Status and record are both cleared so that the call below takes the unmarked branch
            // and adds one fresh record. The new record names REMOVED_BY_BOARD, whatever the
            // source was.
            item.m_nRemoveStatus = 0;
            m_vRemoveAlone.erase(m_vRemoveAlone.begin() + known);
            piece_remove_one(x, y, delay, REMOVED_BY_BOARD);
        }
    }
}

// Marks the cell without asking canRemove, without comparing with an earlier mark and without
// firing a special. DELETE_ALONE sets the piece apart from one marked by piece_remove_one.
void GameModel_Chessboard::piece_remove_one_silent(int x, int y, int delay, int source) {
    GameModel_ChessCell* cell = getCellInfo(x, y);
    if (cell == nullptr || cell->isEmpty()) {
        return;
    }
    if (delay == 0 && cell->m_item.m_nType == ITEM_COLOUR_PIECE && !cell->m_sky.isLock()) {
        delay = DELAY_COLOUR_PIECE;
    }
    cell->m_item.m_nRemoveStatus = delay + 1;
    cell->m_item.m_nDeleteMode = DELETE_ALONE;
    m_vRemoveAlone.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y), delay, static_cast<uint8_t>(source)});
}

// Sets off what the piece carries. A locked sky takes the hit itself, so the piece below doesn't
// fire, and types from ITEM_BLOCK_TWO_HITS upward carry no special that fires here.
void GameModel_Chessboard::piece_willRemove_one(int x, int y, int delay) {
    GameModel_ChessCell* cell = getCellInfo(x, y);
    if (cell == nullptr || cell->isEmpty() || cell->m_sky.isLock() || cell->m_item.m_nType >= ITEM_BLOCK_TWO_HITS) {
        return;
    }
    if (cell->m_item.m_nType == ITEM_COLOUR_PIECE) {
        const int colour = piece_remove_rndOfOneType(s_colorPieceCode(delay), cell->m_item.m_nColorTarget);
        // The removals above never move cells, so the cell is still valid.
        cell->m_item.m_nColorTarget = static_cast<uint8_t>(colour);
        return;
    }
    switch (cell->m_item.m_nSpecial) {
    case SPECIAL_ROW:
        piece_remove_row(x, y, delay);
        break;
    case SPECIAL_COLUMN:
        piece_remove_col(x, y, delay);
        break;
    case SPECIAL_AREA:
        piece_remove_oneArea(x, y, 1, delay, REMOVED_BY_BOARD);
        break;
    case SPECIAL_DIAGONAL:
        piece_remove_crossX(x, y, 0, delay);
        // A reach of 0 lets the diagonals run to the edge.
        break;
    default:
        break;
    }
}

// The removal spreads from x by one delay unit per column: from x = 4 with delay 2, column 7 gets
// 5. When a special in this row started it, its own cell is already marked at delay and is passed
// over.
void GameModel_Chessboard::piece_remove_row(int x, int y, int delay) {
    for (int cx = 0; cx < m_nCols; ++cx) {
        piece_remove_one(cx, y, delay + std::abs(cx - x), REMOVED_BY_BOARD);
    }
    addAniInfo(createAniInfo(x, y, EFFECT_ROW, delay));
}

void GameModel_Chessboard::piece_remove_col(int x, int y, int delay) {
    for (int cy = 0; cy < m_nRows; ++cy) {
        piece_remove_one(x, cy, delay + std::abs(cy - y), REMOVED_BY_BOARD);
    }
    addAniInfo(createAniInfo(x, y, EFFECT_COLUMN, delay));
}

// Clears a band of rows and a band of columns around (x, y). The halves are rounded down, so
// widths 3 and 4 both take one column on each side. Each row and column of the bands gets an
// effect of its own, starting at delay, while the cells wait by their distance from the centre.
void GameModel_Chessboard::piece_remove_cross(int x, int y, int width, int height, int delay) {
    const int left = std::max(0, x - (width - 1) / 2);
    const int right = std::min(m_nCols - 1, x + (width - 1) / 2);
    const int bottom = std::max(0, y - (height - 1) / 2);
    const int top = std::min(m_nRows - 1, y + (height - 1) / 2);
    for (int cx = left; cx <= right; ++cx) {
        addAniInfo(createAniInfo(cx, y, EFFECT_COLUMN, delay));
    }
    for (int ry = bottom; ry <= top; ++ry) {
        addAniInfo(createAniInfo(x, ry, EFFECT_ROW, delay));
    }
    const auto mark = [&](int cx, int cy) {
        piece_remove_one(cx, cy, delay + s_distance(cx, cy, x, y), REMOVED_BY_BOARD);
    };
    // The row band across the board, then the column band below and above.
    for (int cy = bottom; cy <= top; ++cy) {
        for (int cx = 0; cx < m_nCols; ++cx) {
            mark(cx, cy);
        }
    }
    for (int cy = 0; cy < bottom; ++cy) {
        for (int cx = left; cx <= right; ++cx) {
            mark(cx, cy);
        }
    }
    for (int cy = top + 1; cy < m_nRows; ++cy) {
        for (int cx = left; cx <= right; ++cx) {
            mark(cx, cy);
        }
    }
}

// Covers a square of 2 * radius + 1 cells a side, cut off at the board edges. source is passed on
// to the records.
void GameModel_Chessboard::piece_remove_oneArea(int x, int y, int radius, int delay, int source) {
    const int left = std::max(0, x - radius);
    const int right = std::min(m_nCols - 1, x + radius);
    const int bottom = std::max(0, y - radius);
    const int top = std::min(m_nRows - 1, y + radius);
    for (int cy = bottom; cy <= top; ++cy) {
        for (int cx = left; cx <= right; ++cx) {
            piece_remove_one(cx, cy, delay + s_distance(cx, cy, x, y), source);
        }
    }
    addAniInfo(createAniInfo(x, y, EFFECT_AREA, delay));
}

void GameModel_Chessboard::piece_remove_crossX(int x, int y, int reach, int delay) {
    addAniInfo(createAniInfo(x, y, EFFECT_DIAGONALS, delay));
    piece_remove_one(x, y, delay, REMOVED_BY_BOARD);
    // Without a reach the diagonals run to the edge of the board.
    const int steps = reach < 1 ? m_nRows : reach;
    const int diagonals[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& d : diagonals) {
        for (int i = 1; i <= steps; ++i) {
            const int cx = x + d[0] * i;
            const int cy = y + d[1] * i;
            if (cx < 0 || cy < 0 || cx >= m_nCols || cy >= m_nRows) {
                // A diagonal that has left the board doesn't return, so the rest of it is dropped.
                break;
            }
            piece_remove_one(cx, cy, delay + i, REMOVED_BY_BOARD);
        }
    }
}

// The four shapes overlap, which does no harm: piece_remove_one ignores a second mark that isn't
// earlier than the first.
void GameModel_Chessboard::piece_remove_rhombus(int x, int y, int /*unused*/, int delay) {
    piece_remove_oneArea(x, y, 1, delay, REMOVED_BY_BOARD);
    piece_remove_crossX(x, y, 0, delay);
    piece_remove_row(x, y, delay);
    piece_remove_col(x, y, delay);
}

void GameModel_Chessboard::piece_remove_allOfOneType(int x, int y, int delay) {
    piece_removeAndReplace_allOfOneType({}, x, y, delay);
}

// Removes the pieces that share the type of the one at (x, y). With specials given, plain pieces
// without a locked sky are first turned into them in turn: with two specials, the first and third
// piece get the first one. The piece at (x, y) is handed over even under a locked cover, and keeps
// its own special.
void GameModel_Chessboard::piece_removeAndReplace_allOfOneType(const std::vector<int>& specials, int x, int y,
                                                               int delay) {
    const GameModel_ChessCell* home = getCellInfo(x, y);
    if (home == nullptr) {
        return;
    }
    const uint8_t type = home->m_item.m_nType;
    size_t next = 0;
    for (int cy = 0; cy < m_nRows; ++cy) {
        for (int cx = 0; cx < m_nCols; ++cx) {
            GameModel_ChessCell* cell = getCellInfo(cx, cy);
            const bool isHome = cx == x && cy == y;
            if (!isHome && (cell->m_item.m_nType != type || s_coveredByLockedSky(*cell))) {
                continue;
            }
            if (!isHome && !specials.empty() && cell->m_item.m_nSpecial == SPECIAL_PLAIN && !cell->m_sky.isLock()) {
                // Set before the removal below, so that the piece fires its new special.
                cell->m_item.m_nSpecial = static_cast<uint8_t>(specials[next]);
                next = (next + 1) % specials.size();
            }
            piece_remove_one(cx, cy, delay, REMOVED_BY_BOARD);
        }
    }
}

// Uses the given colour when it is in range, otherwise draws one that is on the board. Returns the
// colour used, which the colour piece stores.
int GameModel_Chessboard::piece_remove_rndOfOneType(int delay, int colour) {
    if (colour < ITEM_COLOUR_FIRST || colour > ITEM_COLOUR_LAST) {
        int counts[ITEM_COLOUR_LAST + 1] = {};
        bool any = false;
        for (const GameModel_ChessCell& cell : m_vCells) {
            const uint8_t type = cell.m_item.m_nType;
            if (!cell.isEmpty() && type >= ITEM_COLOUR_FIRST && type <= ITEM_COLOUR_LAST) {
                ++counts[type];
                any = true;
            }
        }
        const int colours = ITEM_COLOUR_LAST - ITEM_COLOUR_FIRST + 1;
        if (!any) {
            // Without a coloured piece on the board nothing is marked and the last choice stays as
            // it was.
            return Vesk_Helper::rndInt(0, colours - 1);
        }
        // From a random colour upward, skipping the last random choice; when
        // that is the only colour left, one full cycle ends on it.
        const int start = Vesk_Helper::rndInt(0, colours - 1);
        colour = ITEM_EMPTY;
        for (int i = 0; i < colours && colour == ITEM_EMPTY; ++i) {
            const int candidate = (start + i) % colours + ITEM_COLOUR_FIRST;
            if (candidate != m_nLastColorPieceColor && counts[candidate] > 0) {
                colour = candidate;
            }
        }
        if (colour == ITEM_EMPTY) {
            colour = m_nLastColorPieceColor;
        }
        // Only a drawn colour is remembered; one passed in has no effect on the next draw.
        m_nLastColorPieceColor = static_cast<uint8_t>(colour);
    }
    for (int cy = 0; cy < m_nRows; ++cy) {
        for (int cx = 0; cx < m_nCols; ++cx) {
            const GameModel_ChessCell& cell = cellAt(cx, cy);
            // A locked SKY_COVER shields its piece from the colour, while a cell under another
            // locked sky is still hit.
            if (cell.m_item.m_nType == colour && !s_coveredByLockedSky(cell)) {
                piece_remove_one(cx, cy, delay, REMOVED_BY_BOARD);
            }
        }
    }
    return colour;
}

// All cells get the same delay. Specials fire as well, but their shapes only add to it, so they
// don't move a mark forward.
void GameModel_Chessboard::piece_remove_AllChess(int delay) {
    for (int cy = 0; cy < m_nRows; ++cy) {
        for (int cx = 0; cx < m_nCols; ++cx) {
            piece_remove_one(cx, cy, delay, REMOVED_BY_BOARD);
        }
    }
}

// Tags each marked piece with the first goal that fits both its type and its special. The tag is
// the goal's index plus one: the first goal gives 1. Under a locked sky the piece itself stays, so
// it isn't tagged.
void GameModel_Chessboard::piece_setGoalStatus_allWillRemovePiece() {
    const std::vector<GameModel_ItemGoal>& goals = m_goalInfo.m_vItemGoals;
    if (goals.empty()) {
        // No goal to tag a piece with.
        return;
    }
    for (GameModel_ChessCell& cell : m_vCells) {
        if (cell.m_item.m_nRemoveStatus == 0 || cell.m_sky.isLock()) {
            continue;
        }
        for (size_t i = 0; i < goals.size(); ++i) {
            if (goals[i].m_nType == cell.m_item.m_nType && goals[i].m_nSubType == cell.m_item.m_nSpecial) {
                cell.m_item.m_nGoalIndex = static_cast<uint8_t>(i + 1);
                break;
            }
        }
    }
}

// Carries the marks out. With a locked sky only that layer is opened and the piece stays;
// otherwise the piece goes, and a locked ground below it is opened in the same step. What was hit
// is then compared with the goals.
void GameModel_Chessboard::piece_remove_allWillRemovePiece() {
    std::vector<GameModel_ItemGoal>& goals = m_goalInfo.m_vItemGoals;
    bool changed = false;
    for (GameModel_ChessCell& cell : m_vCells) {
        if (cell.m_item.m_nRemoveStatus == 0) {
            continue;
        }
        int type = ITEM_EMPTY;
        int sub = 0;
        int groundType = -1;
        if (!cell.m_sky.isLock()) {
            // A collectable leaves a locked ground below it closed.
            if (cell.m_ground.isLock() && cell.m_item.m_nType != ITEM_COLLECTABLE) {
                groundType = cell.m_ground.m_nType;
                cell.m_ground.unlock();
            }
            type = cell.m_item.m_nType;
            sub = cell.m_item.m_nSpecial;
            cell.m_item.m_nType = ITEM_EMPTY;
        } else {
            type = cell.m_sky.m_nType;
            sub = cell.m_sky.m_nLevel;
            cell.m_sky.unlock();
        }
        for (size_t i = 0; i < goals.size(); ++i) {
            GameModel_ItemGoal& goal = goals[i];
            bool counts = false;
            bool goOn = false;
            // A countdown piece goes on to the later goals after counting; any other hit stops at
            // the first goal it counts for.
            if (goal.m_nType == ITEM_COUNTDOWN && type == ITEM_COUNTDOWN && sub >= 1) {
                counts = true;
                goOn = true;
            } else {
                // Levels 0 and 1 both fit subtype 0, and level 2 fits subtype 1. An opened ground
                // counts by type alone, and so does a piece on a dream board.
                counts = (goal.m_nType == type && goal.m_nSubType == std::max(sub - 1, 0)) ||
                         goal.m_nType == groundType || (m_bDream && goal.m_nType == type);
            }
            if (counts) {
                ++goal.m_nCollected;
                cell.m_item.m_nGoalIndex = static_cast<uint8_t>(i + 1);
                // A collectable is counted, but doesn't cause the change notice by itself.
                if (type != ITEM_COLLECTABLE) {
                    changed = true;
                }
                if (!goOn) {
                    break;
                }
            }
        }
    }
    // Sent once after all cells, however many goals moved.
    if (changed && !m_bDream) {
        // Made once: a post builds no string.
        static const std::string s_name(GameModel_Notifier::s_szGoalChange);
        static const std::string s_payload("");
        GameModel_Notifier::post(s_name, s_payload, true);
    }
}
