// The board object: construction, cell access, geometry, the per-step
// resets, the effect records and the drop-direction helpers.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BoardFixture.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameData/ToolComponent.h"
#include "GameData/ToolConfigData.h"
#include "GameLogic/GameMode/GameModel.h"
#include "base/Log.h"
#include "support/TestSupport.h"

namespace {

// Drives the board object's helpers one by one, without playing a level. Tests create a board with
// init or from a small text picture through board_fixture::load, set the fields a helper reads,
// call it, and then inspect cells, lists or the rendered picture. The first text row of a picture
// is the highest y, because y grows upwards. Constructing a board reads the LevelComponent and
// ToolComponent singletons, so TearDown puts an empty checkpoint list and two tool rows back for
// the tests that follow.
class ChessboardTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override {
        LevelComponent::getInstance()->setCheckpointList({});
        ToolComponent::getInstance()->setToolConfig(ToolConfigData(1, 1));
        ToolComponent::getInstance()->setToolConfig(ToolConfigData(2, 1));
        orbis::test::TestSupport::endTest();
    }
};

TEST_F(ChessboardTest, CurrentBoardPointerFollowsConstruction) {
    auto first = std::make_unique<GameModel_Chessboard>();
    // The constructor itself registers the board, so the newest one is the current one.
    EXPECT_EQ(GameModel_Chessboard::csp_instance, first.get());
    auto second = std::make_unique<GameModel_Chessboard>();
    EXPECT_EQ(GameModel_Chessboard::csp_instance, second.get());
    // Destroying the first board clears the shared pointer although it named the second, which is
    // still alive. Check it for null wherever boards overlap in time.
    first.reset();
    EXPECT_EQ(GameModel_Chessboard::csp_instance, nullptr);
}

TEST_F(ChessboardTest, InitBuildsDefaultCellsAndRefusesOversizedBoards) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board.init(9, 9));
    // Leaves a mark in the middle cell, so that the second init must be seen to rebuild the cells
    // rather than keep them.
    board.getCellInfo(4, 4)->m_item.m_nType = 3;
    ASSERT_TRUE(board.init(9, 9));
    EXPECT_EQ(board.m_vCells.size(), 81u);
    EXPECT_EQ(board.m_nCellCount, 81);
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        EXPECT_TRUE(cell.m_terrain.canPlace());
        EXPECT_EQ(cell.m_terrain.m_nDirs[0], 1);
        EXPECT_EQ(cell.m_item.m_nType, ITEM_EMPTY);
    }

    struct Size {
        int cols;
        int rows;
        bool accepted;
    };
    // Sides from 1 to 16 are accepted. The huge sizes guard the check against overflow: 65536 x
    // 65536 is 2^32, which wraps to 0 in 32 bits and would look small if only the product were
    // tested.
    for (const Size& s :
         {Size{16, 16, true}, Size{1, 1, true}, Size{17, 16, false}, Size{0, 5, false}, Size{5, -1, false},
          Size{300, 1, false}, Size{100000, 100000, false}, Size{65536, 65536, false}}) {
        // A fresh capture for each size, so the count covers this call alone: one line for a
        // refusal, none for success.
        eng::LogCapture log;
        EXPECT_EQ(board.init(s.cols, s.rows), s.accepted) << s.cols << " x " << s.rows;
        EXPECT_EQ(log.lineCount(), s.accepted ? 0 : 1);
    }
    // A refused size leaves the last board.
    EXPECT_EQ(board.getCols(), 1);
    EXPECT_EQ(board.m_vCells.size(), 1u);
}

