#pragma once
// Names the booster a touch is made with. The cell predicates that take one
// do not look at it.

#include <cstdint>

class GameModel_PropInfo {
public:
    GameModel_PropInfo() = default;
    virtual ~GameModel_PropInfo();
    GameModel_PropInfo(const GameModel_PropInfo&) = default;
    GameModel_PropInfo& operator=(const GameModel_PropInfo&) = default;
    GameModel_PropInfo(GameModel_PropInfo&&) = default;
    GameModel_PropInfo& operator=(GameModel_PropInfo&&) = default;

    void setType(uint8_t type) { m_nType = type; }
    uint8_t getType() const { return m_nType; }

    uint8_t m_nType = 0;
};
