/*
 * Turns level text into LevelRecord rows through a line-driven state machine. parse cuts each line
 * into tokens and hands them to the top-level handler or, between "level" and "end", to the level
 * handler. Plain columns go straight into the record, while map, data and dir are kept as raw text
 * in m_cells until "end", because the board side may be given after them. Faults are collected
 * rather than ending the parse, so one run can report several, but a single one leaves the caller
 * with no levels at all.
 */
#include "LevelTextParser.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace leveldb {

namespace {

// A '#' inside a word is kept, so "a#b" stays one token while "a #b" is cut to "a ".
std::string stripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream in(line);
    std::string token;
    while (in >> token) {
        tokens.push_back(token);
    }
    return tokens;
}

// handleAlias passes the result of indexOf here before testing it, so valuesPerCell has to cope
// with the negative index of an unknown name.
bool isCellColumn(int column) { return LevelColumns::valuesPerCell(column) > 0; }

std::string sizeText(int side) { return std::to_string(side) + " x " + std::to_string(side); }

}  // namespace

// An unreadable file replaces earlier results with one error that has no line number, since no
// line was reached.
bool LevelTextParser::parseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_levels.clear();
        m_errors.assign(1, path + ": cannot be read");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

// Clears the results, aliases and known keys of an earlier run first, so one parser can read
// several sources, but aliases and the duplicate mapID check do not reach from one source to the
// next.
bool LevelTextParser::parse(const std::string& text, const std::string& sourceName) {
    m_source = sourceName;
    m_levels.clear();
    m_errors.clear();
    m_keyLines.clear();
    for (auto& aliases : m_aliases) {
        aliases.clear();
    }
    m_inLevel = false;
    m_line = 0;

    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++m_line;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> tokens = tokenize(stripComment(line));
        if (tokens.empty()) {
            continue;
        }
        if (m_inLevel) {
            handleLevelLine(tokens);
        } else {
            handleTopLine(tokens);
        }
    }
    // The text ended inside a level. The error points at the line that opened it, as the last line
    // of the text would say little.
    if (m_inLevel) {
        error(m_level.line, levelPrefix() + "is not closed with \"end\"");
        m_inLevel = false;
    }
    // All or nothing: finishLevel may have stored sound levels, or levels with faults in their
    // plain columns, and they are dropped here.
    if (!m_errors.empty()) {
        m_levels.clear();
    }
    return m_errors.empty();
}

void LevelTextParser::handleTopLine(const std::vector<std::string>& tokens) {
    if (tokens[0] == "alias") {
        handleAlias(tokens);
    } else if (tokens[0] == "level") {
        startLevel(tokens);
    } else if (tokens[0] == "end") {
        error(m_line, "\"end\" without a \"level\"");
    } else {
        error(m_line, "'" + tokens[0] + "' outside a level: expected \"alias\" or \"level\"");
    }
}

// The values must be one token without blanks, as in "alias map wall 1,0,0,0", or the count of
// four tokens fails. Names are kept per column, so map and dir may each define the same one.
void LevelTextParser::handleAlias(const std::vector<std::string>& tokens) {
    if (tokens.size() != 4) {
        error(m_line, "alias: write \"alias <map|data|dir> <name> <values>\"");
        return;
    }
    const int column = LevelColumns::indexOf(tokens[1]);
    if (!isCellColumn(column)) {
        error(m_line, "alias: '" + tokens[1] + "' is not a per-cell column (map, data or dir)");
        return;
    }
    const std::string& aliasName = tokens[2];
    const char first = aliasName[0];
    // resolveCell looks for an alias before it reads numbers, so a name such as "12" or "1,0"
    // would hide the real values.
    if (first == '+' || first == '-' || std::isdigit(static_cast<unsigned char>(first)) ||
        aliasName.find(',') != std::string::npos) {
        error(m_line, "alias: name '" + aliasName + "' could be read as values");
        return;
    }
    // handleLevelLine judges a line by its first token, so a grid row starting with such a name
    // would be taken for a column or a keyword.
    if (LevelColumns::indexOf(aliasName) >= 0 || aliasName == "end" || aliasName == "level" || aliasName == "alias") {
        error(m_line, "alias: name '" + aliasName + "' is a keyword of the format");
        return;
    }
    std::vector<int> values;
    std::string why;
    if (!LevelColumns::parseList(tokens[3], &values, &why)) {
        error(m_line, "alias " + aliasName + ": " + why);
        return;
    }
    const size_t expected = static_cast<size_t>(LevelColumns::valuesPerCell(column));
    if (values.size() != expected) {
        error(m_line, "alias " + aliasName + ": a " + tokens[1] + " cell has " + std::to_string(expected) +
                          " values, not " + std::to_string(values.size()));
        return;
    }
    auto& aliases = m_aliases[column];
    if (aliases.count(aliasName) != 0) {
        error(m_line, "alias " + aliasName + " of " + tokens[1] + " is defined twice");
        return;
    }
    aliases[aliasName] = values;
}

