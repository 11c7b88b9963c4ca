#pragma once

// The rules a level row must keep to be loaded and played as intended: value ranges
// per column, the board size, cell counts, coordinates inside the board (an sDrop
// position may lie one step outside it), portal partners, drop directions that reach
// a source without looping, codes that exist, and goals the board can reach.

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

    static constexpr int kMinSide = 3;

    // Every rule the row breaks, one message each; empty when the row is sound.
    static std::vector<std::string> check(const LevelRecord& level, Kind kind);
};

}  // namespace leveldb
