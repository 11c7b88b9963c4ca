// Gravity and refill: how the pieces left after a removal step fall along
// the cells' drop directions and portals, and where new pieces enter.
//
// The computation works in passes. In one pass every piece moves at most
// one cell (a cell that took a piece in this pass cannot hand it on in the
// same pass), while the cell it left can be refilled at once, so a column
// shifts down one cell per pass and a source deals one piece per pass into
// each cell it feeds. Each pass repeats sweeps over the empty cells, bottom
// row first, until a sweep moves nothing. The pass number is the time unit
// of the drop records: a piece that waited for room carries the passes it
// waited as the delay of its next step.

#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>
#include <cstddef>

#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"

namespace {

// A feeder entry of 0: the cell has no feeder there.
constexpr int s_noFeeder = -1;

bool s_isPortal(const GameModel_ChessCell_Terrain& terrain) {
    return GameModel_Chessboard::isPortalCode(terrain.m_nDirs[0]);
}

bool s_takesPieces(uint8_t mode) { return mode == MOVE_MOVABLE || mode == MOVE_EMPTY || mode == MOVE_FILLED; }

uint8_t s_delayUnits(int units) { return static_cast<uint8_t>(std::min(std::max(units, 0), 255)); }

// One run of the drop computation over a board.
class DropComputation {
public:
    DropComputation(GameModel_Chessboard& board, std::vector<GameModel_ChessItemDropInfo>& drops)
        : m_board(board), m_drops(drops), m_recordAt(board.m_vCells.size(), -1) {}

    void run() {
        m_board.resetCellItemMoveMode();
        const int maxPasses = GameModel_Chessboard::s_nDropPassesPerCell * static_cast<int>(m_board.m_vCells.size()) +
                              GameModel_Chessboard::s_nDropPassMargin;
        for (int pass = 0;; ++pass) {
            if (pass >= maxPasses) {
                ENG_LOG("drop stopped after %d passes: the drop directions run in a loop", pass);
                return;
            }
            for (GameModel_ChessCell& cell : m_board.m_vCells) {
                cell.m_bDropMoved = false;
            }
            removeDeadCells();
            m_board.piece_autoRefreshMainDropInfo(true);

            m_filled = false;
            m_waiting = false;
            m_drewChance = false;
            while (sweep(pass)) {
            }
            if (!m_filled && !m_waiting) {
                return;
            }
            if (!m_filled && !m_drewChance) {
                // Nothing moved and no chance was drawn: every further pass
                // would be this one again. Empty cells wait on each other.
                ENG_LOG("drop stopped at pass %d: empty cells wait on each other in a loop", pass);
                return;
            }
        }
    }

private:
    GameModel_ChessCell& cellAt(int x, int y) { return m_board.m_vCells[index(x, y)]; }
    size_t index(int x, int y) const { return static_cast<size_t>(x + y * m_board.getCols()); }

