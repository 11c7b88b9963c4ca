#pragma once
// One tier of the invite-reward table.

#include <cstdint>

class ShareRewardConfig {
public:
    ShareRewardConfig() = default;
    ShareRewardConfig(int32_t tier, int32_t friendsNeeded);

    int32_t m_nId = 0;             // tier, 1 to 6
    int32_t m_nFriendsNeeded = 0;  // invited friends the tier needs
};
