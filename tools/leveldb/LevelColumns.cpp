/*
 * Maps level columns between index and database name, and turns a column's integer-list text into
 * a vector and back. Names and group sizes come from the row checker, so they have one source.
 * parseList cuts the text at commas and hands the pieces to parseInt; join is the reverse and
 * drops plus signs and leading zeros.
 */
#include "LevelColumns.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace leveldb {

const char* LevelColumns::name(int index) { return Row::columnName(index); }

int LevelColumns::indexOf(const std::string& columnName) {
    for (int i = 0; i < Count; ++i) {
        if (columnName == Row::columnName(i)) {
            return i;
        }
    }
    return -1;
}

int LevelColumns::valuesPerCell(int index) { return Row::valuesPerCell(index); }

bool LevelColumns::parseInt(const std::string& text, int* value) {
    size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    // Refuses an empty text and a lone sign, which strtoll would read as 0.
    if (start == text.size()) {
        return false;
    }
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) {
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

bool LevelColumns::parseList(const std::string& text, std::vector<int>* values, std::string* error) {
    values->clear();
    if (text.empty()) {
        return true;
    }
    size_t begin = 0;
    while (true) {
        const size_t comma = text.find(',', begin);
        // A trailing comma leaves an empty last piece, so "1," is refused.
        const std::string piece = text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        int value = 0;
        if (!parseInt(piece, &value)) {
            *error = "'" + piece + "' is not a 32-bit integer";
            return false;
        }
        values->push_back(value);
        if (comma == std::string::npos) {
            return true;
        }
        begin = comma + 1;
    }
}

std::string LevelColumns::join(const std::vector<int>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(values[i]);
    }
    return text;
}

}  // namespace leveldb
