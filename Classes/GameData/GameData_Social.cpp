// The facade's forwarders to the social-login and the friends components.

#include "GameData/FBComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/GameData.h"

void GameData::FBLogin() { m_pFBComponent->FBLogin(); }

void GameData::FBLogout() { m_pFBComponent->FBLogout(); }

bool GameData::isFBLogined() const { return m_pFBComponent->isFBLogined(); }

bool GameData::isFBReward() const { return m_pFBComponent->m_bFBReward; }

std::string GameData::getFBId() const { return m_pFBComponent->getFBId(); }

std::string GameData::getFBName() const { return m_pFBComponent->getFBName(); }

std::string GameData::getFBIcon() const { return m_pFBComponent->getFBIcon(); }

void GameData::getGameFriendList(std::vector<Friend*>& list) { m_pFriendComponent->getGameFriendList(list); }

void GameData::getFriendCheckpointData(int levelId, std::vector<CheckpointResult>& rows) {
    m_pFriendComponent->getFriendCheckpointData(levelId, rows);
}

Friend* GameData::getFriendByUUID(const std::string& userName) { return m_pFriendComponent->getFriendByUUID(userName); }

void GameData::getOtherFriendList(std::vector<Friend*>& list) { m_pFriendComponent->getOtherFriendList(list); }

bool GameData::getCanInviteList(std::vector<Friend*>& list) { return m_pFriendComponent->getCanInviteList(list); }

bool GameData::inviteFriend(const std::vector<Friend*>& friends) { return m_pFriendComponent->inviteFriend(friends); }

int GameData::getInviteListSize() const { return m_pFriendComponent->getInviteListSize(); }

bool GameData::getInviteReward(int tier) { return m_pFriendComponent->getInviteReward(tier); }

ShareRewardConfig* GameData::getShareRewardById(int tier) { return m_pFriendComponent->getShareRewardById(tier); }

std::vector<int> GameData::getAllReward() const { return m_pFriendComponent->getAllReward(); }

void GameData::visitFriends(const std::vector<Friend*>& friends, int type) {
    m_pFriendComponent->visitFriends(friends, type);
}

void GameData::getReceiveMessage() { m_pFriendComponent->getReceiveMessage(); }

void GameData::getSendMessage() { m_pFriendComponent->getSendMessage(); }

void GameData::getSendedMessageList(std::vector<FriendMessage*>& list) {
    m_pFriendComponent->getSendedMessageList(list);
}

std::vector<FriendMessage*> GameData::getFriendMessageList() const {
    return m_pFriendComponent->getFriendMessageList();
}

bool GameData::addVisitedFriend(const std::vector<Friend*>& friends) {
    return m_pFriendComponent->addVisitedFriend(friends);
}

void GameData::getPushFriendsList() { m_pFriendComponent->getPushFriendsList(); }

void GameData::getPushFriend(std::vector<Friend*>& list) { m_pFriendComponent->getPushFriend(list); }

bool GameData::addPushFriend(Friend* pushFriend) { return m_pFriendComponent->addPushFriend(pushFriend); }

bool GameData::deleteFriend(Friend* removed) { return m_pFriendComponent->deleteFriend(removed); }

Friend* GameData::getFriendFromGetMessage(const std::string& userName) {
    return m_pFriendComponent->getFriendFromGetMessage(userName);
}

Friend* GameData::getFriendFromGetPushList(const std::string& userName) {
    return m_pFriendComponent->getFriendFromGetPushList(userName);
}
