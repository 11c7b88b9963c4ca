// Level queries and board modes: the goal query without a board, the result
// of a level, the score bar, moves, boosters and cell positions.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameData/PropInfoList.h"
#include "GameData/ToolComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "LevelDbSupport.h"

namespace {

// The three values differ from anything the queries below should write, so finding them afterwards
// shows that the goal was left alone.
GameModel_GoalInfo untouchedGoal() {
    GameModel_GoalInfo goal;
    goal.m_nKind = 9;
    goal.m_nTargetScore = 11;
    goal.m_nCurScore = 12;
    return goal;
}

// The expected result grows with each stage reached: 1 without a database file, 2 when the query
// fails, 3 when the key does not match exactly one row, and 4 once the goal has been filled in.
// Below 4 the goal passed in must keep its old values.
TEST(LevelQuery, CheckInfoReportsHowFarItGot) {
    level_db::ConfigFolder folder;
    GameModel_GoalInfo goal = untouchedGoal();
    EXPECT_EQ(GameModel_Chessboard::getCheckInfo(1, goal), 1);  // no database
    EXPECT_EQ(goal.m_nKind, 9);

    // A database without the level table: the query gives no result.
    sqlite3* db = nullptr;
    // Opening creates an empty file, which SQLite accepts as a database with no tables.
    ASSERT_EQ(sqlite3_open(folder.cfg("map.db").c_str(), &db), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(GameModel_Chessboard::getCheckInfo(1, goal), 2);
    EXPECT_EQ(goal.m_nKind, 9);
    // The removal also proves that the file existed, so the 2 above came from the failed query and
    // not from a missing file.
    ASSERT_TRUE(std::remove(folder.cfg("map.db").c_str()) == 0);

    level_db::Row score = level_db::plainRow("1", 5);
    score.columns[1] = "2500";
    level_db::Row items = level_db::plainRow("2", 5);
    items.columns[1] = "1,0,20,12,0,2";
    // Key 3 is written twice on purpose; the table has no key constraint, so both rows are stored.
    ASSERT_TRUE(folder.writeDatabase("map.db", {score, items, level_db::plainRow("3", 5), level_db::plainRow("3", 6)}));
    EXPECT_EQ(GameModel_Chessboard::getCheckInfo(9, goal), 3);  // no row
    EXPECT_EQ(GameModel_Chessboard::getCheckInfo(3, goal), 3);  // two rows
    EXPECT_EQ(goal.m_nKind, 9);
    EXPECT_EQ(goal.m_nTargetScore, 11u);

    EXPECT_EQ(GameModel_Chessboard::getCheckInfo(1, goal), 4);
    EXPECT_EQ(goal.m_nKind, GOAL_SCORE);
    EXPECT_EQ(goal.m_nTargetScore, 2500u);
    EXPECT_EQ(goal.m_nCurScore, 0u);
    EXPECT_EQ(GameModel_Chessboard::getCheckInfo(2, goal), 4);
    EXPECT_EQ(goal.m_nKind, GOAL_ITEMS);
    ASSERT_EQ(goal.m_vItemGoals.size(), 2u);
    EXPECT_EQ(goal.m_vItemGoals[1].m_nType, ITEM_COLLECTABLE);
    EXPECT_EQ(goal.m_vItemGoals[1].m_nTarget, 2);
}

// A board with the star scores 1000, 3000, 5000 (full bar at 5500).
void setStars(GameModel_Chessboard& board) { board.init_description({0, 5, 20, 1000, 3000, 5000}); }

// The bar is linear between fixed marks: 20% at the first star, 70% at the second, 90% at the
// third and 100% at 5500. A score of 2000 lies halfway from 1000 to 3000, so it gives 20 + 25 =
// 45; 5250 lies halfway from 5000 to 5500 and gives 95. A star counts as soon as its score is met
// exactly, and the bar stops at 100.
TEST(LevelQuery, ScoreBarAndStars) {
    const struct {
        uint32_t score;
        float percent;
        int stars;
    } cases[] = {{0, 0.0f, 0},     {500, 10.0f, 0},  {1000, 20.0f, 1}, {2000, 45.0f, 1},
                 {4000, 80.0f, 2}, {5000, 90.0f, 3}, {5250, 95.0f, 3}, {6000, 100.0f, 3}};
    GameModel_Chessboard board;
    setStars(board);
    for (const auto& c : cases) {
        board.m_goalInfo.m_nCurScore = c.score;
        int stars = -1;
        EXPECT_FLOAT_EQ(board.getProgressPer(stars), c.percent) << c.score;
        EXPECT_EQ(stars, c.stars) << c.score;
    }
    // Without star scores the bar is full from the start.
    GameModel_Chessboard plain;
    // An empty description leaves the star scores at zero, so a score of 0 already meets all
    // three.
    plain.init_description({});
    int stars = -1;
    EXPECT_FLOAT_EQ(plain.getProgressPer(stars), 100.0f);
    EXPECT_EQ(stars, 3);
}

TEST(LevelQuery, PlayResultFillsTheStarsOnlyWhenWon) {
    GameModel_Chessboard board;
    setStars(board);
    board.m_nMapId = 14;
    board.m_nScore = 4000;
    GameModel_Chessboard::init_goalInfo({6000}, board.m_goalInfo);
    board.m_goalInfo.m_nCurScore = 4000;

    int level = 0;
    // A value no result can have, so a lost level can be seen to leave the stars unwritten while
    // level, score and goal are still filled in.
    int stars = -7;
    int score = 0;
    GameModel_GoalInfo goal = untouchedGoal();
    EXPECT_FALSE(board.getPlayResult(level, stars, score, goal));
    EXPECT_EQ(level, 14);
    EXPECT_EQ(stars, -7);
    EXPECT_EQ(score, 4000);
    EXPECT_EQ(goal.m_nKind, GOAL_SCORE);
    EXPECT_EQ(goal.m_nTargetScore, 6000u);

    board.m_goalInfo.m_nCurScore = 6000;
    board.m_nScore = 6000;
    EXPECT_TRUE(board.getPlayResult(level, stars, score, goal));
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(score, 6000);

    // Both item goals must be met: 10 of 10 with 3 of 5 is not yet a win.
    GameModel_Chessboard::init_goalInfo({1, 0, 10, 2, 0, 5}, board.m_goalInfo);
    board.m_goalInfo.m_vItemGoals[0].m_nCollected = 10;
    board.m_goalInfo.m_vItemGoals[1].m_nCollected = 3;
    EXPECT_FALSE(board.isWin());
    board.m_goalInfo.m_vItemGoals[1].m_nCollected = 5;
    EXPECT_TRUE(board.isWin());
    // m_nScore is still 6000 here, so the single star shows that stars are counted from the goal's
    // current score.
    board.m_goalInfo.m_nCurScore = 1000;
    EXPECT_TRUE(board.getPlayResult(level, stars, score, goal));
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(goal.m_vItemGoals.size(), 2u);
}

// Moves left are limit + extra - used, and may go below zero: 20 + 0 - 25 = -5. With a limit of 20
// the warning starts at 5 moves left and is off at 6, while a limit of 5 gives none even at the
// last move. In the arena the seconds decide instead: 9 warns and 10 does not, though both cases
// have 0 moves left.
TEST(LevelQuery, MovesAndTheLowMovesWarning) {
    const struct {
        bool arena;
        int limit, extra, used, seconds;
        int left;
        bool weak;
    } cases[] = {
        {false, 5, 0, 4, 0, 1, false},  {false, 20, 0, 15, 0, 5, true},  {false, 20, 0, 14, 0, 6, false},
        {false, 20, 3, 23, 0, 0, true}, {false, 20, 0, 25, 0, -5, true}, {false, 6, 0, 0, 0, 6, false},
        {true, 0, 0, 0, 9, 0, true},    {true, 0, 0, 0, 10, 0, false},
    };
    for (const auto& c : cases) {
        GameModel_Chessboard board;
        board.m_bArena = c.arena;
        board.m_nStepLimit = static_cast<uint16_t>(c.limit);
        board.m_nExtraSteps = static_cast<uint16_t>(c.extra);
        board.m_nStepsUsed = static_cast<uint16_t>(c.used);
        board.m_nSecondsLeft = static_cast<int16_t>(c.seconds);
        SCOPED_TRACE(::testing::Message() << c.limit << "+" << c.extra << "-" << c.used << " s" << c.seconds);
        EXPECT_EQ(board.getPlaySteps(), c.left);
        EXPECT_EQ(board.isPlayerWeak(), c.weak);
    }

    GameModel_Chessboard board;
    board.m_nStepLimit = 20;
    board.add_playSteps(5);
    board.add_playSteps(3);
    EXPECT_EQ(board.getPlaySteps(), 28);
    // Only the added moves are dropped, so 28 goes back to the limit of 20.
    board.resetPerGoalSteps();
    EXPECT_EQ(board.getPlaySteps(), 20);
    // The extra moves are kept in 16 bits, so 65538 wraps to 2.
    board.add_playSteps(65536 + 2);
    EXPECT_EQ(board.m_nExtraSteps, 2);
    board.m_nSecondsLeft = 30;
    board.add_playTime(15);
    EXPECT_EQ(board.m_nSecondsLeft, 45);
    // Time is not held at zero: 45 - 50 leaves -5.
    board.add_playTime(-50);
    EXPECT_EQ(board.m_nSecondsLeft, -5);
}

// The list is read as pairs of booster and count. Pairs whose booster is in m_vUsableProps are
// kept in the order of the list, not in the order of m_vUsableProps, and a count of 0 does not
// remove a pair. In the second list the last 2 has no count after it and is dropped.
TEST(LevelQuery, BoostersOfTheBoardInTheConfiguredOrder) {
    GameModel_Chessboard board;
    board.m_vUsableProps = {1, 2};
    EXPECT_EQ(board.getPropInfo({1, 3, 2, 0, 3, 5}), (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(board.getPropInfo({3, 5, 2, 4, 1, 1, 2}), (std::vector<int>{2, 4, 1, 1}));
    EXPECT_TRUE(board.getPropInfo({}).empty());
    board.m_vUsableProps.clear();
    EXPECT_TRUE(board.getPropInfo({1, 3}).empty());
}

// Without a list the board reads the player's usable boosters as last
// refreshed, through the current list.
TEST(LevelQuery, BoostersOfTheBoardFromTheCurrentList) {
    ToolComponent* tools = ToolComponent::getInstance();
    // The tool component is a shared instance, so entries set earlier must go before the three
    // used here are added.
    tools->clearToolConfig();
    tools->setToolConfig(ToolConfigData(1, 0));
    tools->setToolConfig(ToolConfigData(2, 0));
    tools->setToolConfig(ToolConfigData(3, 0));
    tools->setUserToolList({Tool(3, 5, 0), Tool(2, 4, 0), Tool(1, 1, 0)});
    GameModel_Chessboard board;
    board.m_vUsableProps = {1, 2};
    EXPECT_TRUE(board.getPropInfo().empty());  // no current list
    {
        // The inner scope ends the list's life before the checks below it, which expect no current
        // list once the registered one is destroyed.
        PropInfoList list;
        PropInfoList::setCurrent(&list);
        list.refresh();
        EXPECT_EQ(list.getPairs(), (std::vector<int>{3, 5, 2, 4, 1, 1}));
        EXPECT_EQ(board.getPropInfo(), (std::vector<int>{2, 4, 1, 1}));
        // The list holds a snapshot of the pairs, so the new tool list shows up only after the
        // next refresh.
        tools->setUserToolList({Tool(1, 0, 0)});
        EXPECT_EQ(board.getPropInfo(), (std::vector<int>{2, 4, 1, 1}));  // until refreshed
        list.refresh();
        EXPECT_EQ(board.getPropInfo(), (std::vector<int>{1, 0}));
    }
    EXPECT_EQ(PropInfoList::getCurrent(), nullptr);
    EXPECT_TRUE(board.getPropInfo().empty());
    board_fixture::useStartingGameState();
}

// Cells are stored row by row, so the index is x + 7 * y: 15 = 1 + 7 * 2 and 48 = 6 + 7 * 6.
TEST(LevelQuery, CellPositions) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board.init(7, 7));
    int x = -1;
    int y = -1;
    ASSERT_TRUE(board.getXYByInfo(x, y, &board.m_vCells[15]));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    ASSERT_TRUE(board.getXYByInfo(x, y, &board.m_vCells[48]));
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 6);

    GameModel_Chessboard other;
    ASSERT_TRUE(other.init(7, 7));
    GameModel_ChessCell loose;
    // Both start at -1 again so that the last two checks can show that refused pointers write no
    // position.
    x = y = -1;
    EXPECT_FALSE(board.getXYByInfo(x, y, nullptr));
    EXPECT_FALSE(board.getXYByInfo(x, y, &loose));
    EXPECT_FALSE(board.getXYByInfo(x, y, &other.m_vCells[3]));
    // The address just past the last cell is the nearest one that must still be refused.
    EXPECT_FALSE(board.getXYByInfo(x, y, board.m_vCells.data() + board.m_vCells.size()));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST(LevelQuery, CheatWinReachesTheGoal) {
    GameModel_Chessboard board;
    setStars(board);
    // A negative value asks for that many points, here 8000. That is above the first star at 1000,
    // so the goal's score has to reach 8000 while m_nScore gets 1000.
    GameModel_Chessboard::init_goalInfo({-8000}, board.m_goalInfo);
    board.cheat_win(nullptr);
    EXPECT_EQ(board.m_nScore, 1000u);
    EXPECT_EQ(board.m_goalInfo.m_nCurScore, 8000u);
    EXPECT_TRUE(board.isWin());

    GameModel_Chessboard::init_goalInfo({1, 0, 10, 16, 0, 4}, board.m_goalInfo);
    board.cheat_win(nullptr);
    EXPECT_EQ(board.m_goalInfo.m_nCurScore, 100000u);
    EXPECT_EQ(board.m_goalInfo.m_vItemGoals[0].m_nCollected, 10);
    EXPECT_EQ(board.m_goalInfo.m_vItemGoals[1].m_nCollected, 4);
    EXPECT_TRUE(board.isWin());

    // An empty column gives an item goal without items, so no count has to be filled and the
    // goal's score ends at the first star, 1000.
    GameModel_Chessboard::init_goalInfo({}, board.m_goalInfo);
    board.cheat_win(nullptr);
    EXPECT_EQ(board.m_goalInfo.m_nCurScore, 1000u);
}

}  // namespace
