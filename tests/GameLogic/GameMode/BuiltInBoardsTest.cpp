// Built-in boards (ladder, pet trial, hidden level), dream levels and the
// boss id.

#include <gtest/gtest.h>

#include <string>

#include "GameData/DreamComponent.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameData/LevelPointTable.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "LevelDbSupport.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Clock.h"
#include "support/TestSupport.h"

namespace {

// Builds boards with the loaders that need no map number from the level list, then reads the
// public fields they leave behind. The fixture pins the clock and the random seed before each
// test, so dealt pieces repeat from run to run. Arena and hidden level share one shape check,
// expectPlainBoard, and differ in clock, goal and mode flags. Dream levels go through a key made
// from scene and level, looked up in a database the test writes itself. Shared state, the current
// level-point table and the DreamComponent singleton, is put back at the end of the test that
// changes it.
class BuiltInBoards : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        eng::Clock::setNow(1766700000.0);
        Vesk_Helper::rndSeed(7);
    }
    void TearDown() override { orbis::test::TestSupport::endTest(); }
};

const std::vector<uint8_t> s_sixColours = {1, 0, 10, 2, 0, 10, 3, 0, 10, 4, 0, 10, 5, 0, 10, 6, 0, 10};

// Every cell of the plain 9 x 9 board: playable, a colour, fed from above.
void expectPlainBoard(const GameModel_Chessboard& board) {
    // A failed ASSERT returns from this helper only. The calling test still runs its own checks
    // after it, and the helper has to return void for the macro to compile.
    ASSERT_EQ(board.getCols(), 9);
    ASSERT_EQ(board.getRows(), 9);
    EXPECT_EQ(board.m_vDropRates, s_sixColours);
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        EXPECT_TRUE(cell.m_terrain.canPlace());
        // The exact colour is left open on purpose of the check: any type from the first to the
        // last colour passes, whatever the seed deals.
        EXPECT_GE(cell.m_item.m_nType, ITEM_COLOUR_FIRST);
        EXPECT_LE(cell.m_item.m_nType, ITEM_COLOUR_LAST);
        EXPECT_EQ(cell.m_item.m_nSpecial, SPECIAL_PLAIN);
        // Direction code 1 leads one step up in y, and y grows towards the top of the board.
        EXPECT_EQ(cell.m_terrain.m_nDirs[0], 1);
        EXPECT_EQ(cell.m_ground.m_nType, LAYER_NONE);
        EXPECT_EQ(cell.m_sky.m_nType, LAYER_NONE);
    }
    // No step limit here: both callers of this helper expect a clock instead, 60 seconds in the
    // arena and 90 in the hidden level.
    EXPECT_EQ(board.m_nStepLimit, 0);
    EXPECT_EQ(board.getPlaySteps(), 0);
    EXPECT_TRUE(board.m_vDropRules.empty());
    EXPECT_TRUE(board.m_vSweetieDropCells.empty());
}

TEST_F(BuiltInBoards, ArenaIsASixtySecondScoreRace) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board.loadArenaMapData());
    expectPlainBoard(board);
    EXPECT_EQ(board.m_nSecondsLeft, 60);
    EXPECT_EQ(board.m_goalInfo.m_nKind, GOAL_SCORE);
    EXPECT_EQ(board.m_goalInfo.m_nTargetScore, 10000000u);
    EXPECT_EQ(board.m_goalInfo.m_nCurScore, 0u);
    EXPECT_TRUE(board.isArenaMode());
    // The arena and the hidden level both answer true here, so this flag alone does not tell the
    // two modes apart.
    EXPECT_TRUE(board.isCountDownLevel());
    EXPECT_FALSE(board.isHideLevel());
    EXPECT_FALSE(board.isDreamMode());
    EXPECT_FALSE(board.isBossLevel());
    EXPECT_TRUE(board.findCanRemove());
}

