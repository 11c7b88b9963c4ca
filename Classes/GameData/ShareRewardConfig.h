#pragma once
// One tier of the invite-reward table "share_reward.txt": the row's line
// number is the tier, then the invited friends it needs and what it pays
// (the gold when there is any, else the silver).

#include <cstdint>

class ShareRewardConfig {
public:
    ShareRewardConfig() = default;
    ShareRewardConfig(int32_t tier, int32_t friendsNeeded, int32_t silver, int32_t gold);

    int32_t m_nId = 0;             // the row's line number, from 1
    int32_t m_nFriendsNeeded = 0;  // invited friends the tier needs
    int32_t m_nSilver = 0;         // paid when the tier has no gold
    int32_t m_nGold = 0;
};
