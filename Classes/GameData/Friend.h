#pragma once
// A social friend who plays the game, with the level records the backend
// sent about them (one per level played; their number is the friend's
// level on the map).

#include <string>
#include <vector>

#include "GameData/CheckPoint.h"

struct Friend {
    std::string m_sName;  // game user name
    std::string m_sDisplayName;
    std::string m_sIcon;  // picture URL
    std::vector<CheckPoint> m_vCheckpoints;
};
