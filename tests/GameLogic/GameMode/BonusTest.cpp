// The bonus phase of a won level: moves or seconds turned into specials,
// the moves it spends, and the batches of specials it sets off.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "BoardFixture.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "RoundTestSupport.h"
#include "SeededRuns.h"
#include "Vesk/Vesk_Helper.h"

namespace {

// A won score level with `left` of 20 + 2 moves left.
void winWithMovesLeft(GameModel_Chessboard& board, int left) {
    board.m_nStepLimit = 20;
    board.m_nExtraSteps = 2;
    // With 3 moves left, 19 of the 22 are used. The argument must lie between 0 and 22, since the
    // result is stored unsigned.
    board.m_nStepsUsed = static_cast<uint16_t>(22 - left);
    board.m_goalInfo.m_nTargetScore = 100;
    board.m_goalInfo.m_nCurScore = 100;
}

// The score parts the cell will submit.
int cellScore(const GameModel_ChessCell& cell) { return cell.m_score.m_nJewelScore + cell.m_score.m_nFlatScore; }

// The cells whose removal started, as (x, y).
std::set<std::pair<int, int>> removing(const GameModel_Chessboard& board) {
    // A set, so tests can compare the whole group of cells without caring in which order they were
    // removed.
    std::set<std::pair<int, int>> cells;
    for (int y = 0; y < board.getRows(); ++y) {
        for (int x = 0; x < board.getCols(); ++x) {
            if (board.getCellInfo(x, y)->m_item.m_nRemoveStatus > 0) {
                cells.insert({x, y});
            }
        }
    }
    return cells;
}

TEST(BonusPhase, MovesLeftBecomeSpecialsAndAreSpent) {
    round_support::NotifyRecorder recorder;
    // Makes the random choices repeatable; the checks below name no chosen cell.
    Vesk_Helper::rndSeed(7);
    GameModel_Chessboard board;
    // Ten plain jewels offer more than enough places for the three moves; the bottom row holds
    // obstacles.
    ASSERT_TRUE(board_fixture::load(board, "1 2 3 4 5\n6 1 2 3 4\n23 23 23 23 23"));
    winWithMovesLeft(board, 3);
    ASSERT_EQ(HERO_MOVES_LEFT, board.enterHeroMode());
    EXPECT_EQ(0, board.startHeroModeStep());
    ASSERT_EQ(3u, board.m_vRoundEndUpdates.size());
    std::set<std::pair<int, int>> changed;
    for (const GameModel_ItemUpdateInfo& update : board.m_vRoundEndUpdates) {
        EXPECT_EQ(UPDATE_PIECE, update.m_nKind);
        const GameModel_ChessCell* cell = board.getCellInfo(update.m_nX, update.m_nY);
        // Any kind from row to area will do, as the test does not fix which one each jewel gets.
        EXPECT_GE(cell->m_item.m_nSpecial, SPECIAL_ROW);
        EXPECT_LE(cell->m_item.m_nSpecial, SPECIAL_AREA);
        EXPECT_GT(cellScore(*cell), 0);
        changed.insert({update.m_nX, update.m_nY});
    }
    // Three different cells, so no jewel was picked twice.
    EXPECT_EQ(3u, changed.size());
    int specials = 0;
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        specials += cell.m_item.isSpecialJewel() ? 1 : 0;
    }
    // The board started without specials, so the three found are exactly those the phase made.
    EXPECT_EQ(3, specials);

    // Each call spends one move, from 19 used up to the full 22; the flag marks the call for the
    // last special.
    const bool last[] = {false, false, true};
    const int used[] = {20, 21, 22};
    for (int i = 0; i < 3; ++i) {
        board.doHeroModeItemSkillOnce(last[i]);
        EXPECT_EQ(used[i], board.m_nStepsUsed);
    }
    // Making the specials posts no step change; the three posts come from the three calls above.
    const auto posted = recorder.named(GameModel_Chessboard::s_szStepChange);
    EXPECT_EQ(3u, posted.size());
    for (const auto& post : posted) {
        EXPECT_EQ("", post.payload);
        EXPECT_TRUE(post.immediate);
    }
    EXPECT_TRUE(board.isEndPlay());
}

TEST(BonusPhase, FewerFittingCellsThanMovesAndCoveredJewels) {
    GameModel_Chessboard board;
    // One plain jewel in the open, one under a cover; the open special and
    // the obstacle do not fit.
    ASSERT_TRUE(board_fixture::load(board, "1 2+k 23 3r"));
    // Five moves left means 17 used, with just two cells able to take one.
    winWithMovesLeft(board, 5);
    ASSERT_EQ(HERO_MOVES_LEFT, board.enterHeroMode());
    board.startHeroModeStep();
    ASSERT_EQ(2u, board.m_vRoundEndUpdates.size());
    // The open jewel comes before the covered one, so the entries can be checked by index.
    EXPECT_EQ(0, board.m_vRoundEndUpdates[0].m_nX);
    EXPECT_EQ(UPDATE_PIECE, board.m_vRoundEndUpdates[0].m_nKind);
    EXPECT_EQ(1, board.m_vRoundEndUpdates[1].m_nX);
    EXPECT_EQ(UPDATE_SKY, board.m_vRoundEndUpdates[1].m_nKind);
    // The covered jewel gets no special; the view takes a level off its cover.
    EXPECT_EQ(0, board.getCellInfo(1, 0)->m_item.m_nSpecial);
    EXPECT_TRUE(board.getCellInfo(1, 0)->m_sky.isLock());

    board.doHeroModeItemSkillOnce(false);
    EXPECT_EQ(18, board.m_nStepsUsed);
    // The last call spends whatever remains: the first took 17 to 18, this one takes the other
    // four at once. Otherwise moves would be left over although nothing is left to change.
    board.doHeroModeItemSkillOnce(true);
    EXPECT_EQ(22, board.m_nStepsUsed);
}