void LevelTextParser::startLevel(const std::vector<std::string>& tokens) {
    int key = 0;
    if (tokens.size() != 2 || !LevelColumns::parseInt(tokens[1], &key)) {
        error(m_line, "level: write \"level <mapID>\" with an integer mapID");
    }
    // The level is opened even after a bad header; otherwise each of its lines would also be
    // reported as outside a level.
    m_inLevel = true;
    m_level = LevelRecord();
    m_level.key = key;
    m_level.line = m_line;
    // Cell text outlives the level it was read for, so it must be emptied here or the next level
    // would inherit it.
    for (int i = 0; i < LevelColumns::Count; ++i) {
        m_given[i] = false;
        m_cells[i] = CellBlock();
    }
    m_gridColumn = -1;
    const auto found = m_keyLines.find(key);
    if (found != m_keyLines.end()) {
        error(m_line,
              "duplicate mapID " + std::to_string(key) + " (first at line " + std::to_string(found->second) + ")");
    } else {
        // Only the first line of a key is stored, so a third use still refers back to the first.
        m_keyLines[key] = m_line;
    }
}

void LevelTextParser::handleLevelLine(const std::vector<std::string>& tokens) {
    const std::string& head = tokens[0];
    if (head == "end") {
        if (tokens.size() != 1) {
            error(m_line, "end: nothing may follow \"end\"");
        }
        finishLevel();
        return;
    }
    // A missing "end" drops the open level without building its cells. The line is then handled as
    // a top-level one, so the new level or alias is not lost.
    if (head == "level" || head == "alias") {
        error(m_line, levelPrefix() + "is not closed with \"end\" before this \"" + head + "\"");
        m_inLevel = false;
        handleTopLine(tokens);
        return;
    }
    const int column = LevelColumns::indexOf(head);
    if (column < 0) {
        // With a grid open, a line that starts with no known word counts as a row. A misspelt
        // column name after a grid therefore shows up as a wrong row count.
        if (m_gridColumn >= 0) {
            CellBlock& block = m_cells[m_gridColumn];
            block.rows.push_back(tokens);
            block.rowLines.push_back(m_line);
        } else {
            error(m_line, levelPrefix() + "'" + head + "' is not a column name");
        }
        return;
    }
    // Any column name closes the open grid, even one that is then refused as given twice.
    m_gridColumn = -1;
    if (m_given[column]) {
        error(m_line, levelPrefix() + head + " is given twice");
        return;
    }
    m_given[column] = true;
    if (!isCellColumn(column)) {
        readInlineColumn(column, tokens);
        return;
    }
    CellBlock& block = m_cells[column];
    block.given = true;
    block.line = m_line;
    if (tokens.size() == 1) {
        m_gridColumn = column;
    } else if (tokens.size() == 3 && tokens[1] == "fill") {
        block.fill = true;
        block.fillCell = tokens[2];
    } else {
        error(m_line, levelPrefix() + head + ": write \"" + head + " fill <cell>\" or \"" + head +
                          "\" alone followed by the grid rows");
    }
}

void LevelTextParser::readInlineColumn(int column, const std::vector<std::string>& tokens) {
    std::vector<int>& values = m_level.column(column);
    for (size_t t = 1; t < tokens.size(); ++t) {
        std::string token = tokens[t];
        // The size test leaves a lone "," for parseList to judge, and only one comma is removed,
        // so "1,," becomes "1,".
        if (token.size() > 1 && token.back() == ',') {
            token.pop_back();  // "1,0,20, 2,0,20": a group may end with its comma
        }
        std::vector<int> part;
        std::string why;
        if (!LevelColumns::parseList(token, &part, &why)) {
            error(m_line, levelPrefix() + tokens[0] + ": " + why);
            return;
        }
        values.insert(values.end(), part.begin(), part.end());
    }
}

