#pragma once
// A friend of the player: a social friend (who plays the game once the
// backend names their game user name), a recommended player, or a social
// friend who does not play yet (then without level records, and with the
// social id kept in the game-user-name field). Plain record; the friends
// component owns every one it hands out.

#include <memory>
#include <string>

#include "GameData/FriendData.h"

class Friend {
public:
    Friend() = default;
    Friend(std::string userName, std::string fbId, std::string name, std::string picture, bool recommended);
    // A deep copy (the level records included).
    Friend(const Friend& other);
    Friend& operator=(const Friend& other);
    Friend(Friend&&) = default;
    Friend& operator=(Friend&&) = default;
    ~Friend() = default;

    std::string m_sUserName;  // the game user name; empty until the backend names it
    std::string m_sFBId;      // the social network's user id
    std::string m_sName;      // the social display name
    std::string m_sPicture;   // the social picture address
    bool m_bRecommended = false;
    // Absent for social friends who do not play yet.
    std::unique_ptr<FriendData> m_pFriendData;
};
