#pragma once

// The eleven level columns of table "mapData", in table order after the key
// "mapID" (the board model's GameModel_LevelRowChecker names them), and the strict
// integer-list reading the level tools share.

#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_LevelRowChecker.h"

namespace leveldb {

class LevelColumns {
public:
    using Row = GameModel_LevelRowChecker;
    enum Index {
        Description = Row::COL_DESCRIPTION,
        Goal = Row::COL_GOAL,
        DropRule = Row::COL_DROP_RULE,
        KeepGoal = Row::COL_KEEP_GOAL,
        Rate = Row::COL_RATE,
        Stealth = Row::COL_STEALTH,
        STarget = Row::COL_STARGET,
        SDrop = Row::COL_SDROP,
        Map = Row::COL_MAP,
        Data = Row::COL_DATA,
        Dir = Row::COL_DIR,
        Count = Row::COLUMN_COUNT
    };

    // The database column name of an index ("description" ... "dir").
    static const char* name(int index);
    // The index of a column name, or -1 when it names no column.
    static int indexOf(const std::string& name);
    // Values per board cell of the per-cell columns (map 4, data 2, dir 3); 0 for the others.
    static int valuesPerCell(int index);

    // One decimal integer: an optional sign and digits only, inside the signed 32-bit range.
    static bool parseInt(const std::string& text, int* value);
    // A column text: integers separated by ","; an empty text is an empty list. On a bad
    // piece returns false and names it in *error.
    static bool parseList(const std::string& text, std::vector<int>* values, std::string* error);
    // The column text of a list: the integers in decimal joined by ",".
    static std::string join(const std::vector<int>& values);
};

}  // namespace leveldb
