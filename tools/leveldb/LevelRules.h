#pragma once

// The rules a level row must keep to be loaded and played as intended: the board's own
// (GameModel_LevelRowChecker: the board size, cell counts, portal partners, main drop
// directions that do not loop) and on top value ranges per column, coordinates inside
// the board (an sDrop position may lie one step outside it), drop directions that reach
// a source, codes that exist, and goals the board can reach (item goals on a dream
// level, whose screens show no score goal).

#include "LevelRecord.h"

#include <string>
#include <vector>

namespace leveldb {

class LevelRules {
public:
    // Regular levels of "map.db" (keyed by level number, with a move count) or dream
    // levels of "map_dream.db" (keyed "%d%02d" by scene and level; their moves come from
    // the dream configuration, so the row gives 0).
    enum class Kind { Map, Dream };

    // Every rule the row breaks, one message each; empty when the row is sound.
    static std::vector<std::string> check(const LevelRecord& level, Kind kind);
};

}  // namespace leveldb
