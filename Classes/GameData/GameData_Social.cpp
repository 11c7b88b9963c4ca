// The facade's forwarders to the social account and the friends component.

#include "GameData/FBComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/GameData.h"

// The account getters go through a component the facade holds as a member.
bool GameData::isFBLogined() const { return m_pFBComponent->isFBLogined(); }

std::string GameData::getFBId() const { return m_pFBComponent->getFBId(); }

std::string GameData::getFBName() const { return m_pFBComponent->getFBName(); }

std::string GameData::getFBIcon() const { return m_pFBComponent->getFBIcon(); }

// Friends come from a singleton instead of a facade member; results reach the caller through the
// list reference.
void GameData::getFriendCheckpointData(int levelId, std::vector<CheckpointResult*>& list) {
    FriendComponent::getInstance()->getFriendCheckpointData(levelId, list);
}
