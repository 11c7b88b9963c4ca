#pragma once
// The rules a level row of table "mapData" must keep for the board to hold
// it, written once for the board's loader and for the level build tool,
// which adds its own rules for levels worth playing on top: a board side of
// s_nMinSide to s_nMaxSide, map, data and dir columns as long as the board
// needs, portal partners that are other cells of the board and no holes, and
// main drop directions that do not run in a circle.

#include <string>
#include <vector>

class GameModel_LevelRowChecker {
public:
    // The eleven level columns after mapID, in table order.
    enum Column {
        COL_DESCRIPTION = 0,
        COL_GOAL,
        COL_DROP_RULE,
        COL_KEEP_GOAL,
        COL_RATE,
        COL_STEALTH,
        COL_STARGET,
        COL_SDROP,
        COL_MAP,
        COL_DATA,
        COL_DIR,
        COLUMN_COUNT
    };
    // The database column name ("description" ... "dir"); "" for no column.
    static const char* columnName(int column);
    // Values per board cell of the per-cell columns (map 4, data 2, dir 3);
    // 0 for the others.
    static int valuesPerCell(int column);

    // A board of side 1 or 2 can never hold a run of three, so its first
    // fill finds no move; cell indices are bytes, so a board holds at most
    // 16 x 16 cells.
    static constexpr int s_nMinSide = 3;
    static constexpr int s_nMaxSide = 16;
    // The board a description of fewer than six values builds is this wide.
    static constexpr int s_nDefaultSide = 9;
    // The side of the board a description builds: its second value, or
    // s_nDefaultSide.
    static int sideOf(const std::vector<int>& description);

    // How the dir column is read: as the parsers store it, each value cut to
    // its low byte (the loader), or as written (the build tool, which must
    // not lean on the cut).
    enum class Reading { AsStored, AsWritten };

    struct Fault {
        int column;  // a Column, or -1 for the row as a whole
        std::string message;
        // "<column name>: <message>", or the message alone.
        std::string text() const;
    };

    // Checks the columns of one row (description to dir, each as its list
    // of integers).
    GameModel_LevelRowChecker(const std::vector<std::vector<int>>& columns, Reading reading);

    bool isSound() const { return m_faults.empty(); }
    // Every rule the row breaks, in the order above; once the side or a
    // per-cell column does not fit, the rules on the cells are not asked.
    const std::vector<Fault>& faults() const { return m_faults; }
    // The board's side and the per-cell columns fit it: the cells can be
    // read.
    bool cellsFit() const { return m_bCellsFit; }
    int side() const { return m_nSide; }

private:
    void checkSize(const std::vector<std::vector<int>>& columns);
    void checkPortals();
    void checkMainDirections();
    void fail(int column, const std::string& message) { m_faults.push_back({column, message}); }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_nSide && y < m_nSide; }
    bool playableAt(int x, int y) const;
    int terrainAt(int x, int y) const { return m_vTerrains[static_cast<size_t>(x + y * m_nSide)]; }
    const int* dirAt(int index) const { return &m_vDirs[static_cast<size_t>(3 * index)]; }

    std::vector<Fault> m_faults;
    int m_nSide = 0;
    bool m_bCellsFit = false;
    // Per cell: the map column's terrain value and the three dir entries as
    // read.
    std::vector<int> m_vTerrains;
    std::vector<int> m_vDirs;
};
