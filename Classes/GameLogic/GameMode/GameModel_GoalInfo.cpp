#include "GameLogic/GameMode/GameModel_GoalInfo.h"

#include <utility>

GameModel_GoalInfo::GameModel_GoalInfo(const GameModel_GoalInfo& other)
    : m_nGoalType(other.m_nGoalType),
      m_nTargetScore(other.m_nTargetScore),
      m_nCurScore(other.m_nCurScore),
      m_vecItemGoals(other.m_vecItemGoals)
{
}

GameModel_GoalInfo::GameModel_GoalInfo(GameModel_GoalInfo&& other) noexcept
    : m_nGoalType(other.m_nGoalType),
      m_nTargetScore(other.m_nTargetScore),
      m_nCurScore(other.m_nCurScore),
      m_vecItemGoals(std::move(other.m_vecItemGoals))
{
    other.m_vecItemGoals.clear();
}

GameModel_GoalInfo& GameModel_GoalInfo::operator=(const GameModel_GoalInfo& other)
{
    if (this != &other) {
        m_nGoalType = other.m_nGoalType;
        m_nTargetScore = other.m_nTargetScore;
        m_nCurScore = other.m_nCurScore;
        m_vecItemGoals = other.m_vecItemGoals;
    }
    return *this;
}

GameModel_GoalInfo& GameModel_GoalInfo::operator=(GameModel_GoalInfo&& other) noexcept
{
    if (this != &other) {
        m_nGoalType = other.m_nGoalType;
        m_nTargetScore = other.m_nTargetScore;
        m_nCurScore = other.m_nCurScore;
        m_vecItemGoals = std::move(other.m_vecItemGoals);
        other.m_vecItemGoals.clear();
    }
    return *this;
}

GameModel_GoalInfo::~GameModel_GoalInfo() = default;

bool GameModel_GoalInfo::isMet() const
{
    if (m_nGoalType == GOAL_SCORE) {
        return m_nCurScore >= m_nTargetScore;
    }
    for (const GameModel_ItemGoal& goal : m_vecItemGoals) {
        if (!goal.isMet()) {
            return false;
        }
    }
    return true;
}
