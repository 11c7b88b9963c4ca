#pragma once

// Writes level records into a level database: an SQLite file with the table
// "mapData" (mapID INTEGER PRIMARY KEY, then the eleven level columns as text).

#include "LevelRecord.h"

#include <string>
#include <vector>

namespace leveldb {

class LevelDbWriter {
public:
    // Builds the database in "<path>.tmp" and renames it over path only when every row is
    // written, so a failed run never leaves a partial database behind. False with *error
    // set on any failure.
    static bool write(const std::vector<LevelRecord>& levels, const std::string& path, std::string* error);
};

}  // namespace leveldb
