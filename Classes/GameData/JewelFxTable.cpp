/*
 * Turns text lines into rows held by key: load hands each line to addLine, which keeps well-formed
 * rows with new keys, and getPoints looks them up. Nothing is cleared on loading, so a second file
 * adds to the first and cannot replace its rows.
 */
#include "GameData/JewelFxTable.h"

#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"

namespace {

// A row is the key and three points.
constexpr size_t kRowFields = 7;

}  // namespace

void JewelFxTable::load(const std::string& fileName) {
    std::vector<std::string> lines;
    if (!Vesk_IO::file_get_lines(fileName, lines)) {
        return;
    }
    for (const std::string& line : lines) {
        addLine(line);
    }
}

void JewelFxTable::addLine(const std::string& line) {
    // A final "," adds no field.
    std::vector<std::string> fields;
    Vesk_Helper::string_splitNoEmptyTail(line, fields, ",");
    if (fields.size() != kRowFields) {
        return;
    }
    const int key = Vesk_Helper::string_atoi(fields[0], 0);
    if (m_mRows.count(key) != 0) {
        return;
    }
    std::vector<int> values;
    // Field 0 is the key, so the stored row is fields 1 to 6, x before y for each point.
    for (size_t i = 1; i < kRowFields; ++i) {
        values.push_back(Vesk_Helper::string_atoi(fields[i], 0));
    }
    m_mRows.emplace(key, std::move(values));
}

std::vector<int> JewelFxTable::getPoints(int key) const {
    const auto found = m_mRows.find(key);
    return found == m_mRows.end() ? std::vector<int>() : found->second;
}
