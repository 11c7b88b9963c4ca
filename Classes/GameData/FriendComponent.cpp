/*
 * Hands out the one friend component and lists a level's results, taking the friends' rows from
 * their stored records and the player's own from the level component.
 */
#include "GameData/FriendComponent.h"

#include <algorithm>

#include "GameData/FBComponent.h"
#include "GameData/LevelComponent.h"

FriendComponent* FriendComponent::getInstance() {
    static FriendComponent* s_instance = new FriendComponent();
    return s_instance;
}

void FriendComponent::getFriendCheckpointData(int levelId, std::vector<CheckpointResult*>& list) const {
    // Drops only the pointers: rows from an earlier call must be freed by the caller before this.
    list.clear();
    for (const Friend& friendRow : m_vGameFriends) {
        for (const CheckPoint& record : friendRow.m_vCheckpoints) {
            if (record.m_nId == levelId) {
                list.push_back(new CheckpointResult{friendRow.m_sDisplayName, friendRow.m_sIcon, levelId,
                                                    record.m_nScore, friendRow.m_sName});
            }
        }
    }
    if (const CheckPoint* own = LevelComponent::getInstance()->getCheckpointFromUserData(levelId)) {
        const FBComponent* social = FBComponent::getInstance();
        list.push_back(
            new CheckpointResult{social->getFBName(), social->getFBIcon(), levelId, own->m_nScore, social->getFBId()});
    }
    // Rows with equal scores may come out in either order, as std::sort is not stable.
    std::sort(list.begin(), list.end(),
              [](const CheckpointResult* a, const CheckpointResult* b) { return a->m_nScore > b->m_nScore; });
}
