#pragma once

// Reads the level text format of Resources/levels/*.levels into level records.
//
//   alias <map|data|dir> <name> <values>   a name for one cell's values, for every later level
//   level <mapID>                          starts a record, closed by "end"
//   <column> <values>                      description, goal, dropRule, keepGoal, Rate, stealth,
//                                          sTarget, sDrop: integers separated by "," or blanks
//   <map|data|dir> fill <cell>             every cell of the board the same
//   <map|data|dir>                         followed by N grid rows of N cells, top row first
//
// A cell is an alias or its values written with "," (4 for map, 2 for data, 3 for dir). Grid
// rows are given top row first, as the board looks; the column lists cells bottom row first
// (cell x + y * N, y = 0 at the bottom). "#" at the start of a line or after a blank starts
// a comment. Every fault is reported as "<source>:<line>: <message>".

#include "LevelRecord.h"

#include <map>
#include <string>
#include <vector>

namespace leveldb {

class LevelTextParser {
public:
    // Largest board side the tools accept: cell indices are kept in bytes.
    static constexpr int kMaxSide = GameModel_LevelRowChecker::s_nMaxSide;

    bool parseFile(const std::string& path);
    bool parse(const std::string& text, const std::string& sourceName);

    const std::vector<LevelRecord>& levels() const { return m_levels; }
    const std::vector<std::string>& errors() const { return m_errors; }

private:
    struct CellBlock {
        bool given = false;
        int line = 0;
        bool fill = false;
        std::string fillCell;
        std::vector<std::vector<std::string>> rows;
        std::vector<int> rowLines;
    };

    void handleTopLine(const std::vector<std::string>& tokens);
    void handleLevelLine(const std::vector<std::string>& tokens);
    void handleAlias(const std::vector<std::string>& tokens);
    void startLevel(const std::vector<std::string>& tokens);
    void finishLevel();
    void readInlineColumn(int column, const std::vector<std::string>& tokens);
    void buildCellColumn(int column, int side);
    bool resolveCell(int column, const std::string& cell, int line, std::vector<int>* out);
    void error(int line, const std::string& message);
    std::string levelPrefix() const;

    std::string m_source;
    int m_line = 0;
    std::vector<LevelRecord> m_levels;
    std::vector<std::string> m_errors;
    std::map<std::string, std::vector<int>> m_aliases[LevelColumns::Count];
    std::map<int, int> m_keyLines;

    bool m_inLevel = false;
    LevelRecord m_level;
    bool m_given[LevelColumns::Count] = {};
    CellBlock m_cells[LevelColumns::Count];
    int m_gridColumn = -1;
};

}  // namespace leveldb
