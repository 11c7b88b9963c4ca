#pragma once
// The hidden level attached to a level point of the map.

#include <cstdint>
#include <vector>

class HideLevelPointInfo {
public:
    HideLevelPointInfo() = default;
    HideLevelPointInfo(int32_t hideKind, int32_t playTime, int32_t targetScore, int32_t price);

    int32_t m_nHideKind = 0;          // copy of the level point's hidden kind
    int32_t m_nPlayTime = 0;          // time limit in seconds
    int32_t m_nTargetScore = 0;       // score goal of the hidden level
    int32_t m_nPrice = 0;             // silver to pass it without playing
    std::vector<int32_t> m_vRewards;  // (reward kind, amount) pairs
};
