/*
 * Builds and copies friend records; each record owns its FriendData, so a copy gets its own.
 */
#include "GameData/Friend.h"

#include <utility>

Friend::Friend(std::string userName, std::string fbId, std::string name, std::string picture, bool recommended)
    : m_sUserName(std::move(userName)),
      m_sFBId(std::move(fbId)),
      m_sName(std::move(name)),
      m_sPicture(std::move(picture)),
      m_bRecommended(recommended) {}

Friend::Friend(const Friend& other)
    : m_sUserName(other.m_sUserName),
      m_sFBId(other.m_sFBId),
      m_sName(other.m_sName),
      m_sPicture(other.m_sPicture),
      m_bRecommended(other.m_bRecommended),
      m_pFriendData(other.m_pFriendData ? std::make_unique<FriendData>(*other.m_pFriendData) : nullptr) {}

Friend& Friend::operator=(const Friend& other) {
    // Self-assignment is skipped; otherwise a full copy is made first and then moved in, so a copy
    // that throws leaves this record unchanged.
    if (this != &other) {
        Friend copy(other);
        *this = std::move(copy);
    }
    return *this;
}
