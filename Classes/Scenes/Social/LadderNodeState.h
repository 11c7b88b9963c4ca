#pragma once
// What one row of the ladder table shows: the configured rank with its two
// macaron rewards and wheel mark, and the ranking entry of that place (the
// player's own row or an opponent of the day). A plain copyable record; the
// ladder screen fills every field before a row shows it.

#include <cstdint>
#include <string>

class LadderNodeState {
public:
    int32_t rank = 0;       // the configured rank of the row (1 at the top)
    int32_t score = 0;      // the ranking entry's ladder score
    std::string icon;       // the entry's head-picture number in decimal
    std::string name;       // the entry's name ("tips_1" on the player's row)
    bool hasWheel = false;  // the rank rewards a spin of the prize wheel
    int32_t macaron1 = 0;   // the rank's reward in macarons of kind 1
    int32_t macaron2 = 0;   // and of kind 2
    bool isSelf = false;    // the row is the player's own
    bool hasEntry = false;  // the ranking has an entry for the row
};
