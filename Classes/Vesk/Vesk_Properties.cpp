/*
 * Reads "key = value" text, from a file or a string, into one map that getValue and toString read
 * back. Both loaders feed addLine, which drops blank and comment lines and passes the rest to
 * addProperty. Loading adds to the map, so several sources can be layered; clean() empties it.
 */
#include "Vesk/Vesk_Properties.h"

#include <vector>

#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"

bool Vesk_Properties::loadFile(const std::string& path, bool) {
    std::vector<std::string> lines;
    if (!Vesk_IO::file_get_lines(path, lines)) {
        return false;
    }
    // Entries already in the map stay, and a key that occurs again takes the later value.
    for (const std::string& line : lines) {
        addLine(line);
    }
    return true;
}

bool Vesk_Properties::parseString(const std::string& text, bool) {
    std::vector<std::string> lines;
    Vesk_Helper::string_splitLine(text, lines);
    for (const std::string& line : lines) {
        addLine(line);
    }
    return true;
}

void Vesk_Properties::addLine(const std::string& line) {
    // Trimmed before the tests, so an indented "  # note" still counts as a comment.
    const std::string trimmed = Vesk_Helper::string_trim(line);
    if (trimmed.empty() || trimmed[0] == '#') {
        return;
    }
    std::string key;
    std::string value;
    if (Vesk_Helper::string_splitProperty(trimmed, key, value, "=")) {
        addProperty(key, value);
    }
}

bool Vesk_Properties::addProperty(const std::string& key, const std::string& value) {
    m_mProperties[key] = value;
    return true;
}

std::string Vesk_Properties::getValue(const std::string& key) const {
    // find() adds no entry for a missing key; the caller cannot tell a missing key from an empty
    // value.
    auto it = m_mProperties.find(key);
    return it == m_mProperties.end() ? std::string() : it->second;
}

std::string Vesk_Properties::getValue(const std::string& key, const std::string& argument) const {
    std::string value = getValue(key);
    if (!value.empty()) {
        Vesk_Helper::string_replace(value, argument, "%s");
    }
    return value;
}

std::string Vesk_Properties::toString() const {
    std::string out;
    for (const auto& entry : m_mProperties) {
        out += entry.first + "=" + entry.second + "\n";
    }
    return out;
}

void Vesk_Properties::clean() { m_mProperties.clear(); }
