/*
 * Checks one level row in stages, each relying on what the stage before has proved, and collects
 * broken rules as faults. Sizes come first, because the cell arrays are later indexed without
 * bounds tests. Terrains and direction entries are then copied out and portal partners tested.
 * Main feeders are followed last, and only in a row without faults. The constructor runs all of
 * this, so the object merely answers questions afterwards.
 */
#include "GameLogic/GameMode/GameModel_LevelRowChecker.h"

#include <cstdint>

#include "GameLogic/GameMode/GameModel_Chessboard.h"

namespace {

static_assert(GameModel_LevelRowChecker::s_nMaxSide * GameModel_LevelRowChecker::s_nMaxSide <=
                  GameModel_Chessboard::s_nMaxCells,
              "a square board of the largest side fits");

const char* const s_columnNames[GameModel_LevelRowChecker::COLUMN_COUNT] = {
    "description", "goal", "dropRule", "keepGoal", "Rate", "stealth", "sTarget", "sDrop", "map", "data", "dir"};

std::string s_at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

const char* GameModel_LevelRowChecker::columnName(int column) {
    return column >= 0 && column < COLUMN_COUNT ? s_columnNames[column] : "";
}

int GameModel_LevelRowChecker::valuesPerCell(int column) {
    switch (column) {
    case COL_MAP:
        return 4;
    case COL_DATA:
        return 2;
    case COL_DIR:
        return 3;
    default:
        return 0;
    }
}

int GameModel_LevelRowChecker::sideOf(const std::vector<int>& description) {
    // The second value counts only in a description of six or more: {1, 12} gives 9, {1, 12, 0, 0,
    // 0, 0} gives 12. The range is left to checkSize.
    return description.size() < 6 ? s_nDefaultSide : description[1];
}

std::string GameModel_LevelRowChecker::Fault::text() const {
    const std::string name = columnName(column);
    return name.empty() ? message : name + ": " + message;
}

GameModel_LevelRowChecker::GameModel_LevelRowChecker(const std::vector<std::vector<int>>& columns, Reading reading) {
    checkSize(columns);
    // The cell vectors stay empty here. side() is already set if only a column length was wrong,
    // and 0 if the column count or the side was refused.
    if (!m_bCellsFit) {
        return;
    }
    const size_t cells = static_cast<size_t>(m_nSide * m_nSide);
    const std::vector<int>& map = columns[COL_MAP];
    const std::vector<int>& dir = columns[COL_DIR];
    m_vTerrains.resize(cells);
    m_vDirs.resize(3 * cells);
    for (size_t i = 0; i < cells; ++i) {
        // The terrain is the first of a cell's four map values, so cell 5 reads map[20].
        m_vTerrains[i] = map[4 * i];
    }
    for (size_t i = 0; i < dir.size(); ++i) {
        // As stored, 258 becomes 2 and -1 becomes 255; as written, both stay and a portal partner
        // there lies outside the board.
        m_vDirs[i] = reading == Reading::AsStored ? static_cast<int>(static_cast<unsigned>(dir[i]) & 0xffu) : dir[i];
    }
    checkPortals();
    if (isSound()) {
        checkMainDirections();
    }
}

void GameModel_LevelRowChecker::checkSize(const std::vector<std::vector<int>>& columns) {
    if (columns.size() != COLUMN_COUNT) {
        fail(-1, "the row has " + std::to_string(columns.size()) + " level columns, not " +
                     std::to_string(static_cast<int>(COLUMN_COUNT)));
        return;
    }
    const int side = sideOf(columns[COL_DESCRIPTION]);
    if (side < s_nMinSide || side > s_nMaxSide) {
        fail(COL_DESCRIPTION, "board side " + std::to_string(side) + " is outside " + std::to_string(s_nMinSide) +
                                  " to " + std::to_string(s_nMaxSide));
        return;
    }
    m_nSide = side;
    const size_t cells = static_cast<size_t>(side * side);
    bool fit = true;
    // The loop goes on after a mismatch, so each wrong length gets its own fault. Side 9 has 81
    // cells and needs 324, 162 and 243 values.
    for (const int column : {COL_MAP, COL_DATA, COL_DIR}) {
        const size_t have = columns[static_cast<size_t>(column)].size();
        const size_t needed = cells * static_cast<size_t>(valuesPerCell(column));
        if (have != needed) {
            fail(column, "has " + std::to_string(have) + " values; a " + std::to_string(side) + " x " +
                             std::to_string(side) + " board needs " + std::to_string(needed));
            fit = false;
        }
    }
    m_bCellsFit = fit;
}

bool GameModel_LevelRowChecker::playableAt(int x, int y) const {
    // This must precede terrainAt: on side 9, (-1, 1) would give index 8, a cell of row 0.
    if (!inside(x, y)) {
        return false;
    }
    const int terrain = terrainAt(x, y);
    return terrain != TERRAIN_HOLE && terrain != TERRAIN_BIRTHPLACE;
}

void GameModel_LevelRowChecker::checkPortals() {
    for (int i = 0; i < m_nSide * m_nSide; ++i) {
        const int* entries = dirAt(i);
        if (!GameModel_Chessboard::isPortalCode(entries[0])) {
            continue;
        }
        const int x = i % m_nSide;
        const int y = i / m_nSide;
        const int px = entries[1];
        const int py = entries[2];
        const std::string name = s_at(x, y) + " portal partner " + s_at(px, py);
        if (!inside(px, py)) {
            fail(COL_DIR, name + " lies outside the board");
        } else if ((px == x && py == y) || terrainAt(px, py) == TERRAIN_HOLE) {
            fail(COL_DIR, name + " must be another cell, not a hole");
        }
    }
}

// Following main feeders from any cell must end (at a source, a hole or a
// cell without one); a circle would keep a drop going for ever.
void GameModel_LevelRowChecker::checkMainDirections() {
    const int cells = m_nSide * m_nSide;
    std::vector<int> feeder(static_cast<size_t>(cells), -1);
    for (int i = 0; i < cells; ++i) {
        const int x = i % m_nSide;
        const int y = i / m_nSide;
        const int* entries = dirAt(i);
        int fx = 0;
        int fy = 0;
        // The board holds a digit as its direction code (init_dirInfo).
        if (playableAt(x, y) &&
            GameModel_Chessboard::getMainFeederPos(x, y, GameModel_Chessboard::translateDirDigit(entries[0]),
                                                   entries[1], entries[2], fx, fy) &&
            playableAt(fx, fy)) {
            // Both ends are playable here; all other cells keep -1, which ends a walk.
            feeder[static_cast<size_t>(i)] = fx + fy * m_nSide;
        }
    }
    std::vector<uint8_t> state(static_cast<size_t>(cells), 0);  // 0 not seen, 1 on this walk, 2 ends
    for (int start = 0; start < cells; ++start) {
        std::vector<int> walk;
        int current = start;
        while (current >= 0 && state[static_cast<size_t>(current)] == 0) {
            state[static_cast<size_t>(current)] = 1;
            walk.push_back(current);
            current = feeder[static_cast<size_t>(current)];
        }
        // Earlier walks are all marked 2, so a 1 means this walk met itself. With feeders 0 to 1,
        // 1 to 2 and 2 to 1, the walk from 0 stops at 1 and names that cell, not its start.
        if (current >= 0 && state[static_cast<size_t>(current)] == 1) {
            fail(COL_DIR, "main directions loop through " + s_at(current % m_nSide, current / m_nSide) +
                              ": the drop would never end");
            return;
        }
        // Without this, a later walk joining these cells would be taken for a loop. It also means
        // each cell is walked once.
        for (const int visited : walk) {
            state[static_cast<size_t>(visited)] = 2;
        }
    }
}
