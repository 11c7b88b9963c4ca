#pragma once
// The goal of one level: a score to reach (GOAL_SCORE) or a list of item
// goals (GOAL_ITEMS). A plain value: copies are independent of the board's
// record.

#include <cstdint>
#include <vector>

#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/GameMode/GameModel_ItemGoal.h"

class GameModel_GoalInfo {
public:
    GameModel_GoalInfo() = default;
    GameModel_GoalInfo(const GameModel_GoalInfo& other);
    GameModel_GoalInfo(GameModel_GoalInfo&& other) noexcept;
    GameModel_GoalInfo& operator=(const GameModel_GoalInfo& other);
    GameModel_GoalInfo& operator=(GameModel_GoalInfo&& other) noexcept;
    ~GameModel_GoalInfo();

    // Score goal: the current score reached the target. Item goals: every
    // goal collected (an empty list is met).
    bool isMet() const;

    uint8_t m_nKind = GOAL_SCORE;
    uint32_t m_nTargetScore = 0;
    uint32_t m_nCurScore = 0;
    std::vector<GameModel_ItemGoal> m_vItemGoals;
};
