#pragma once
// The player's record of one achievement.

#include <cstdint>

class AchieveData {
public:
    AchieveData() = default;
    AchieveData(int32_t id, int32_t progress, int32_t collected);

    int32_t m_nId = 0;
    int32_t m_nProgress = 0;   // the count reached so far
    int32_t m_nCollected = 0;  // tiers whose reward was taken
};