    // An empty cell that no feeder can reach any more is fixed (MOVE_BLOCKED);
    // repeated until nothing changes.
    void removeDeadCells() {
        const int cols = m_board.getCols();
        const int rows = m_board.getRows();
        bool changed = true;
        while (changed) {
            changed = false;
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < cols; ++x) {
                    GameModel_ChessCell& cell = cellAt(x, y);
                    if (cell.m_item.m_nMoveMode == MOVE_EMPTY && !canStillBeFed(cell.m_terrain, x, y)) {
                        cell.m_item.m_nMoveMode = MOVE_BLOCKED;
                        changed = true;
                    }
                }
            }
        }
    }

    bool canStillBeFed(const GameModel_ChessCell_Terrain& terrain, int x, int y) const {
        if (s_isPortal(terrain)) {
            return m_board.getCellMoveMode(terrain.m_nDirs[1], terrain.m_nDirs[2]) != MOVE_BLOCKED;
        }
        if (terrain.m_nDirs[0] != DIR_NONE && m_board.getNextCellMoveMode(x, y, terrain.m_nDirs[0]) != MOVE_BLOCKED) {
            return true;
        }
        for (int entry = 1; entry <= 2; ++entry) {
            const uint8_t code = terrain.m_nDirs[entry];
            if (code != DIR_NONE && m_board.getNextCellMoveMode(x, y, code) != MOVE_BLOCKED) {
                return true;
            }
        }
        return false;
    }

    int sideFeederMode(int x, int y, uint8_t code) const {
        return code == DIR_NONE ? s_noFeeder : m_board.getNextCellMoveModeEx(x, y, code);
    }

    // One sweep over the empty cells; true when it moved a piece.
    bool sweep(int pass) {
        const int cols = m_board.getCols();
        const int rows = m_board.getRows();
        bool moved = false;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cols; ++x) {
                if (cellAt(x, y).m_item.m_nMoveMode != MOVE_EMPTY) {
                    continue;
                }
                if (feedCell(x, y, pass)) {
                    moved = true;
                }
                if (moved) {
                    m_board.piece_autoRefreshMainDropInfo(false);
                }
            }
        }
        return moved;
    }

    // Lets the empty cell (x, y) take a piece from one of its feeders; true
    // when it did.
    bool feedCell(int x, int y, int pass) {
        const GameModel_ChessCell_Terrain& terrain = cellAt(x, y).m_terrain;
        const uint8_t mainCode = terrain.m_nDirs[0];
        const bool portal = s_isPortal(terrain);
        if (!portal && mainCode == DIR_NONE) {
            // No main direction: the drop never fills this cell.
            return false;
        }
        int sx = 0;
        int sy = 0;
        GameModel_Chessboard::getMainFeederPos(x, y, mainCode, terrain.m_nDirs[1], terrain.m_nDirs[2], sx, sy);
        const int main = m_board.getCellMoveMode(sx, sy);
        int chosen = main;
        bool viaMain = true;
        if (!portal && (main == MOVE_BLOCKED || (main == MOVE_EMPTY && terrain.m_nFeedState != FEED_REACHES_SOURCE))) {
            // The main feeder cannot deliver: try the side feeders.
            const int first = sideFeederMode(x, y, terrain.m_nDirs[1]);
            const int second = sideFeederMode(x, y, terrain.m_nDirs[2]);
            int entry = 1;
            chosen = first;
            if (second != s_noFeeder && second != MOVE_BLOCKED) {
                if (first == s_noFeeder || first == MOVE_BLOCKED) {
                    entry = 2;
                } else if (first != MOVE_EMPTY && second != MOVE_EMPTY) {
                    m_drewChance = true;
                    if (Vesk_Helper::rndRate(50, 100)) {
                        entry = 2;
                    }
                }
            }
            if (entry == 2) {
                chosen = second;
            }
            if (main == MOVE_EMPTY && chosen != MOVE_FILLED) {
                // The main feeder will be fed later; only a piece already on
                // its way may be taken from the side meanwhile.
                chosen = MOVE_BLOCKED;
            }
            viaMain = false;
            sx = x;
            sy = y;
            if (chosen != s_noFeeder) {
                GameModel_Chessboard::getNextCellPos(sx, sy, terrain.m_nDirs[entry]);
            }
        }

        if (chosen == MOVE_EMPTY) {
            m_waiting = true;
            return false;
        }
        if (chosen != MOVE_MOVABLE && chosen != MOVE_FILLED && chosen != MOVE_SOURCE) {
            return false;
        }
        GameModel_ChessCell* source = m_board.getCellInfo(sx, sy);
        if (source != nullptr && source->m_bDropMoved) {
            // The feeder's piece arrived in this pass: wait for the next.
            return false;
        }

        GameModel_ChessCell& target = cellAt(x, y);
        GameModel_ChessItemMoveStepInfo step;
        step.m_nX = static_cast<uint8_t>(x);
        step.m_nY = static_cast<uint8_t>(y);
        step.m_bMainDir = viaMain ? 1 : 0;
        step.m_nPortal = portal ? mainCode : 0;
        step.m_nDelay = s_delayUnits(pass);

        const size_t targetIndex = index(x, y);
        if (chosen == MOVE_FILLED && source != nullptr) {
            const size_t sourceIndex = index(sx, sy);
            const int record = m_recordAt[sourceIndex];
            if (record < 0) {
                ENG_LOG("drop: no path ends at %d,%d", sx, sy);
                return false;
            }
            GameModel_ChessItemDropInfo& drop = m_drops[static_cast<size_t>(record)];
            step.m_nDelay = s_delayUnits(pass - drop.getDelaySteps(-1));
            drop.m_vSteps.push_back(step);
            m_recordAt[sourceIndex] = -1;
            m_recordAt[targetIndex] = record;
            source->m_terrain.m_nPullDirs = PULL_MAIN;
            source->m_item.m_nMoveMode = MOVE_EMPTY;
        } else {
            GameModel_ChessItemDropInfo drop;
            drop.m_nOrder = chosen == MOVE_MOVABLE ? 0 : 1;
            drop.m_nFromX = static_cast<int8_t>(sx);
            drop.m_nFromY = static_cast<int8_t>(sy);
            drop.m_vSteps.push_back(step);
            m_recordAt[targetIndex] = static_cast<int>(m_drops.size());
            m_drops.push_back(drop);
            if (chosen == MOVE_MOVABLE && source != nullptr) {
                source->m_item.m_nMoveMode = MOVE_EMPTY;
                source->m_terrain.m_nPullDirs = PULL_MAIN;
            }
        }
        target.m_item.m_nMoveMode = MOVE_FILLED;
        target.m_bDropMoved = true;
        m_filled = true;
        return true;
    }

    GameModel_Chessboard& m_board;
    std::vector<GameModel_ChessItemDropInfo>& m_drops;
    // Per cell, the record whose path ends there; -1 none.
    std::vector<int> m_recordAt;
    bool m_filled = false;
    bool m_waiting = false;
    bool m_drewChance = false;
};

}  // namespace

