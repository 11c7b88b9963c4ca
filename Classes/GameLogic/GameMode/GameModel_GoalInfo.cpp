/*
 * Copies, moves and tests a level goal; isMet() picks by m_nKind which half of the data counts, so
 * the other half may hold anything.
 */
#include "GameLogic/GameMode/GameModel_GoalInfo.h"

#include <utility>

GameModel_GoalInfo::GameModel_GoalInfo(const GameModel_GoalInfo& other)
    : m_nKind(other.m_nKind),
      m_nTargetScore(other.m_nTargetScore),
      m_nCurScore(other.m_nCurScore),
      m_vItemGoals(other.m_vItemGoals) {}

GameModel_GoalInfo::GameModel_GoalInfo(GameModel_GoalInfo&& other) noexcept
    : m_nKind(other.m_nKind),
      m_nTargetScore(other.m_nTargetScore),
      m_nCurScore(other.m_nCurScore),
      m_vItemGoals(std::move(other.m_vItemGoals)) {
    other.m_vItemGoals.clear();
}

GameModel_GoalInfo& GameModel_GoalInfo::operator=(const GameModel_GoalInfo& other) {
    if (this != &other) {
        m_nKind = other.m_nKind;
        m_nTargetScore = other.m_nTargetScore;
        m_nCurScore = other.m_nCurScore;
        m_vItemGoals = other.m_vItemGoals;
    }
    return *this;
}

GameModel_GoalInfo& GameModel_GoalInfo::operator=(GameModel_GoalInfo&& other) noexcept {
    // Without this test a self-move would reach the clear() below and lose the object's own item
    // goals.
    if (this != &other) {
        m_nKind = other.m_nKind;
        m_nTargetScore = other.m_nTargetScore;
        m_nCurScore = other.m_nCurScore;
        m_vItemGoals = std::move(other.m_vItemGoals);
        // A vector that was move-assigned from is valid but its contents are unspecified; clearing
        // makes it empty, while the source's kind and scores stay as they were.
        other.m_vItemGoals.clear();
    }
    return *this;
}

GameModel_GoalInfo::~GameModel_GoalInfo() = default;

bool GameModel_GoalInfo::isMet() const {
    if (m_nKind == GOAL_SCORE) {
        return m_nCurScore >= m_nTargetScore;
    }
    // Any kind other than GOAL_SCORE lands here. With goals at 5 of 5 and 3 of 4, the second one
    // ends the loop with false.
    for (const GameModel_ItemGoal& goal : m_vItemGoals) {
        if (!goal.isMet()) {
            return false;
        }
    }
    return true;
}
