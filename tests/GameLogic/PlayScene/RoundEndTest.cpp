// The round end on the board view: the end of a level with its posting
// order and times (won, won with a bonus phase, lost, the arena, a dream
// level), the count-down pieces, the combo banner, and the boss and
// dream-block skills with their flights and the input coming back.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BoardSkillRows.h"
#include "GameData/DreamComponent.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "RoundPlaybackFixture.h"
#include "render/ArmatureDataManager.h"
#include "render/AudioEngine.h"
#include "render/AudioRecorder.h"
#include "render/ParticleSystemQuad.h"

namespace {

using View = GameWidget_Chessboard;
using Named = std::pair<std::string, std::string>;

constexpr double kSlack = 0.015;
// Swapping (1, 4) down makes one run along the top; its round ends here.
constexpr double kRoundEnd = 0.87;

// The same with two count-down pieces in the second row from the bottom.
const char* const kCountDownBoard = R"(
    1 2 1 3 4
    2 1 4 5 6
    3 4 5 6 2
    4 14 6 2 14
    1 1 2 1 3
)";

// The same first swap on a board that keeps moves in four places apart,
// so that two obstacles placed anywhere leave one.
const char* const kManyMovesBoard = R"(
    1 2 1 3 4
    5 1 4 5 1
    4 3 5 2 5
    3 4 3 4 2
    6 3 6 6 2
)";

// The posts that tell how a level ends.
const char* const kLevelNames[] = {View::s_szRoundEnd,   View::s_szStepChange,     View::s_szArenaEndPlay,
                                   View::s_szEndPlayWin, View::s_szEndPlayFailure, View::s_szEnterHeroMode,
                                   View::s_szDoRoleAni};

class RoundEndTest : public RoundPlaybackTest {
protected:
    // Starts the board with the new pieces fixed, so that no cascade
    // follows the swap.
    void startBoard(const char* grid = kOneRunBoard) {
        ASSERT_TRUE(start(grid));
        m_board.m_nMapId = 12;
        m_board.m_vDropRules = {5, 0, 6, 0, 5, 0};
    }

    // The level's posts from the first round end on, with their times.
    std::vector<Post> levelPosts() const {
        std::vector<Post> found;
        for (const Post& post : m_posts) {
            bool level = false;
            for (const char* name : kLevelNames) level = level || post.name == name;
            if (level && (!found.empty() || post.name == View::s_szRoundEnd)) found.push_back(post);
        }
        return found;
    }
    static std::vector<Named> named(const std::vector<Post>& posts) {
        std::vector<Named> list;
        for (const Post& post : posts) list.emplace_back(post.name, post.payload);
        return list;
    }
    // A fresh test: the game, the board view and the records again.
    void restart() {
        TearDown();
        SetUp();
    }
    // Sets a count-down piece's rounds left and redraws it.
    void setCountDown(int x, int y, int rounds) {
        m_board.getCellInfo(x, y)->m_item.m_nSpecial = static_cast<uint8_t>(rounds);
        piece(x, y)->change(m_board.getCellInfo(x, y));
    }
    // The boss skill's flights on the board view.
    std::vector<eng::ParticleSystemQuad*> skillFlights() const {
        std::vector<eng::ParticleSystemQuad*> found;
        for (eng::Node* child : m_pView->getChildren()) {
            auto* particles = dynamic_cast<eng::ParticleSystemQuad*>(child);
            if (particles && particles->getFile().find("fx_witch_fly_fit_01") != std::string::npos) {
                found.push_back(particles);
            }
        }
        return found;
    }
};

