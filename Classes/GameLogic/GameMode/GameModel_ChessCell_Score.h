#pragma once
// The score parts of the current removal of a cell. Additions wrap at 16
// bits; the total is the jewel part times the cascade multiplier plus the
// flat part.

#include <cstdint>

class GameModel_ChessCell_Score {
public:
    void reset() {
        m_nMultiplier = 0;
        m_nJewelScore = 0;
        m_nFlatScore = 0;
    }
    // Adds n to the jewel part when jewel is true, else to the flat part;
    // returns the new value of that part.
    uint16_t addScore(int n, bool jewel);

    uint16_t m_nMultiplier = 0;  // cascade number of the current round
    uint16_t m_nJewelScore = 0;  // multiplied part
    uint16_t m_nFlatScore = 0;   // part added as it is
};
