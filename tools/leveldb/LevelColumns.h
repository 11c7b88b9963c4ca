#pragma once

// The eleven level columns of table "mapData", in table order after the key
// "mapID", and the strict integer-list reading the level tools share.

#include <string>
#include <vector>

namespace leveldb {

class LevelColumns {
public:
    enum Index { Description = 0, Goal, DropRule, KeepGoal, Rate, Stealth, STarget, SDrop, Map, Data, Dir, Count };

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
