#pragma once
// The player record "userData.txt" read from disk as it is stored: the
// file's bytes unscrambled with the framework's cipher, then each field
// decoded here from its little-endian bytes in the record's order (head
// icon, version, achievements, user name, lives, next-life time, the five
// balances, the social reward flag, tutorial steps, level records, tools,
// pets, ladder score). Nothing of the game's own loader is used, so a
// fault in the writer that the loader mirrors still shows.

#include <string>
#include <vector>

namespace orbis {
namespace test {

struct SavedPlayerRecord {
    struct Level {
        int id = 0;
        int score = 0;
        int stars = 0;
        int reserved = 0;
        bool starTotal = false;
        bool hideDone = false;
    };

    int headIcon = 0;
    std::string version;
    int achievements = 0;
    std::string userName;
    int lives = 0;
    int nextLifeTime = 0;
    int gold = 0;
    int silver = 0;
    int macaron1 = 0;
    int macaron2 = 0;
    int prestige = 0;
    bool socialReward = false;
    std::vector<int> guides;
    std::vector<Level> levels;
    int tools = 0;
    int pets = 0;
    int ladderScore = 0;

    // The record of that level, or null.
    const Level* level(int id) const;

    // False, with the reason in *error, when the file is missing, does not
    // unscramble, ends inside a field, or has bytes after the last one.
    static bool read(const std::string& path, SavedPlayerRecord* out, std::string* error);
};

}  // namespace test
}  // namespace orbis
