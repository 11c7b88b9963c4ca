#pragma once
// The level records of a friend: one per level the friend has played, in
// the order the backend sent them. Their number is the friend's level on
// the map.

#include <vector>

#include "GameData/CheckPoint.h"

class FriendData {
public:
    std::vector<CheckPoint> m_vCheckpoints;
};
