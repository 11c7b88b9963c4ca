#pragma once
// The rows of the game state's comma-separated tables ("pet.txt",
// "achieve.txt"): line 0 is the header and fixes the column count; every
// later line with that many cells is a row. Cells are split with the
// framework's split that keeps inner empty cells and drops an empty tail.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class ConfigTable {
public:
    using RowHandler = std::function<void(const std::vector<std::string>& cells)>;

    ConfigTable() = delete;

    // Reads the file (through the engine's file search) and hands each row
    // to `onRow`, in file order. An unreadable file reads nothing; a file
    // under three lines, or a header narrower than `minColumns` (the cells
    // a row is read from), reads nothing and logs `errorLine`; a line with
    // another cell count is skipped with `errorLine`. With `logLines`
    // every line is logged first as "data=<line>".
    static void readRows(const std::string& path, const char* errorLine, size_t minColumns, bool logLines,
                         const RowHandler& onRow);
};
