#pragma once
// The player's record of one achievement; kept in the player record.

#include <cstdint>

class AchieveData {
public:
    AchieveData() = default;
    AchieveData(int32_t id, int32_t progress, int32_t collected, int32_t reached);

    int32_t m_nId = 0;
    int32_t m_nProgress = 0;   // the count or level reached
    int32_t m_nCollected = 0;  // stages whose gold was paid
    int32_t m_nReached = 0;    // stages whose target the progress reached, counted in order
};