TEST_F(ChessboardTest, CellAccessAndGeometry) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board.init(9, 7));
    EXPECT_EQ(board.getCellInfo(-1, 0), nullptr);
    EXPECT_EQ(board.getCellInfo(9, 0), nullptr);
    EXPECT_EQ(board.getCellInfo(0, 7), nullptr);
    EXPECT_EQ(board.getCellInfo(8, 6), &board.m_vCells.back());
    // Cells lie row by row from y = 0, so the index is y * columns + x: 1 * 9 + 2 = 11.
    EXPECT_EQ(board.getCellInfo(2, 1), &board.m_vCells[11]);
    EXPECT_EQ(board.getItemTag(0, 0), 1);
    // The tag is the cell index plus one: 1 * 9 + 8 + 1 = 18. Tag 0 therefore belongs to no cell.
    EXPECT_EQ(board.getItemTag(8, 1), 18);

    struct Move {
        int x;
        int y;
        int dir;
        int outX;
        int outY;
    };
    // Codes 1, 2, 4 and 8 mean up, right, down and left. A step that would leave the board gives
    // back the start, as (8, 3) going right does, and so do 0 and the diagonal code 16.
    const Move moves[] = {
        {0, 0, 8, 0, 0}, {3, 6, 1, 3, 6}, {3, 3, 1, 3, 4}, {3, 3, 2, 4, 3},  {8, 3, 2, 8, 3},
        {3, 3, 4, 3, 2}, {3, 0, 4, 3, 0}, {3, 3, 8, 2, 3}, {3, 3, 16, 3, 3}, {3, 3, 0, 3, 3},
    };
    for (const Move& m : moves) {
        // Starting at -1 shows that both outputs are written even when the position does not
        // change.
        int outX = -1;
        int outY = -1;
        board.getMovetoXY(m.x, m.y, m.dir, outX, outY);
        EXPECT_EQ(outX, m.outX) << m.x << "," << m.y << " dir " << m.dir;
        EXPECT_EQ(outY, m.outY) << m.x << "," << m.y << " dir " << m.dir;
    }
}

TEST_F(ChessboardTest, UsableBoostersFollowThePlayersProgress) {
    struct Case {
        std::vector<int> levels;
        int unlock1;
        int unlock2;
        bool removeTool2;
        std::vector<uint8_t> usable;
    };
    // A tool is usable once the player's level reaches its unlock level, equality included: levels
    // 1 to 3 open an unlock at 3, while levels 1 and 2 do not.
    const Case cases[] = {
        {{}, 1, 2, false, {1}},  // no level yet counts as level 1
        {{1, 2, 3}, 1, 3, false, {1, 2}},
        {{1, 2}, 3, 2, false, {2}},
        {{1, 2, 3, 4}, 1, 1, true, {1}},  // a missing row is skipped
    };
    for (const Case& c : cases) {
        LevelComponent::getInstance()->setCheckpointList({});
        for (int level : c.levels) {
            LevelComponent::getInstance()->addCheckpoint(CheckPoint(level, 0, 0, false, false));
        }
        // Clear first, or the row for tool 2 from the previous case would survive and the
        // missing-row case would test nothing.
        ToolComponent::getInstance()->clearToolConfig();
        ToolComponent::getInstance()->setToolConfig(ToolConfigData(1, c.unlock1));
        if (!c.removeTool2) {
            ToolComponent::getInstance()->setToolConfig(ToolConfigData(2, c.unlock2));
        }
        // The usable list is worked out during construction, so the board must be created after
        // levels and tools are set.
        GameModel_Chessboard board;
        EXPECT_EQ(board.m_vUsableProps, c.usable);
    }
}

TEST_F(ChessboardTest, ClearInfoResetsCountersAndRestartsAHiddenLevelClock) {
    HideLevelPointInfo hidden(1, 90, 5000, 30);
    GameModel_Chessboard board;
    board.m_nStepsUsed = 5;
    board.m_nExtraSteps = 3;
    board.m_nScore = 1200;
    board.m_goalInfo.m_nCurScore = 1200;
    board.m_nCascade = -2;
    board.m_nComboCount = 9;
    board.m_bCountDownExploded = true;
    board.m_nSkillStage = 2;
    board.m_nSecondsLeft = 12;
    board.clearInfo();
    EXPECT_EQ(board.m_nStepsUsed, 0);
    EXPECT_EQ(board.m_nExtraSteps, 0);
    EXPECT_EQ(board.m_nScore, 0u);
    EXPECT_EQ(board.m_goalInfo.m_nCurScore, 0u);
    EXPECT_EQ(board.m_nCascade, 0);
    EXPECT_EQ(board.m_nComboCount, 0);
    EXPECT_FALSE(board.m_bCountDownExploded);
    EXPECT_EQ(board.m_nSkillStage, 0);
    EXPECT_EQ(board.m_nSecondsLeft, 12);  // not a hidden level

    // Setting the record by hand is enough to make clearInfo treat this as a hidden level, and the
    // clock goes from 12 to the record's 90.
    board.m_pHideLevelInfo = &hidden;
    board.clearInfo();
    EXPECT_EQ(board.m_nSecondsLeft, 90);
}

