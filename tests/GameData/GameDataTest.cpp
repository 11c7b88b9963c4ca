// The game-state facade's level list and tool table.

#include <gtest/gtest.h>

#include "GameData/GameData.h"
#include "GameData/ToolConfigData.h"
#include "base/Log.h"

namespace {

TEST(GameData, NewestOpenLevelIsTheLastOfTheList) {
    GameData* state = GameData::getInstance();
    ASSERT_EQ(state, GameData::getInstance());
    state->clearCheckpoints();
    EXPECT_EQ(state->getCurrentCheckpointId(), -1);
    state->addCheckpointId(1);
    state->addCheckpointId(2);
    state->addCheckpointId(7);
    EXPECT_EQ(state->getCurrentCheckpointId(), 7);
    state->clearCheckpoints();
    EXPECT_EQ(state->getCurrentCheckpointId(), -1);
}

TEST(GameData, ToolRowsByIdAndAMissingRow) {
    GameData* state = GameData::getInstance();
    state->clearToolConfig();
    state->setToolConfig(ToolConfigData(1, 3));
    state->setToolConfig(ToolConfigData(2, 8));
    state->setToolConfig(ToolConfigData(1, 5));  // replaces the row of id 1
    ASSERT_NE(state->getToolById(1), nullptr);
    EXPECT_EQ(state->getToolById(1)->m_nUnlockLevel, 5);
    EXPECT_EQ(state->getToolById(2)->m_nId, 2);

    eng::LogCapture log;
    EXPECT_EQ(state->getToolById(3), nullptr);
    EXPECT_EQ(log.lineCount(), 1);
    state->clearToolConfig();
    EXPECT_EQ(state->getToolById(1), nullptr);
}

}  // namespace