bool GameModel_Chessboard::piece_autoDrop() {
    m_vNewItems.clear();
    m_vDropInfos.clear();
    return piece_auotAppendDrop(m_vDropInfos);
}

bool GameModel_Chessboard::piece_auotAppendDrop(std::vector<GameModel_ChessItemDropInfo>& drops) {
    const size_t first = drops.size();
    DropComputation(*this, drops).run();
    // Each new-piece record names its piece by position in m_vNewItems.
    for (size_t i = first; i < drops.size(); ++i) {
        if (drops[i].m_nOrder != 0) {
            drops[i].m_nOrder = static_cast<uint16_t>(piece_builder(static_cast<int>(i)));
        }
    }
    return !drops.empty();
}

void GameModel_Chessboard::resetCellItemMoveMode() {
    for (GameModel_ChessCell& cell : m_vCells) {
        uint8_t mode = MOVE_BLOCKED;
        if (cell.m_terrain.isBirthplace()) {
            mode = MOVE_SOURCE;
        } else if (cell.m_terrain.canPlace()) {
            if (cell.m_item.isEmpty()) {
                mode = MOVE_EMPTY;
            } else if (cell.canMove()) {
                mode = MOVE_MOVABLE;
            }
        }
        cell.m_item.m_nMoveMode = mode;
    }
}