TEST_F(ChessboardTest, StepResetsClearCellStateAndListsButNotTheBonusList) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1 2\n3 4\n"));
    for (GameModel_ChessCell& cell : board.m_vCells) {
        // Give each cell values other than the defaults, so that a field missed by the reset shows
        // up below.
        cell.m_item.m_nDeleteMode = DELETE_KEPT;
        cell.m_item.m_nRemoveStatus = 3;
        cell.m_item.m_bHitThisRound = true;
        cell.m_score.addScore(40, true);
    }
    // One entry in each list is enough to tell a cleared list from an untouched one.
    board.m_vRemoveRuns.emplace_back();
    board.m_vRemoveAlone.emplace_back();
    board.m_vAniInfos.emplace_back();
    board.m_vItemUpdates.emplace_back();
    board.m_vAutoActionUpdates.emplace_back();
    board.m_vSkyMoves.emplace_back();
    board.m_vRoundEndUpdates.emplace_back();
    board.resetAllStepInfos();
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        EXPECT_EQ(cell.m_item.m_nDeleteMode, DELETE_NORMAL);
        EXPECT_TRUE(cell.isRetainStatus());
        EXPECT_FALSE(cell.m_item.m_bHitThisRound);
        EXPECT_EQ(cell.m_score.m_nJewelScore, 0);
    }
    EXPECT_TRUE(board.m_vRemoveRuns.empty());
    EXPECT_TRUE(board.m_vRemoveAlone.empty());
    EXPECT_TRUE(board.m_vAniInfos.empty());
    EXPECT_TRUE(board.m_vItemUpdates.empty());
    EXPECT_TRUE(board.m_vAutoActionUpdates.empty());
    EXPECT_TRUE(board.m_vSkyMoves.empty());
    // The one list filled above that outlives the step reset; its entries carry over into later
    // steps.
    EXPECT_EQ(board.m_vRoundEndUpdates.size(), 1u);
}

TEST_F(ChessboardTest, EffectRecordsKeepOnePerCellAndKindAtTheSmallestDelay) {
    GameModel_Chessboard board;
    board.addAniInfo(GameModel_Chessboard::createAniInfo(2, 3, EFFECT_ROW, 5));
    board.addAniInfo(GameModel_Chessboard::createAniInfo(2, 3, EFFECT_COLUMN, 4));
    // Same cell and kind as the first record: no new entry is added, the delay drops from 5 to 2.
    // The later request with 8 is ignored, and the column effect on the same cell keeps its own
    // record.
    board.addAniInfo(GameModel_Chessboard::createAniInfo(2, 3, EFFECT_ROW, 2));
    board.addAniInfo(GameModel_Chessboard::createAniInfo(2, 3, EFFECT_ROW, 8));
    ASSERT_EQ(board.m_vAniInfos.size(), 2u);
    EXPECT_EQ(board.m_vAniInfos[0].m_nKind, EFFECT_ROW);
    EXPECT_EQ(board.m_vAniInfos[0].m_nDelay, 2);
    EXPECT_EQ(board.m_vAniInfos[1].m_nKind, EFFECT_COLUMN);
    EXPECT_EQ(board.m_vAniInfos[1].m_nDelay, 4);

    GameModel_ChessItemDropInfo drop;
    // Each step costs 1 plus its last number, so the costs are 1, 3 and 1. Up to index 0 that is
    // 1, up to index 1 it is 4, and -1 or an index past the end gives the whole 5.
    drop.m_vSteps = {{0, 0, 1, 0, 0}, {0, 0, 1, 0, 2}, {0, 0, 1, 0, 0}};
    EXPECT_EQ(drop.getDelaySteps(-1), 5);
    EXPECT_EQ(drop.getDelaySteps(0), 1);
    EXPECT_EQ(drop.getDelaySteps(1), 4);
    EXPECT_EQ(drop.getDelaySteps(7), 5);
}

TEST_F(ChessboardTest, DirectionAndPortalSteps) {
    struct Step {
        int code;
        int x;
        int y;
    };
    // Codes are matched as whole values and not as sets of bits. 20, 50, 70 and 40 step up, right,
    // down and left like 1, 2, 4 and 8, although 20 is also 16 + 4. The value 3 = 1 + 2 fits no
    // code and leaves the position alone, as 0 does.
    const Step steps[] = {
        {1, 3, 4},   {2, 4, 3},  {4, 3, 2},  {8, 2, 3},  {16, 4, 4}, {32, 4, 2}, {64, 2, 4},
        {128, 2, 2}, {20, 3, 4}, {50, 4, 3}, {70, 3, 2}, {40, 2, 3}, {3, 3, 3},  {0, 3, 3},
    };
    for (const Step& s : steps) {
        int x = 3;
        int y = 3;
        // The position is updated in place, so x and y must be set again before each code.
        GameModel_Chessboard::getNextCellPos(x, y, s.code);
        EXPECT_EQ(x, s.x) << "code " << s.code;
        EXPECT_EQ(y, s.y) << "code " << s.code;
    }
}

