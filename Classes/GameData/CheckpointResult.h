#pragma once
// One row of a level's friends ranking: a friend's best score of the level,
// or the player's own. The list that receives the rows owns them.

#include <cstdint>
#include <string>

struct CheckpointResult {
    std::string m_sName;  // display name
    std::string m_sIcon;  // picture URL
    int32_t m_nCheckId = 0;
    int32_t m_nScore = 0;  // best score of the record
    // The friend's game user name; the player's social id for the own row.
    std::string m_sId;
};
