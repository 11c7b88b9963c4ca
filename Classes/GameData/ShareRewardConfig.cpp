/*
 * Stores the four given numbers in the tier's fields without checking them.
 */
#include "GameData/ShareRewardConfig.h"

ShareRewardConfig::ShareRewardConfig(int32_t tier, int32_t friendsNeeded, int32_t silver, int32_t gold)
    : m_nId(tier), m_nFriendsNeeded(friendsNeeded), m_nSilver(silver), m_nGold(gold) {}