TEST_F(RoundEndTest, ALevelEndsWithOneEndNotificationInItsOrderAndInputOff) {
    struct Case {
        const char* what;
        std::function<void(GameModel_Chessboard&)> setUp;
        std::vector<Named> head;      // the level's posts from the round end on
        std::vector<Named> tail;      // and its last ones
        std::vector<double> flights;  // bonus flights after the round end
        double roundEndAgain;         // the next round end after it; 0 none
    };
    const Named roundEnd(View::s_szRoundEnd, "");
    const Named steps(View::s_szStepChange, "");
    const Named win(View::s_szEndPlayWin, "");
    const std::vector<Case> cases = {
        {"won without moves or specials",
         [](GameModel_Chessboard& b) {
             b.m_nStepLimit = 1;
             b.m_goalInfo.m_nTargetScore = 1;
         },
         {roundEnd, steps, win},
         {roundEnd, steps, win},
         {},
         0.0},
        {"won with 4 moves and 4 jewels",
         [](GameModel_Chessboard& b) {
             b.m_nStepLimit = 5;
             b.m_goalInfo.m_nTargetScore = 1;
         },
         {roundEnd,
          steps,
          {View::s_szEnterHeroMode, "1.400000"},
          {View::s_szDoRoleAni, "1"},
          steps,
          steps,
          steps,
          steps,
          roundEnd,
          steps},
         {roundEnd, steps, {View::s_szDoRoleAni, "-1"}, win},
         {1.4, 1.6, 1.8, 2.0},
         2.7},
        {"lost",
         [](GameModel_Chessboard& b) { b.m_nStepLimit = 1; },
         {roundEnd, steps, {View::s_szEndPlayFailure, ""}},
         {roundEnd, steps, {View::s_szEndPlayFailure, ""}},
         {},
         0.0},
        {"the arena's last round with the goal met",
         [](GameModel_Chessboard& b) {
             b.m_bArena = true;
             b.m_nSecondsLeft = 0;
             b.m_goalInfo.m_nTargetScore = 1;
         },
         {roundEnd, steps, {View::s_szArenaEndPlay, ""}},
         {roundEnd, steps, {View::s_szArenaEndPlay, ""}},
         {},
         0.0},
        {"a dream level won with moves left",
         [](GameModel_Chessboard& b) {
             b.m_bDream = true;
             b.m_goalInfo.m_nKind = GOAL_ITEMS;
             b.m_goalInfo.m_vItemGoals.clear();
         },
         {roundEnd, steps, win},
         {roundEnd, steps, win},
         {},
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases.front()) restart();
        startBoard();
        c.setUp(m_board);
        swap(1, 4, DIR_DOWN);
        ASSERT_TRUE(runUntilInputOrEnd(60.0));
        runFor(1.0);

        ASSERT_EQ(1u, levelEnds().size());
        const std::vector<Post> level = levelPosts();
        ASSERT_GE(level.size(), c.head.size());
        const double end = level.front().time;
        EXPECT_NEAR(kRoundEnd, end, kSlack);
        EXPECT_EQ(c.head, named(std::vector<Post>(level.begin(), level.begin() + c.head.size())));
        EXPECT_EQ(c.tail, named(std::vector<Post>(level.end() - c.tail.size(), level.end())));
        // The end notification is the last post, at the round end that
        // decided it.
        EXPECT_EQ(level.back().name, levelEnds().front().name);
        EXPECT_EQ(level[level.size() - c.tail.size()].time, level.back().time);

        const std::vector<double> flights = effectTimes("fx_46");
        ASSERT_EQ(c.flights.size(), flights.size());
        for (size_t i = 0; i < flights.size(); ++i) EXPECT_NEAR(end + c.flights[i], flights[i], kSlack) << i;
        const std::vector<Post> ends = posts(View::s_szRoundEnd);
        if (c.roundEndAgain > 0.0) {
            ASSERT_GE(ends.size(), 2u);
            EXPECT_NEAR(end + c.roundEndAgain, ends[1].time, kSlack);
        }
        const bool bonus = !c.flights.empty();
        EXPECT_EQ(bonus, eng::AudioEngine::recorder().currentMusic() == app->getAudioPath_sound("bg_3"));
        EXPECT_EQ(bonus ? 1u : 0u, effectTimes("fx_1005").size());
        // Input stays off from the end on, and no combo was shown.
        EXPECT_FALSE(m_pView->isPlayerOperatingMode());
        EXPECT_EQ("false", payloads(View::s_szPlayerOpEnable).back());
        for (const std::string& role : payloads(View::s_szDoRoleAni)) {
            EXPECT_TRUE(role == "1" || role == "-1") << role;
        }
    }
}

TEST_F(RoundEndTest, BonusRecordsOnCellsThatShowNoPieceStillSpendTheirMoves) {
    startBoard();
    m_board.m_nStepLimit = 5;
    m_board.m_goalInfo.m_nTargetScore = 1;
    swap(1, 4, DIR_DOWN);
    // Just before the winning round's end the board shows no piece at all.
    runFor(kRoundEnd - 0.02);
    ASSERT_TRUE(posts(View::s_szRoundEnd).empty());
    for (eng::Node* node : layer(Abs_ChessGame_Widget_Chessboard::ORDER_PIECE)) node->removeFromParent();
    ASSERT_TRUE(runUntilInputOrEnd(30.0, kCoarse));
    runFor(1.0, kCoarse);
    ASSERT_EQ(1u, posts(View::s_szEnterHeroMode).size());
    // The four moves left were spent and the level was decided, once.
    EXPECT_EQ(5, m_board.m_nStepsUsed);
    ASSERT_EQ(1u, levelEnds().size());
    EXPECT_EQ(View::s_szEndPlayWin, levelEnds()[0].name);
    EXPECT_FALSE(m_pView->isPlayerOperatingMode());
}

