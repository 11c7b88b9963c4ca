// Whole rounds played by the board view on the manual clock: what is
// posted and heard when, when input comes back, and that the board's
// piece nodes agree with the model afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "RoundPlaybackFixture.h"

namespace {

using Order = Abs_ChessGame_Widget_Chessboard;

constexpr double kSlack = 0.015;

class RoundChainTest : public RoundPlaybackTest {
protected:
    void expectBoardAgrees() { EXPECT_EQ("", boardDisagreements()); }
};

TEST_F(RoundChainTest, OneRunSwapPlaysOutAndGivesInputBackAtItsTime) {
    usePet(1);
    ASSERT_TRUE(start(kOneRunBoard));
    m_board.m_nMapId = 12;
    m_board.m_vDropRules = {5, 0, 6, 0, 5, 0};

    swap(1, 4, DIR_DOWN);
    ASSERT_TRUE(runUntilInput());
    // Swap 0.15 s, removal step 0.3 s, one-cell drop with its bounce 0.22 s,
    // the automatic actions' 0.2 s.
    const double roundEnd = 0.15 + 0.3 + 0.22 + 0.2;
    EXPECT_NEAR(roundEnd, now(), kSlack);

    const std::vector<Post> input = posts(GameWidget_Chessboard::s_szPlayerOpEnable);
    ASSERT_EQ(3u, input.size());
    EXPECT_EQ("false", input[0].payload);  // the swap
    EXPECT_NEAR(0.0, input[0].time, kSlack);
    EXPECT_EQ("false", input[1].payload);  // the round begins
    EXPECT_NEAR(0.15, input[1].time, kSlack);
    EXPECT_EQ("true", input[2].payload);
    const std::vector<Post> ends = posts(GameWidget_Chessboard::s_szRoundEnd);
    ASSERT_EQ(1u, ends.size());
    EXPECT_NEAR(roundEnd, ends[0].time, kSlack);

    // One move counted and shown at the swap.
    EXPECT_EQ(1, m_board.m_nStepsUsed);
    ASSERT_EQ(1u, posts(GameWidget_Chessboard::s_szStepChange).size());
    EXPECT_NEAR(0.0, posts(GameWidget_Chessboard::s_szStepChange)[0].time, kSlack);

    // The three jewels score when they go, each charging the pet with its
    // own colour five times.
    const std::vector<Post> scores = posts("notify_chessboard_score_change");
    ASSERT_EQ(3u, scores.size());
    for (const Post& score : scores) EXPECT_NEAR(0.15, score.time, kSlack);
    EXPECT_EQ(std::vector<std::string>(3, "1,5.000000"), payloads(GameWidget_Chessboard::s_szAddPetEnergy));
    EXPECT_GT(m_board.m_nScore, 0u);
    EXPECT_EQ(std::vector<std::string>(3, "2_12_1_1"), taskCodes());
    EXPECT_EQ((std::vector<int>{3, 0, 0, 0, 0, 0}), jewelAchievements());
    EXPECT_FALSE(posts("notify_chessboard_update_pet_status").empty());

    // The swap's sound, one burst sound for the three jewels, one landing.
    ASSERT_EQ(1u, effectTimes("fx_10").size());
    ASSERT_EQ(1u, effectTimes("fx_12").size());
    EXPECT_NEAR(0.15, effectTimes("fx_12")[0], kSlack);
    ASSERT_EQ(1u, effectTimes("fx_15").size());
    EXPECT_NEAR(0.15 + 0.3 + 0.12, effectTimes("fx_15")[0], kSlack);
    // No combo in a first frame.
    for (int n = 18; n <= 25; ++n) EXPECT_TRUE(effectTimes("fx_" + std::to_string(n)).empty());

    EXPECT_EQ(GameWidget_Chessboard::ROUND_PLAYER_MOVE, m_pView->getRoundStage());
    runFor(0.5);  // the bounces and bursts finish
    expectBoardAgrees();
}

}  // namespace