TEST(BonusPhase, HiddenLevelSpendsTwoSecondsPerSpecial) {
    // The board keeps only a pointer to this object, so it is declared first and outlives the
    // board.
    HideLevelPointInfo hidden(1, 90, 100, 30);
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1 2 3 4 5 6"));
    board.m_pHideLevelInfo = &hidden;
    board.m_nSecondsLeft = 7;
    board.m_goalInfo.m_nTargetScore = 100;
    board.m_goalInfo.m_nCurScore = 100;
    ASSERT_EQ(HERO_MOVES_LEFT, board.enterHeroMode());
    board.startHeroModeStep();
    // Seven seconds at two per special make three full pairs and one odd second, which still earns
    // a fourth special.
    ASSERT_EQ(4u, board.m_vRoundEndUpdates.size());
    // The last call takes the single second left, so the count ends at 0 and not at -1.
    const int left[] = {5, 3, 1, 0};
    for (int i = 0; i < 4; ++i) {
        board.doHeroModeItemSkillOnce(i == 3);
        EXPECT_EQ(left[i], board.m_nSecondsLeft);
    }
}

TEST(BonusPhase, StateWithoutMovesLeft) {
    struct Case {
        const char* what;
        const char* board;
        int state;
    };
    // Without moves left, the state depends on whether a special lies in the open. A colour piece
    // counts as one without a special letter.
    const Case cases[] = {
        {"an area special in the open", "1a 2 3\n4 5 6", HERO_SPECIALS_LEFT},
        {"a colour piece in the open", "7 2 3", HERO_SPECIALS_LEFT},
        {"only a special under a locked cover", "1a+k 2 3", HERO_NONE},
        {"no special", "1 2 3", HERO_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board));
        winWithMovesLeft(board, 0);
        EXPECT_EQ(c.state, board.enterHeroMode());
        EXPECT_EQ(c.state, board.m_nHeroMode);
        // With no moves to turn into specials, this must change nothing, in both states.
        board.startHeroModeStep();
        EXPECT_TRUE(board.m_vRoundEndUpdates.empty());
    }
}

TEST(BonusPhase, StepsSetSpecialsOffUntilNoneIsLeft) {
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "1a 2 3\n4 5 6"));
    winWithMovesLeft(board, 0);
    ASSERT_EQ(HERO_SPECIALS_LEFT, board.enterHeroMode());
    ASSERT_TRUE(board.doHeroModeStep());
    // The area around the special's corner cell; the last column stays.
    const std::set<std::pair<int, int>> area{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // The special stands at (0, 1), so its three by three area is cut by the board's edges to four
    // cells.
    EXPECT_EQ(area, removing(board));
    // The removal started above must be completed and its records cleared first; only then does
    // the next step see a board without the special.
    board.piece_remove_allWillRemovePiece();
    board.resetAllStepInfos();
    EXPECT_FALSE(board.doHeroModeStep());
}

TEST(BonusPhase, OneSpecialPerStepWithoutColourPieces) {
    // Either special may be picked, so several seeds are tried. A failed ASSERT leaves only the
    // lambda for that seed.
    seeded_runs::forEachSeed(8, [&] {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, "1a 2 3 4 5 6c"));
        ASSERT_TRUE(board.doHeroModeStep());
        const bool area = board.getCellInfo(0, 0)->m_item.m_nRemoveStatus > 0;
        const bool column = board.getCellInfo(5, 0)->m_item.m_nRemoveStatus > 0;
        // Exactly one of the two went off. They stand too far apart to set each other off: the
        // area reaches x = 1, and the column is x = 5.
        EXPECT_NE(area, column);
    });
}

TEST(BonusPhase, EveryColourPieceGoesOffOnAColourOfItsOwn) {
    seeded_runs::forEachSeed(8, [&] {
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, "7 1 7\n2 7 1"));
        ASSERT_TRUE(board.doHeroModeStep());
        // A multiset keeps repeated colours, so the count below covers all three pieces even when
        // two share a target.
        std::multiset<int> targets;
        for (const GameModel_ChessCell& cell : board.m_vCells) {
            if (cell.m_item.m_nType == ITEM_COLOUR_PIECE) {
                EXPECT_GT(cell.m_item.m_nRemoveStatus, 0);
                targets.insert(cell.m_item.m_nColorTarget);
            }
        }
        // Two of them took the two colours; the third found none left and
        // went off on a colour of its own choice.
        ASSERT_EQ(3u, targets.size());
        EXPECT_GE(targets.count(1), 1u);
        EXPECT_GE(targets.count(2), 1u);
        // Colours 1 and 2 are both targeted, and the board holds nothing else besides the colour
        // pieces, so no cell may be left out.
        for (const GameModel_ChessCell& cell : board.m_vCells) {
            EXPECT_GT(cell.m_item.m_nRemoveStatus, 0);
        }
    });
}

}  // namespace