void GameModel_Chessboard::piece_autoRefreshMainDropInfo(bool reset) {
    const int cols = getCols();
    const int rows = getRows();
    if (reset) {
        for (GameModel_ChessCell& cell : m_vCells) {
            cell.m_terrain.m_nPullDirs = PULL_ANY;
            cell.m_terrain.m_nFeedState = FEED_NONE;
        }
        // Feed states only grow from 0, so this settles within one loop per
        // cell at most.
        bool changed = true;
        while (changed) {
            changed = false;
            for (int y = rows - 1; y >= 0; --y) {
                for (int x = 0; x < cols; ++x) {
                    GameModel_ChessCell& cell = *getCellInfo(x, y);
                    uint8_t state = FEED_NONE;
                    if (cell.m_item.m_nMoveMode != MOVE_BLOCKED && cell.m_terrain.m_nDirs[0] != DIR_NONE) {
                        int fx = 0;
                        int fy = 0;
                        const uint8_t* dirs = cell.m_terrain.m_nDirs;
                        getMainFeederPos(x, y, dirs[0], dirs[1], dirs[2], fx, fy);
                        const GameModel_ChessCell* feeder = getCellInfo(fx, fy);
                        if (feeder == nullptr || feeder->m_terrain.isBirthplace() ||
                            feeder->m_terrain.m_nFeedState != FEED_NONE) {
                            state = FEED_REACHES_SOURCE;
                        }
                    }
                    if (cell.m_terrain.m_nFeedState != state) {
                        cell.m_terrain.m_nFeedState = state;
                        changed = true;
                    }
                }
            }
        }
    }

    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const GameModel_ChessCell& cell = *getCellInfo(x, y);
            if (cell.m_item.m_nMoveMode != MOVE_EMPTY) {
                continue;
            }
            const GameModel_ChessCell_Terrain& terrain = cell.m_terrain;
            if (s_isPortal(terrain)) {
                // A portal takes from its partner; its other entries are the
                // partner's coordinates, not directions.
                GameModel_ChessCell* partner = getCellInfo(terrain.m_nDirs[1], terrain.m_nDirs[2]);
                if (partner != nullptr && s_takesPieces(partner->m_item.m_nMoveMode)) {
                    partner->m_terrain.m_nPullDirs = PULL_MAIN;
                }
                continue;
            }
            if (terrain.m_nDirs[0] != DIR_NONE) {
                const GameModel_ChessCell* feeder = getNextCellInfo(x, y, terrain.m_nDirs[0]);
                if (feeder != nullptr && s_takesPieces(feeder->m_item.m_nMoveMode)) {
                    setNextCellMainMoveMode(x, y, terrain.m_nDirs[0], PULL_MAIN);
                }
            }
            for (int entry = 1; entry <= 2; ++entry) {
                if (terrain.m_nDirs[entry] != DIR_NONE) {
                    addNextCellMainMoveMode(x, y, terrain.m_nDirs[entry], terrain.m_nDirs[entry]);
                }
            }
        }
    }
}

void GameModel_Chessboard::piece_autoDrop_refresh() {
    struct Carried {
        GameModel_ChessCell_Item item;
        GameModel_ChessCell_Sky sky;
        bool valid = false;
    };
    // Every piece is taken first and placed afterwards: paths cross cells
    // that other records empty or fill.
    std::vector<Carried> carried(m_vDropInfos.size());
    for (size_t i = 0; i < m_vDropInfos.size(); ++i) {
        const GameModel_ChessItemDropInfo& drop = m_vDropInfos[i];
        Carried& piece = carried[i];
        if (drop.m_nOrder == 0) {
            GameModel_ChessCell* source = getCellInfo(drop.m_nFromX, drop.m_nFromY);
            if (source == nullptr) {
                ENG_LOG("drop record %u starts off the board[%d,%d]", static_cast<unsigned>(i), drop.m_nFromX,
                        drop.m_nFromY);
                continue;
            }
            piece.item = source->m_item;
            piece.sky = source->m_sky;
            source->m_item = GameModel_ChessCell_Item();
            source->m_sky.m_nType = LAYER_NONE;
        } else {
            const size_t k = static_cast<size_t>(drop.m_nOrder - 1);
            if (k >= m_vNewItems.size()) {
                ENG_LOG("drop record %u names new piece %d of %u", static_cast<unsigned>(i), drop.m_nOrder,
                        static_cast<unsigned>(m_vNewItems.size()));
                continue;
            }
            piece.item = m_vNewItems[k];
        }
        piece.valid = true;
    }
    for (size_t i = 0; i < m_vDropInfos.size(); ++i) {
        const GameModel_ChessItemDropInfo& drop = m_vDropInfos[i];
        if (!carried[i].valid || drop.m_vSteps.empty()) {
            continue;
        }
        const GameModel_ChessItemMoveStepInfo& last = drop.m_vSteps.back();
        GameModel_ChessCell* target = getCellInfo(last.m_nX, last.m_nY);
        if (target == nullptr) {
            ENG_LOG("drop record %u ends off the board[%d,%d]", static_cast<unsigned>(i), last.m_nX, last.m_nY);
            continue;
        }
        target->m_item = carried[i].item;
        if (carried[i].sky.m_nType != LAYER_NONE) {
            target->m_sky = carried[i].sky;
        }
    }
}
