#pragma once
// The record of one level, the player's or a friend's; kept in the player
// record.

#include <cstdint>

class CheckPoint {
public:
    CheckPoint() = default;
    CheckPoint(int32_t id, int32_t score, int32_t stars, bool starTotal, bool hideDone);

    int32_t m_nId = 0;     // level number, from 1
    int32_t m_nScore = 0;  // best score of a won play
    int32_t m_nStars = 0;  // stars of the best result, 0 to 3
    // Set to 1 by every record maker and stored; nothing reads it.
    int32_t m_nReserved = 1;
    // The level was passed already when the record was made (records from
    // the server, levels below a new player's first open level); only the
    // star total reads it.
    bool m_bStarTotal = false;
    // The level's hidden level was played or bribed.
    bool m_bHideDone = false;
};
