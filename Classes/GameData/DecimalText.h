#pragma once
// The lenient decimal reading of the game state's own texts (level record
// texts, stored tasks, task event codes): leading blanks and one sign are
// skipped, digits are read up to the first other character, a text without
// digits reads as 0. Values beyond 32 bits stop at the nearest limit.

#include <string>

class DecimalText {
public:
    DecimalText() = delete;

    static int leadingInt(const std::string& text);
};