// Runs at "end", when the description is known wherever it stood in the level. Cells are built
// only for a side within range, which also bounds the size of the columns.
void LevelTextParser::finishLevel() {
    m_inLevel = false;
    m_gridColumn = -1;
    const size_t errorsBefore = m_errors.size();
    const int side = m_level.side();
    if (side < 1 || side > kMaxSide) {
        error(m_level.line, levelPrefix() + "description: the board side (its second value) must be 1 to " +
                                std::to_string(kMaxSide) + " before the per-cell columns can be read");
    } else {
        for (int column = 0; column < LevelColumns::Count; ++column) {
            if (isCellColumn(column)) {
                buildCellColumn(column, side);
            }
        }
    }
    // Compares only the errors added while building cells. A level with an earlier fault can still
    // be stored, and parse then empties the list.
    if (m_errors.size() == errorsBefore) {
        m_levels.push_back(m_level);
    }
}

// Expects a side already checked by finishLevel. When it stops early the column may be partly
// filled, but the reported error keeps that level from being stored.
void LevelTextParser::buildCellColumn(int column, int side) {
    const CellBlock& block = m_cells[column];
    const std::string columnName = LevelColumns::name(column);
    if (!block.given) {
        error(m_level.line, levelPrefix() + columnName + " is missing: every level gives map, data and dir");
        return;
    }
    const size_t n = static_cast<size_t>(side);
    std::vector<int>& values = m_level.column(column);
    values.clear();
    if (block.fill) {
        std::vector<int> cell;
        if (!resolveCell(column, block.fillCell, block.line, &cell)) {
            return;
        }
        // The cell is resolved once and repeated: a 9 x 9 map with 4 values per cell gives 81 * 4
        // = 324 values.
        for (size_t i = 0; i < n * n; ++i) {
            values.insert(values.end(), cell.begin(), cell.end());
        }
        return;
    }
    // Must come before the loops below, which index rows and rowLines up to n.
    if (block.rows.size() != n) {
        error(block.line, levelPrefix() + columnName + " has " + std::to_string(block.rows.size()) +
                              " grid rows, the board is " + sizeText(side));
        return;
    }
    // Every row of the wrong width is reported before giving up, and none may be left when the
    // cells are read by x.
    bool ok = true;
    for (size_t r = 0; r < n; ++r) {
        if (block.rows[r].size() != n) {
            error(block.rowLines[r], levelPrefix() + columnName + " row has " + std::to_string(block.rows[r].size()) +
                                         " cells, the board is " + sizeText(side));
            ok = false;
        }
    }
    if (!ok) {
        return;
    }
    // Text rows run top row first; the column lists the bottom row (y = 0) first.
    for (size_t y = 0; y < n; ++y) {
        // With n = 3, y = 0 takes text row 2, the last one, and the top left cell (x = 0, y = 2)
        // becomes cell 0 + 2 * 3 = 6.
        const size_t r = n - 1 - y;
        for (size_t x = 0; x < n; ++x) {
            std::vector<int> cell;
            if (!resolveCell(column, block.rows[r][x], block.rowLines[r], &cell)) {
                return;
            }
            values.insert(values.end(), cell.begin(), cell.end());
        }
    }
}

// The caller passes the line of the cell, because by now m_line stands at "end".
bool LevelTextParser::resolveCell(int column, const std::string& cell, int line, std::vector<int>* out) {
    const auto& aliases = m_aliases[column];
    const auto found = aliases.find(cell);
    if (found != aliases.end()) {
        *out = found->second;
        return true;
    }
    const size_t expected = static_cast<size_t>(LevelColumns::valuesPerCell(column));
    std::string why;
    // The count is tested as well, since a well-formed list of the wrong length would shift every
    // later cell of the column.
    if (!LevelColumns::parseList(cell, out, &why) || out->size() != expected) {
        error(line, levelPrefix() + LevelColumns::name(column) + ": '" + cell + "' is neither a " +
                        LevelColumns::name(column) + " alias nor " + std::to_string(expected) +
                        " integers joined by \",\"");
        return false;
    }
    return true;
}

void LevelTextParser::error(int line, const std::string& message) {
    m_errors.push_back(m_source + ":" + std::to_string(line) + ": " + message);
}

// Reads the key of m_level, so it is meant for messages raised once startLevel has set the record.
std::string LevelTextParser::levelPrefix() const { return "level " + std::to_string(m_level.key) + ": "; }

}  // namespace leveldb