TEST_F(BuiltInBoards, PetTrialIsAFiveByFiveFieldUnderBirthplaces) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board.loadPetTryMapData());
    EXPECT_TRUE(board.m_bPetTrial);
    EXPECT_FALSE(board.isCountDownLevel());
    ASSERT_EQ(board.getCols(), 9);
    int playable = 0;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const GameModel_ChessCell& cell = *board.getCellInfo(x, y);
            // Columns 2 to 6 carry the field. With rows 2 to 6 that makes 5 x 5 = 25 playable
            // cells, row 7 adds 5 birthplaces, and the other 51 of the 81 cells are holes.
            const bool inner = x >= 2 && x <= 6;
            SCOPED_TRACE(::testing::Message() << "(" << x << ", " << y << ")");
            if (inner && y >= 2 && y <= 6) {
                ++playable;
                EXPECT_TRUE(cell.m_terrain.canPlace());
                EXPECT_GE(cell.m_item.m_nType, ITEM_COLOUR_FIRST);
                EXPECT_LE(cell.m_item.m_nType, ITEM_COLOUR_LAST);
                EXPECT_EQ(cell.m_terrain.m_nDirs[0], 1);
            } else if (inner && y == 7) {
                // Row 7 lies directly above the field's top row, which is fed from above, so new
                // pieces enter through these cells. They start without a piece of their own.
                EXPECT_TRUE(cell.m_terrain.isBirthplace());
                EXPECT_EQ(cell.m_item.m_nType, ITEM_EMPTY);
            } else {
                EXPECT_EQ(cell.m_terrain.m_nKind, TERRAIN_HOLE);
                EXPECT_EQ(cell.m_item.m_nType, ITEM_EMPTY);
            }
        }
    }
    EXPECT_EQ(playable, 25);
    EXPECT_TRUE(board.findCanRemove());
}

TEST_F(BuiltInBoards, HiddenLevelRacesItsRecordsTimeAndScore) {
    HideLevelPointInfo hidden(1, 90, 5000, 30);
    GameModel_Chessboard board;
    ASSERT_TRUE(board.loadHideLevelMapData(12, &hidden));
    expectPlainBoard(board);
    // The board keeps the caller's pointer, not a copy, so the record has to outlive the board's
    // use of it.
    EXPECT_EQ(board.m_pHideLevelInfo, &hidden);
    EXPECT_EQ(board.getMapId(), 12);
    EXPECT_EQ(board.m_nSecondsLeft, 90);
    EXPECT_EQ(board.m_goalInfo.m_nKind, GOAL_SCORE);
    EXPECT_EQ(board.m_goalInfo.m_nTargetScore, 5000u);
    EXPECT_TRUE(board.isHideLevel());
    EXPECT_TRUE(board.isCountDownLevel());
    EXPECT_FALSE(board.isArenaMode());
    // Let the clock run down to 3 so that the restart from the record's 90 seconds can be seen.
    board.m_nSecondsLeft = 3;
    board.clearInfo();
    EXPECT_EQ(board.m_nSecondsLeft, 90);

    GameModel_Chessboard plain;
    // A known 3 x 3 board makes it visible that the refused load changes neither size, map id nor
    // mode.
    ASSERT_TRUE(plain.init(3, 3));
    EXPECT_FALSE(plain.loadHideLevelMapData(12, nullptr));
    EXPECT_EQ(plain.getCols(), 3);
    EXPECT_EQ(plain.getMapId(), 0);
    EXPECT_FALSE(plain.isHideLevel());
}

// Without a record the hidden level comes from the level's point of the
// current level-point table.
TEST_F(BuiltInBoards, HiddenLevelOfALevelPoint) {
    // Declared before the boards, so it is destroyed after them; a loaded board points into this
    // table.
    LevelPointTable points;
    points.loadText(
        "<m><p id=\"12\"><x>1</x><y>1</y><k>2</k><t>75,9000,40</t><r>1,5</r></p>"
        "<p id=\"13\"><x>1</x><y>1</y><k>0</k></p></m>");
    GameModel_Chessboard board;
    EXPECT_FALSE(board.loadHideLevelMapData(12));  // no current table
    LevelPointTable::setCurrent(&points);
    ASSERT_TRUE(board.loadHideLevelMapData(12));
    // The very record held by the table, compared by address.
    EXPECT_EQ(board.m_pHideLevelInfo, points.getHideLevelInfo(12));
    EXPECT_EQ(board.m_nSecondsLeft, 75);
    EXPECT_EQ(board.m_goalInfo.m_nTargetScore, 9000u);
    GameModel_Chessboard other;
    EXPECT_FALSE(other.loadHideLevelMapData(13));  // no hidden level
    EXPECT_FALSE(other.loadHideLevelMapData(14));  // no point
    EXPECT_FALSE(other.isHideLevel());
    // The table is local to this test, so the current pointer must let go of it before it goes out
    // of scope.
    LevelPointTable::setCurrent(nullptr);
}

