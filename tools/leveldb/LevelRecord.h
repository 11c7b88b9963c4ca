#pragma once

// One level row of table "mapData": the key "mapID" and the eleven integer-list
// columns, each held as its list of values (LevelColumns gives the order).

#include "LevelColumns.h"

#include <array>
#include <string>
#include <vector>

namespace leveldb {

class LevelRecord {
public:
    int key = 0;
    // Line of the record's "level" line in its text file; 0 for a row read from a database.
    int line = 0;
    std::array<std::vector<int>, LevelColumns::Count> columns;

    const std::vector<int>& column(int index) const { return columns[static_cast<size_t>(index)]; }
    std::vector<int>& column(int index) { return columns[static_cast<size_t>(index)]; }
    // The column as it is stored: its values joined by ",".
    std::string columnText(int index) const { return LevelColumns::join(column(index)); }
    // The board side N of the description (its second value), or 0 when it has none.
    int side() const;
};

}  // namespace leveldb