TEST_F(ChessboardTest, MoveModesOfPositions) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "B 1 1\n1 1 1\n1 1 1\n"));
    board.getCellInfo(0, 2)->m_item.m_nMoveMode = MOVE_EMPTY;  // a birthplace stays a source
    board.getCellInfo(1, 1)->m_item.m_nMoveMode = MOVE_MOVABLE;
    // Positions outside the board answer 4, the same value as a birthplace, so the edge acts as a
    // source of pieces.
    EXPECT_EQ(board.getCellMoveMode(-1, 0), 4);
    EXPECT_EQ(board.getCellMoveMode(0, 3), 4);
    EXPECT_EQ(board.getCellMoveMode(0, 2), 4);
    EXPECT_EQ(board.getCellMoveMode(1, 1), 1);
    EXPECT_EQ(board.getNextCellMoveMode(1, 2, DIR_UP), MOVE_SOURCE);  // the top row is fed from outside
    EXPECT_EQ(board.getNextCellMoveMode(1, 0, DIR_UP), MOVE_MOVABLE);
    EXPECT_EQ(board.getNextPortalMoveMode(0, 0, 20, 1, 1), 1);
    EXPECT_EQ(board.getNextCellInfo(1, 0, DIR_UP), board.getCellInfo(1, 1));
    // The pointer form gives null for the step that the mode form above answers with MOVE_SOURCE.
    // Callers of this one need a null check.
    EXPECT_EQ(board.getNextCellInfo(1, 2, DIR_UP), nullptr);

    // Side feeders: refused when taken in this pass or claimed for another
    // direction by the pull mask.
    GameModel_ChessCell& feeder = *board.getCellInfo(1, 1);
    struct Ask {
        uint8_t mask;
        bool taken;
        int fromX;
        int fromY;
        int code;
        uint8_t mode;
    };
    // From (0, 0), code 16 leads diagonally to the feeder at (1, 1). Mask 48 = 16 + 32 contains
    // that bit and lets it through, while 32 alone does not. The last row steps left from (1, 2)
    // onto the birthplace.
    const Ask asks[] = {
        {0, false, 0, 0, 16, 1},                             // no claim
        {1, false, 0, 0, 16, 0},                             // claimed by a main feeder
        {1, false, 1, 0, 1, 1},                              // ... and asked along that main direction
        {16, false, 0, 0, 16, 1}, {48, false, 0, 0, 16, 1},  // the mask holds the direction's bit
        {32, false, 0, 0, 16, 0}, {0, true, 0, 0, 16, 0},    // already took a piece in this pass
        {0, false, 1, 2, 8, 4},                              // a birthplace is a source
    };
    for (const Ask& a : asks) {
        // Mask and taken flag are both set for each row, so no row depends on the one before it.
        feeder.m_terrain.m_nPullDirs = a.mask;
        feeder.m_bDropMoved = a.taken;
        EXPECT_EQ(board.getNextCellMoveModeEx(a.fromX, a.fromY, a.code), a.mode)
            << "mask " << int(a.mask) << " code " << a.code << " taken " << a.taken;
    }
    EXPECT_EQ(board.getNextCellMoveModeEx(2, 2, DIR_UP), MOVE_SOURCE);  // off the board
}

TEST_F(ChessboardTest, PullMaskWritesReachOnlyCellsThatTakePart) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1 1 1\n1 1 1\n"));
    struct Case {
        uint8_t mode;
        bool changed;
    };
    // Modes 1 to 3 accept the added bit, while 0 and 4 leave the mask as it was.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}}) {
        GameModel_ChessCell& above = *board.getCellInfo(1, 1);
        above.m_item.m_nMoveMode = c.mode;
        // Back to 1 before each add, since bits accumulate: 1 | 16 = 17.
        above.m_terrain.m_nPullDirs = 1;
        board.addNextCellMainMoveMode(1, 0, 1, 16);
        EXPECT_EQ(above.m_terrain.m_nPullDirs, c.changed ? 17 : 1) << "mode " << int(c.mode);
    }
    // Setting replaces the mask instead of adding to it. The cell still has mode 4 from the last
    // pass of the loop, and this call writes to it all the same.
    board.setNextCellMainMoveMode(1, 0, 1, 4);
    EXPECT_EQ(board.getCellInfo(1, 1)->m_terrain.m_nPullDirs, 4);
    // In this two-row board the step up from y = 1 leaves the board, so both calls must return
    // without touching a cell.
    board.setNextCellMainMoveMode(1, 1, 1, 9);  // off the board: nothing
    board.addNextCellMainMoveMode(1, 1, 1, 9);
}

