// The level goal record: independent copies, moves, and when it is met.

#include <gtest/gtest.h>

#include <utility>

#include "GameLogic/GameMode/GameModel_GoalInfo.h"

namespace {

// Two goals under one kind: type 1 has 0 of 20 collected, type 16 has 2 of 5. Each entry lists its
// type first and ends with target and collected count.
GameModel_GoalInfo itemGoals() {
    GameModel_GoalInfo goal;
    goal.m_nKind = GOAL_ITEMS;
    goal.m_nCurScore = 120;
    goal.m_vItemGoals.push_back({1, 0, 20, 0});
    goal.m_vItemGoals.push_back({16, 0, 5, 2});
    return goal;
}

TEST(GoalInfo, CopiesAreIndependent) {
    GameModel_GoalInfo board = itemGoals();
    const GameModel_GoalInfo constructed(board);
    GameModel_GoalInfo assigned;
    assigned = board;

    // Three kinds of change to the source: an entry in place, a plain field, the list length. A
    // shared list would show 7 or a size of 3 in the copies below.
    board.m_vItemGoals[0].m_nCollected = 7;
    board.m_nCurScore = 999;
    board.m_vItemGoals.push_back({8, 0, 3, 0});

    for (const GameModel_GoalInfo* copy : {&constructed, static_cast<const GameModel_GoalInfo*>(&assigned)}) {
        EXPECT_EQ(copy->m_nKind, GOAL_ITEMS);
        EXPECT_EQ(copy->m_nCurScore, 120u);
        ASSERT_EQ(copy->m_vItemGoals.size(), 2u);
        EXPECT_EQ(copy->m_vItemGoals[0].m_nCollected, 0);
        EXPECT_EQ(copy->m_vItemGoals[1].m_nType, GROUND_TILE);
        EXPECT_EQ(copy->m_vItemGoals[1].m_nCollected, 2);
    }
    // Assigning through a reference to itself must keep both entries; an assignment that emptied
    // its own list before reading would leave 0.
    GameModel_GoalInfo& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.m_vItemGoals.size(), 2u);
}

TEST(GoalInfo, MoveTakesTheListAndLeavesTheSourceEmpty) {
    GameModel_GoalInfo source = itemGoals();
    GameModel_GoalInfo target;
    // The source's target score is 0, so 77 must be overwritten: a move replaces the plain fields
    // as well as the list.
    target.m_nTargetScore = 77;
    target = std::move(source);
    EXPECT_EQ(target.m_nKind, GOAL_ITEMS);
    EXPECT_EQ(target.m_nTargetScore, 0u);
    EXPECT_EQ(target.m_nCurScore, 120u);
    ASSERT_EQ(target.m_vItemGoals.size(), 2u);
    EXPECT_EQ(target.m_vItemGoals[0].m_nTarget, 20);
    EXPECT_TRUE(source.m_vItemGoals.empty());  // NOLINT: checking the moved-from state

    GameModel_GoalInfo constructed(std::move(target));
    EXPECT_EQ(constructed.m_vItemGoals.size(), 2u);
    EXPECT_TRUE(target.m_vItemGoals.empty());  // NOLINT
}

TEST(GoalInfo, WhenMet) {
    GameModel_GoalInfo score;
    EXPECT_TRUE(score.isMet());  // target 0 is met at once
    score.m_nTargetScore = 500;
    score.m_nCurScore = 499;
    EXPECT_FALSE(score.isMet());
    score.m_nCurScore = 500;
    EXPECT_TRUE(score.isMet());

    GameModel_GoalInfo items = itemGoals();
    EXPECT_FALSE(items.isMet());
    // The first goal is full at 20 of 20, but the second still has 2 of 5, so one open goal is
    // enough to fail.
    items.m_vItemGoals[0].m_nCollected = 20;
    EXPECT_FALSE(items.isMet());
    // 6 of 5 shows that collecting too many still counts as met.
    items.m_vItemGoals[1].m_nCollected = 6;
    EXPECT_TRUE(items.isMet());
    // With no entries left, nothing is unmet.
    items.m_vItemGoals.clear();
    EXPECT_TRUE(items.isMet());
}

}  // namespace