TEST_F(RoundEndTest, CountDownPiecesThatRunOutTogetherTakeTwoMovesEachAndExplodeInANewFrame) {
    startBoard(kCountDownBoard);
    setCountDown(1, 1, 1);
    setCountDown(4, 1, 1);
    m_pView->setMoveStepLabelPoint(eng::Vec2(20.0f, 600.0f));
    swap(1, 4, DIR_DOWN);
    runFor(kRoundEnd + 0.01);
    // Ticked at the round's end: both show 0 and no round end yet.
    EXPECT_EQ(0, piece(1, 1)->getStatus());
    EXPECT_EQ(0, piece(4, 1)->getStatus());
    EXPECT_EQ(1, m_board.m_nStepsUsed);
    EXPECT_TRUE(posts(View::s_szRoundEnd).empty());
    GameWidget_ChessPiece* flying = piece(1, 1);
    runFor(0.7);  // 0.5 s later they rise above the board and fly
    EXPECT_EQ(11, flying->getLocalZOrder());
    ASSERT_TRUE(runUntilInput());

    EXPECT_EQ(1 + 4, m_board.m_nStepsUsed);
    const std::vector<Post> shown = posts(View::s_szShowStepChange);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("-4", shown[0].payload);
    EXPECT_NEAR(kRoundEnd + 1.0, shown[0].time, kSlack);
    // One move change at the swap and one per arriving piece, at 1.0 s.
    const std::vector<Post> steps = posts(View::s_szStepChange);
    ASSERT_EQ(3u, steps.size());
    EXPECT_NEAR(kRoundEnd + 1.0, steps[1].time, kSlack);
    EXPECT_NEAR(kRoundEnd + 1.0, steps[2].time, kSlack);
    // The explosions played as one more frame before the only round end.
    ASSERT_EQ(1u, posts(View::s_szRoundEnd).size());
    EXPECT_GT(posts(View::s_szRoundEnd)[0].time, kRoundEnd + 1.3);
    EXPECT_NE(ITEM_COUNTDOWN, m_board.getCellInfo(1, 1)->m_item.m_nType);
    EXPECT_NE(ITEM_COUNTDOWN, m_board.getCellInfo(4, 1)->m_item.m_nType);
    runFor(0.5);
    EXPECT_EQ("", boardDisagreements());
}

TEST_F(RoundEndTest, ACountDownPieceReachingZeroInTheWinningRoundOnlyRedraws) {
    startBoard(kCountDownBoard);
    setCountDown(1, 1, 1);
    m_board.m_nStepLimit = 1;
    m_board.m_goalInfo.m_nTargetScore = 1;
    swap(1, 4, DIR_DOWN);
    ASSERT_TRUE(runUntilInputOrEnd(10.0));

    EXPECT_EQ(0, piece(1, 1)->getStatus());
    EXPECT_EQ(ITEM_COUNTDOWN, m_board.getCellInfo(1, 1)->m_item.m_nType);
    EXPECT_EQ(1, m_board.m_nStepsUsed);
    EXPECT_TRUE(posts(View::s_szShowStepChange).empty());
    // The half-second wait of a tick, then the win.
    ASSERT_EQ(1u, posts(View::s_szRoundEnd).size());
    EXPECT_NEAR(kRoundEnd + 0.5, posts(View::s_szRoundEnd)[0].time, kSlack);
    EXPECT_EQ(1u, posts(View::s_szEndPlayWin).size());
}

TEST_F(RoundEndTest, AComboOfGradeThreeShowsItsBannerWhileTheLevelGoesOnAndNotWhenItEnds) {
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "the round ends the level" : "the level goes on");
        if (ending) restart();
        startBoard();
        if (ending) m_board.m_nStepLimit = 1;
        swap(1, 4, DIR_DOWN);
        // The round counts 24 combo points more than its one run gives.
        m_board.m_nComboCount = 24;
        ASSERT_TRUE(runUntilInputOrEnd(10.0));
        eng::Node* banner = nullptr;
        for (eng::Node* child : m_pView->getChildren()) {
            if (child->getLocalZOrder() == View::s_nBannerZ) banner = child;
        }
        if (ending) {
            EXPECT_EQ(nullptr, banner);
            EXPECT_TRUE(effectTimes("fx_1003").empty());
            EXPECT_TRUE(payloads(View::s_szDoRoleAni).empty());
            EXPECT_EQ(1u, posts(View::s_szEndPlayFailure).size());
        } else {
            EXPECT_NE(nullptr, banner);
            ASSERT_EQ(1u, effectTimes("fx_1003").size());
            EXPECT_NEAR(kRoundEnd, effectTimes("fx_1003")[0], kSlack);
            EXPECT_EQ(std::vector<std::string>{"4"}, payloads(View::s_szDoRoleAni));
            EXPECT_TRUE(m_pView->isPlayerOperatingMode());
        }
    }
}