TEST_F(ChessboardTest, CellsFedByAPosition) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board.init(3, 3));
    std::vector<t_chess_pos> fed;
    // By default each cell points up to its feeder, so the cell at (1, 1) feeds the one below it,
    // and the bottom row feeds nobody.
    board.getMainDropPos({1, 1}, fed);
    ASSERT_EQ(fed.size(), 1u);
    EXPECT_EQ(fed[0], (t_chess_pos{1, 0}));
    fed.clear();
    board.getMainDropPos({1, 0}, fed);
    EXPECT_TRUE(fed.empty());

    // Every neighbour that points back, in the fixed order.
    board.getCellInfo(0, 1)->m_terrain.m_nDirs[0] = DIR_RIGHT;
    // A direction names where a cell takes its piece from. With these three changes (0, 1), (0, 0)
    // and (2, 2) all point at (1, 1), and (1, 0) does so by default.
    board.getCellInfo(2, 2)->m_terrain.m_nDirs[0] = DIR_DOWN_LEFT;
    board.getCellInfo(0, 0)->m_terrain.m_nDirs[0] = DIR_UP_RIGHT;
    board.getMainDropPos({1, 1}, fed);
    // The vectors are compared element by element, so the order counts: straight neighbours first,
    // then the diagonal ones.
    const std::vector<t_chess_pos> expected = {{0, 1}, {1, 0}, {0, 0}, {2, 2}};
    EXPECT_EQ(fed, expected);
}

TEST_F(ChessboardTest, PieceMovesAndSwaps) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1+k 2\n3 _\n"));
    // Pieces 1 and 2 change places while the "+k" layer stays in the left cell.
    board.piece_info_swap(0, 1, 1, 1);
    EXPECT_EQ(board_fixture::render(board), "2+k 1\n3 _\n");
    board.piece_info_moveto(0, 0, 1, 0);
    EXPECT_EQ(board_fixture::render(board), "2+k 1\n_ 3\n");
    EXPECT_TRUE(board.piece_canMove(1, 0));
    EXPECT_FALSE(board.piece_canMove(0, 0));

    GameModel_ChessCell_Item dealt;
    dealt.m_nType = 5;
    // Pieces that enter the board wait in this list until a drop record picks them by number.
    board.m_vNewItems.push_back(dealt);
    // The last field is a one-based index into the new pieces, so 1 takes the entry just pushed.
    // With 0, as in the next drop, the piece comes from the cell at the first position.
    board.piece_info_moveto(GameModel_PieceDrop{0, 0, 0, 0, 1});
    EXPECT_EQ(board_fixture::render(board), "2+k 1\n5 3\n");
    board.piece_info_moveto(GameModel_PieceDrop{1, 0, 0, 1, 0});
    EXPECT_EQ(board_fixture::render(board), "3+k 1\n5 _\n");

    // Both calls are invalid, one for a new piece number beyond the list and one for column 2 of a
    // two-column board. Each logs one line and leaves the board unchanged.
    eng::LogCapture log;
    board.piece_info_moveto(GameModel_PieceDrop{0, 0, 1, 0, 4});  // no such new piece
    board.piece_info_swap(0, 0, 2, 0);
    EXPECT_EQ(log.lineCount(), 2);
    EXPECT_EQ(board_fixture::render(board), "3+k 1\n5 _\n");
}

TEST_F(ChessboardTest, DebugTraceOfTheBoardAndOfItsRuns) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1 . 2\n1 1 1\n"));
    // The runs have to be found first, because the second picture below shows only cells that
    // belong to a run.
    ASSERT_TRUE(board.piece_findRemoveRuns());
    ::testing::internal::CaptureStdout();
    board.test_show_map(false);
    board.test_show_map(true);
    // The text is compared exactly, trailing blanks included. Each cell is a three-digit type and
    // a blank, and the "." cell prints as four blanks. With true, the top row is all blanks
    // because only the bottom row forms a run.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "001     002 \n001 001 001 \n\n-----------------------\n"
              "            \n001 001 001 \n-----------------------\n");
}

}  // namespace