namespace {

TEST_F(RoundChainTest, ASwapWithoutARunGoesThereAndBackAndGivesInputBackAfterPointFourSeconds) {
    ASSERT_TRUE(start(kOneRunBoard));
    GameWidget_ChessPiece* three = piece(3, 4);
    GameWidget_ChessPiece* four = piece(4, 4);
    const eng::Vec2 threeAt = three->getPosition();
    const eng::Vec2 fourAt = four->getPosition();

    swap(3, 4, DIR_RIGHT);
    EXPECT_FALSE(m_pView->isPlayerOperatingMode());
    runFor(0.2);
    // Halfway the pieces stand on each other's cells, still answering to
    // their own (the mover passes above, out of the piece layer).
    EXPECT_EQ(fourAt, three->getPosition());
    EXPECT_EQ(m_board.getItemTag(3, 4), three->getTag());
    EXPECT_EQ(7, three->getLocalZOrder());
    EXPECT_EQ(four, piece(4, 4));
    ASSERT_TRUE(runUntilInput());
    EXPECT_NEAR(0.4, now(), kSlack);

    EXPECT_EQ(threeAt, three->getPosition());
    EXPECT_EQ(fourAt, four->getPosition());
    EXPECT_EQ(three, piece(3, 4));
    EXPECT_EQ(four, piece(4, 4));
    EXPECT_EQ(0, m_board.m_nStepsUsed);
    EXPECT_EQ(SWAP_NONE, m_pView->getSwapResult().m_nCode);
    const std::vector<double> sounds = effectTimes("fx_10");
    ASSERT_EQ(2u, sounds.size());
    EXPECT_NEAR(0.0, sounds[0], kSlack);
    EXPECT_NEAR(0.25, sounds[1], kSlack);
    // The step count is shown again, unchanged; no round was played.
    EXPECT_EQ(1u, posts(GameWidget_Chessboard::s_szStepChange).size());
    EXPECT_TRUE(posts(GameWidget_Chessboard::s_szRoundEnd).empty());
    EXPECT_EQ((std::vector<std::string>{"false", "true"}), payloads(GameWidget_Chessboard::s_szPlayerOpEnable));
}

TEST_F(RoundChainTest, ACascadeStartsItsNextFrameAtOnceWithTheComboSound) {
    ASSERT_TRUE(start(kOneRunBoard));
    // The first three new pieces make a run along the top; the next three
    // make none.
    m_board.m_vDropRules = {6, 0, 6, 0, 6, 0, 5, 0, 4, 0, 5, 0};
    swap(1, 4, DIR_DOWN);
    ASSERT_TRUE(runUntilInput());
    // Two frames of 0.3 s removal and 0.22 s drop, then the 0.2 s wait.
    const double secondFrame = 0.15 + 0.3 + 0.22;
    EXPECT_NEAR(secondFrame + 0.3 + 0.22 + 0.2, now(), kSlack);
    const std::vector<double> combo = effectTimes("fx_18");
    ASSERT_EQ(1u, combo.size());
    EXPECT_NEAR(secondFrame, combo[0], kSlack);
    EXPECT_TRUE(effectTimes("fx_19").empty());
    EXPECT_EQ(6u, posts("notify_chessboard_score_change").size());
    EXPECT_EQ(2u, effectTimes("fx_15").size());
    runFor(0.5);
    expectBoardAgrees();
}

// A cover beside a lock: once the first round's removals are done, the
// cover crawls from (4, 0) onto the 5 above it (the locked 1 beside it
// takes none), which frees the line 1 1 1 along the bottom.
const char* const kCrawlBoard = R"(
    1 2 1 3   4
    2 1 4 5   6
    3 4 5 6   2
    4 5 6 2   5
    3 5 1 1+L 1+k
)";

TEST_F(RoundChainTest, AutomaticActionsThatMakeARunStartTheNextFrameAfterTheirWait) {
    ASSERT_TRUE(start(kCrawlBoard));
    m_board.m_vDropRules = {5, 0, 6, 0, 5, 0, 2, 0, 3, 0};
    eng::Node* cover = m_pView->getItem(4, 0, Order::ORDER_SKY);
    ASSERT_NE(nullptr, cover);
    swap(1, 4, DIR_DOWN);
    // The first frame's will-end: the cover moves and takes its new cell at
    // once.
    const double willEnd = 0.15 + 0.3 + 0.22;
    runFor(willEnd + 0.01);
    EXPECT_EQ(cover, m_pView->getItem(4, 1, Order::ORDER_SKY));
    EXPECT_EQ(nullptr, m_pView->getItem(4, 0, Order::ORDER_SKY));
    ASSERT_TRUE(runUntilInput());
    const std::vector<double> combo = effectTimes("fx_18");
    ASSERT_EQ(1u, combo.size());
    EXPECT_NEAR(willEnd + 0.2, combo[0], kSlack);
    // The second will-end only searches for moves, without a wait.
    EXPECT_NEAR(willEnd + 0.2 + 0.3 + 0.22, now(), kSlack);
    runFor(0.5);
    expectBoardAgrees();
}

TEST_F(RoundChainTest, ABoosterRoundRunsNoAutomaticActionAndDoesNotWaitForThem) {
    ASSERT_TRUE(start(kCrawlBoard));
    m_board.m_vDropRules = {5, 0};
    m_board.clearPlayerStepInfo();
    m_board.piece_remove_one(0, 4, 0, REMOVED_BY_PET);
    m_pView->playerActiveRemovePiece();
    EXPECT_EQ(GameWidget_Chessboard::ROUND_ACTIVE, m_pView->getRoundStage());
    EXPECT_EQ((std::vector<std::string>{"false", "false"}), payloads(GameWidget_Chessboard::s_szPlayerOpEnable));
    ASSERT_TRUE(runUntilInput());
    // The removal step's 0.3 s, one cell's drop and bounce, one frame.
    EXPECT_NEAR(0.3 + 0.22, now(), kSlack);
    EXPECT_NE(nullptr, m_pView->getItem(4, 0, Order::ORDER_SKY));
    EXPECT_EQ(SKY_COVER, m_board.getCellInfo(4, 0)->m_sky.m_nType);
    EXPECT_EQ(GameWidget_Chessboard::ROUND_PLAYER_MOVE, m_pView->getRoundStage());
    expectBoardAgrees();
}

}  // namespace
