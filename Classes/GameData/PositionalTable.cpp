/*
 * Turns configuration lines into rows of text cells and reads single cells by column. The usual
 * path is readConfigLines, then rows, then integer, text or list on each row. A column past the
 * end of a row gives a default value, so a short row still loads.
 */
#include "GameData/PositionalTable.h"

#include <cstdint>

#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"

std::vector<std::vector<std::string>> PositionalTable::rows(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> out;
    // Starts at 1 to pass over the header; no lines, or a header alone, give no rows.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells;
        Vesk_Helper::string_split(lines[i], cells, ",");
        out.push_back(std::move(cells));
    }
    return out;
}

bool PositionalTable::readConfigLines(const std::string& name, std::vector<std::string>& lines) {
    return Vesk_IO::file_get_lines(Vesk_IO::file_get_cfgPath(name), lines);
}

int PositionalTable::integer(const std::vector<std::string>& cells, size_t column) {
    if (column >= cells.size()) {
        return 0;
    }
    const std::string& cell = cells[column];
    size_t i = 0;
    bool negative = false;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) {
        negative = cell[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i) {
        // Once the value passes INT32_MAX further digits are skipped, so it stays under 2.2e10 and
        // cannot overflow 64 bits; 3000000000 ends as INT32_MAX.
        if (value <= INT32_MAX) {
            value = value * 10 + (cell[i] - '0');
        }
    }
    value = negative ? -value : value;
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    return value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
}

std::string PositionalTable::text(const std::vector<std::string>& cells, size_t column) {
    return column < cells.size() ? cells[column] : std::string();
}

std::vector<int> PositionalTable::list(const std::vector<std::string>& cells, size_t column) {
    std::vector<int> values;
    if (column < cells.size()) {
        Vesk_Helper::string_splitInt(cells[column], values, "|");
    }
    return values;
}