TEST_F(BuiltInBoards, DreamLevelsAreKeyedBySceneAndLevel) {
    // The key is the scene followed by the level padded to at least two digits: 3 and 7 give
    // "307". Scene 7 with level 100 gives "7100", which 7 * 100 + 100 = 800 would not.
    const struct {
        int scene, level;
        const char* key;
    } keys[] = {{3, 7, "307"}, {5, 12, "512"}, {2, 3, "203"}, {1, 1, "101"}, {12, 5, "1205"}, {7, 100, "7100"}};
    for (const auto& k : keys) {
        EXPECT_EQ(GameModel_Chessboard::getDreamMapKey(k.scene, k.level), k.key);
    }

    level_db::ConfigFolder folder;
    level_db::Row row = level_db::plainRow("203", 6);
    row.columns[0] = "0,6,0,500,900,1400";
    ASSERT_TRUE(folder.writeDatabase("map_dream.db", {level_db::plainRow("202", 5), row}));
    // The same key with 8 columns in the ordinary database. The 6 columns found below prove that
    // the row came from map_dream.db.
    ASSERT_TRUE(folder.writeDatabase("map.db", {level_db::plainRow("203", 8)}));

    GameModel_Chessboard board;
    ASSERT_TRUE(board.loadDreamMapData(2, 3));
    EXPECT_TRUE(board.isDreamMode());
    EXPECT_EQ(board.getCols(), 6);
    EXPECT_EQ(board.m_nStarScores[2], 1400);
    EXPECT_EQ(board.getMapId(), 0);
    EXPECT_EQ(board.getPlaySteps(), 0);

    GameModel_Chessboard missing;
    EXPECT_FALSE(missing.loadDreamMapData(2, 4));
    // Unlike a refused hidden level, a refused dream level leaves the board in its mode.
    EXPECT_TRUE(missing.isDreamMode());

    // Without arguments: the scene and level the dream run is at.
    DreamComponent* dream = DreamComponent::getInstance();
    const int keptScene = dream->m_nSceneId;
    const int keptLevel = dream->m_nSceneLevel;
    dream->m_nSceneId = 2;
    dream->m_nSceneLevel = 3;
    GameModel_Chessboard current;
    EXPECT_TRUE(current.loadDreamMapData());
    EXPECT_TRUE(current.isDreamMode());
    EXPECT_EQ(current.getCols(), 6);
    dream->m_nSceneLevel = 2;
    // Loading again into the same board replaces the 6 columns of row "203" with the 5 of row
    // "202".
    EXPECT_TRUE(current.loadDreamMapData());
    EXPECT_EQ(current.getCols(), 5);
    dream->m_nSceneLevel = 4;
    EXPECT_FALSE(current.loadDreamMapData());
    dream->m_nSceneId = keptScene;
    dream->m_nSceneLevel = keptLevel;
}

TEST_F(BuiltInBoards, BossId) {
    GameModel_Chessboard board;
    EXPECT_FALSE(board.isBossLevel());
    board.setBossID(3);
    EXPECT_TRUE(board.isBossLevel());
    EXPECT_EQ(board.getBossID(), 3);
    // Only the low 16 bits survive: 65537 = 65536 + 1 comes back as 1.
    board.setBossID(65537);
    EXPECT_EQ(board.getBossID(), 1);
    board.setBossID(0);
    EXPECT_FALSE(board.isBossLevel());
    // The built-in boards leave it as it is.
    board.setBossID(2);
    ASSERT_TRUE(board.loadArenaMapData());
    EXPECT_EQ(board.getBossID(), 2);
}

}  // namespace
