#pragma once
// The first-start step for the configuration folder: the game reads its
// level databases and some tables only from "game_cfg/" in the writable
// directory, where nothing is on a first start. The seeder copies the
// packaged file of each such name there when "game_cfg/" lacks it.
//
// A sound file already in "game_cfg/" is never replaced: it may be newer (a
// resource update writes the same folder). At every start the tables are
// also checked (seed): a copy that does not open, does not parse or lacks
// what the game reads is kept aside under a new name, with one log line,
// and seeded again from the packaged file. A copy is published atomically
// and without replacing: the bytes go to a temporary file that is synced and
// then hard-linked to the final name, which fails if that name appeared in
// the meantime; the temporary file is then removed. A crash leaves either no
// file or the whole file under the final name.

#include <string>
#include <vector>

class Vesk_ConfigSeeder {
public:
    Vesk_ConfigSeeder() = delete;

    // The names read only from "game_cfg/": "map.db", "map_dream.db", the
    // game configuration "game.cfg", "task.txt", "giftreward.txt",
    // "shop.txt" and "achieve.txt". A game configuration named otherwise in "vesk.cfg" is
    // passed by the caller in addition.
    static const std::vector<std::string>& defaultFiles();

    // Copies every name missing from "game_cfg/" from the packaged
    // resources (the engine's resource roots, tried in order; "game_cfg/"
    // itself is never a source), creating the folder when needed. Returns
    // how many files were copied. A name with a folder part or "..", a
    // missing packaged file and a failed copy are one log line each and
    // leave that name as it was; the other names still go.
    static int seedMissing(const std::vector<std::string>& names);
    // The start's step: seedMissing, and first every copy in "game_cfg/"
    // that is damaged (tableDamage) is moved aside ("<name>.bad-<seconds>",
    // one warning line) when a packaged file can replace it. Returns how
    // many files were copied.
    static int seed(const std::vector<std::string>& names);
    // What keeps the file at `path` from being used as the table `name`;
    // null when it is sound. A database ("*.db") opens read-only, passes
    // SQLite's quick check and holds at least one row in "mapData"; the
    // game configuration ("*.cfg") is a JSON object with a "map" object;
    // a line table ("*.txt") is well-formed UTF-8 without NUL bytes, ends
    // with a line end, and has a header line and at least one row whose
    // first cell is a whole number.
    static const char* tableDamage(const std::string& name, const std::string& path);

    // The path of the packaged file of `name`, "" when no resource root
    // holds one.
    static std::string findPackaged(const std::string& name);
};
