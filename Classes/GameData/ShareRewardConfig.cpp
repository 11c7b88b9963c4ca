#include "GameData/ShareRewardConfig.h"

ShareRewardConfig::ShareRewardConfig(int32_t tier, int32_t friendsNeeded)
    : m_nId(tier), m_nFriendsNeeded(friendsNeeded) {}
