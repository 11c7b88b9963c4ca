#pragma once
// A layer record shared by the ground tile and the sky layer of a cell: the
// layer holds (is locked) while its type is set and its level has not passed
// its maximum. Every hit raises the level by one.

#include <cstdint>

#include "GameLogic/GameMode/GameModel_Codes.h"

class GameModel_TypeCount {
public:
    GameModel_TypeCount() = default;
    virtual ~GameModel_TypeCount();
    GameModel_TypeCount(const GameModel_TypeCount&) = default;
    GameModel_TypeCount& operator=(const GameModel_TypeCount&) = default;
    GameModel_TypeCount(GameModel_TypeCount&&) = default;
    GameModel_TypeCount& operator=(GameModel_TypeCount&&) = default;

    // One hit: the level grows (8-bit wrap); past the maximum the layer goes.
    void unlock();
    bool isLock() const { return m_nType != LAYER_NONE && m_nLevel <= m_nMax; }
    // Whether the layer would still hold at the given level (asked with
    // m_nLevel + 1: after one more hit).
    bool isLockForStatus(int status) const { return m_nType != LAYER_NONE && status <= m_nMax; }
    // The level drops by one, not below 0.
    void lock();
    void setType(uint8_t type) { m_nType = type; }
    uint8_t getType() const { return m_nType; }

    // The match grid reads m_nType and m_nLevel as one two-byte load.
    uint8_t m_nType = LAYER_NONE;  // ground GROUND_TILE; sky SKY_COVER or SKY_LOCK
    uint8_t m_nLevel = 0;          // current level
    uint8_t m_nMax = 0;            // highest level at which the layer still holds
};
