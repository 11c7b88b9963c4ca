#pragma once
// The reading of "giftreward.txt" and "shop.txt": comma-separated lines
// whose first line is a header, skipped unchecked; every further line is
// split at "," and its cells are taken by position. A missing cell reads
// as 0, the empty text or the empty list; cells past the last column are
// ignored; nothing is checked and no read error is logged.

#include <string>
#include <vector>

class PositionalTable {
public:
    // The rows of the lines after the first, each split into its cells.
    static std::vector<std::vector<std::string>> rows(const std::vector<std::string>& lines);
    // Reads the lines of a file of the configuration folder "game_cfg/";
    // false, lines untouched, when it is missing or empty.
    static bool readConfigLines(const std::string& name, std::vector<std::string>& lines);

    // A signed decimal number: an optional sign and the leading digits, 0
    // when there are none, held within 32 bits.
    static int integer(const std::vector<std::string>& cells, size_t column);
    static std::string text(const std::vector<std::string>& cells, size_t column);
    // The cell split at "|", each piece read as Vesk_Helper::string_atoi
    // reads it (a piece with any other character is 0).
    static std::vector<int> list(const std::vector<std::string>& cells, size_t column);
};
