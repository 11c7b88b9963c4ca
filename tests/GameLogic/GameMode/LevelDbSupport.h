#pragma once
// Level databases for the tests: a fresh writable directory with its
// "game_cfg/" folder, and "mapData" tables written row by row.

#include <string>
#include <vector>

namespace level_db {

// One row of "mapData": the key and the eleven level columns, description
// to dir, as stored texts.
struct Row {
    std::string key;
    std::vector<std::string> columns;
};

// The value text of `cell` written `count` times, joined by ",".
std::string repeat(const std::string& cell, int count);
// A side x side board of random jewels falling straight down, 20 moves,
// stars 100, 200, 300, score goal 1000, the six colours.
Row plainRow(const std::string& key, int side);

// Points the engine's writable directory at a fresh folder with an empty
// "game_cfg/" for as long as it lives.
class ConfigFolder {
public:
    ConfigFolder();
    ~ConfigFolder();
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

    std::string cfg(const std::string& name) const { return m_root + "game_cfg/" + name; }

    // Writes "game_cfg/<name>" with a table "mapData" (mapID integer, no
    // key constraint, then the eleven text columns) holding `rows`.
    bool writeDatabase(const std::string& name, const std::vector<Row>& rows) const;

private:
    std::string m_root;
};

}  // namespace level_db
