// One level's road through the result screen: a sample level played to its
// end on the board model by the headless player, the screen stacked by name
// as the play screen stacks it, the result in the player's records, and the
// button that hands the level back to the play screen.

#include <gtest/gtest.h>

#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "ResultScreenFixture.h"
#include "RoundDriver.h"

namespace {

class ResultFlowTest : public ResultScreenTest {};

TEST_F(ResultFlowTest, AWonSampleLevelIsRecordedAndNextLeavesForTheMap) {
    openLevels(1);
    setBalances(10, 500, 0, 0);
    GameModel_Chessboard* played = board(1);
    ASSERT_NE(played, nullptr);
    RoundDriver::seedAll(11);
    RoundDriver player(*played, 11);
    ASSERT_EQ(player.playToEnd(200), RoundDriver::Outcome::Won);
    int level = 0, stars = 0, score = 0;
    GameModel_GoalInfo goal;
    ASSERT_TRUE(played->getPlayResult(level, stars, score, goal));
    ASSERT_GE(stars, 1);

    nextGiftOffer(1, 1, 0);
    BattleScoreLayer* result = open("0");
    ASSERT_NE(result, nullptr);
    CheckPoint* record = GameData::getInstance()->getCheckpointFromUserData(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_nScore, score);
    EXPECT_EQ(record->m_nStars, stars);
    EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), 2);
    EXPECT_TRUE(LevelComponent::getInstance()->isUnlockPending());
    EXPECT_EQ(silver(), 500 + 50 * stars);
    advance(2.0);
    EXPECT_EQ(bmText("DataLayer/WinLayer/ScoreNum"), std::to_string(score));

    bus().clear();
    ASSERT_TRUE(tapWidget(result, "NextButton"));
    advance(1.0);
    const auto quits = bus().postsOf("notify_chessboard_end_play_quit");
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0].payload, "");
    EXPECT_FALSE(inTree());
}

TEST_F(ResultFlowTest, ALostSampleLevelTakesALifeAndRetryAsksToPlayItAgain) {
    openLevels(3);
    setLives(5, 0);
    GameModel_Chessboard* played = board(3);
    ASSERT_NE(played, nullptr);
    // One move for a score goal of 2,500.
    played->m_nStepLimit = 1;
    RoundDriver::seedAll(5);
    RoundDriver player(*played, 5);
    ASSERT_EQ(player.playToEnd(50), RoundDriver::Outcome::Lost);

    nextGiftOffer(3, 0, 0);
    BattleScoreLayer* result = open("0");
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->isWon());
    EXPECT_EQ(lives(), 4);
    const GameModel_GoalInfo goal = played->getTargetGoalInfo();
    EXPECT_EQ(bmText("DataLayer/CommonBossFailedLayer/ScoreNum"),
              std::to_string(goal.m_nCurScore) + "/" + std::to_string(goal.m_nTargetScore));
    CheckPoint* record = GameData::getInstance()->getCheckpointFromUserData(3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_nStars, 0);
    EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), 3);

    advance(1.0);
    bus().clear();
    ASSERT_TRUE(tapWidget(result, "RetryButton"));
    advance(1.0);
    EXPECT_EQ(bus().count("notify_chessboard_end_play_retry"), 1u);
    EXPECT_EQ(bus().count("notify_chessboard_end_play_quit"), 0u);
}

}  // namespace