TEST_F(RoundEndTest, ABossSkillFliesAtItsDelayAndGivesInputBackAfterItsHits) {
    constexpr int kBoss = 931;
    for (const bool dream : {false, true}) {
        SCOPED_TRACE(dream ? "dream blocks" : "boss");
        if (dream) restart();
        startBoard(kManyMovesBoard);
        BossRow boss(kBoss, 12, {BossSkill(1, {8, 0}, 2)});
        DreamBlocks blocks({8, 0, 2});
        if (dream) {
            // A dream level past the first of its run; its goal is items.
            m_board.m_bDream = true;
            DreamComponent::getInstance()->m_nLevelNum = 2;
            m_board.m_goalInfo.m_nKind = GOAL_ITEMS;
            GameModel_ItemGoal goal;
            goal.m_nType = ITEM_COLOUR_FIRST;
            goal.m_nTarget = 6;
            m_board.m_goalInfo.m_vItemGoals = {goal};
        } else {
            m_board.setBossID(kBoss);
            m_board.m_goalInfo.m_nTargetScore = 100;
        }
        const eng::Vec2 hand(200.0f, 500.0f);
        m_pView->setBossHandPoint(hand);
        m_pView->setBossSkillDelay(1.0f);
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("play_ani.bundle/witch_fx_1.ExportJson");
        swap(1, 4, DIR_DOWN);
        runFor(kRoundEnd + 0.01);
        ASSERT_EQ(1u, posts(View::s_szDoBossSkill).size());
        EXPECT_FALSE(m_pView->isPlayerOperatingMode());
        const double t1 = kRoundEnd + 1.0 + (dream ? 0.9 : 0.0);
        const std::vector<eng::ParticleSystemQuad*> flights = skillFlights();
        ASSERT_EQ(2u, flights.size());
        for (eng::ParticleSystemQuad* flight : flights) EXPECT_FALSE(flight->isVisible());
        runFor(t1 - now() + 0.01);
        for (eng::ParticleSystemQuad* flight : flights) {
            EXPECT_TRUE(flight->isVisible());
            EXPECT_LT(flight->getPosition().distance(hand), 20.0f);
        }
        ASSERT_TRUE(runUntilInput());
        EXPECT_NEAR(t1 + 1.33, now(), kSlack);
        ASSERT_EQ(1u, effectTimes("fx_41").size());
        EXPECT_NEAR(t1, effectTimes("fx_41")[0], kSlack);
        // The hits sound once (a throttled battle effect) as the flights
        // arrive, and the cells show their new pieces.
        ASSERT_EQ(1u, effectTimes("fx_42").size());
        EXPECT_NEAR(t1 + 0.5, effectTimes("fx_42")[0], kSlack);
        int obstacles = 0;
        for (int y = 0; y < m_board.getRows(); ++y) {
            for (int x = 0; x < m_board.getCols(); ++x) {
                obstacles += m_board.getCellInfo(x, y)->m_item.m_nType == ITEM_BLOCK_TWO_HITS ? 1 : 0;
            }
        }
        EXPECT_EQ(2, obstacles);
        EXPECT_EQ("", boardDisagreements());
        DreamComponent::getInstance()->m_nLevelNum = 1;
    }
}

TEST_F(RoundEndTest, ABossSkillThatLeavesNoMoveGivesInputBackOnlyAfterTheReshuffle) {
    constexpr int kBoss = 932;
    startBoard();
    // Every jewel but two becomes an obstacle: no move is left, and no
    // deal of two jewels makes one.
    BossRow boss(kBoss, 12, {BossSkill(1, {8, 0}, 23)});
    m_board.setBossID(kBoss);
    m_board.m_goalInfo.m_nTargetScore = 100;
    m_pView->setBossSkillDelay(1.0f);
    swap(1, 4, DIR_DOWN);
    runFor(kRoundEnd + 0.01);
    ASSERT_EQ(1u, posts(View::s_szDoBossSkill).size());
    const double reshuffle = kRoundEnd + 1.0 + 1.33 + 0.2;
    runFor(reshuffle - now() - 0.05);
    EXPECT_TRUE(effectTimes("fx_4").empty());
    EXPECT_FALSE(m_pView->isPlayerOperatingMode());
    ASSERT_TRUE(runUntilInput());
    ASSERT_EQ(1u, effectTimes("fx_4").size());
    EXPECT_NEAR(reshuffle, effectTimes("fx_4")[0], kSlack);
    // The failed deal pulses the pieces before input comes back.
    EXPECT_GT(now(), reshuffle + 1.0);
    // Input came back at the round end, went off for the skill and comes
    // back only now.
    const std::vector<std::string> input = payloads(View::s_szPlayerOpEnable);
    ASSERT_GE(input.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{"true", "false", "true"}),
              std::vector<std::string>(input.end() - 3, input.end()));
}

}  // namespace
