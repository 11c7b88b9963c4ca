#pragma once
// One row of a level's friends' results: a friend's record of the level,
// or the player's own. Made by the friends component and owned by whoever
// asked for the rows.

#include <cstdint>
#include <string>

class CheckpointResult {
public:
    std::string m_sName;     // the friend's display name, or the player's social name
    std::string m_sPicture;  // the friend's picture address, or the player's social picture
    int32_t m_nLevelId = 0;
    int32_t m_nScore = 0;  // the record's best score
    // The friend's game user name; on the player's own row the player's
    // social id.
    std::string m_sId;
};
