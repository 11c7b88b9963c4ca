// The reshuffle on the board view: the round that leaves no move, the old
// pieces shrinking away and the new ones growing in, the banner, a given
// callback, and the failure that tells the play screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "RoundPlaybackFixture.h"
#include "core/CallFuncN.h"
#include "object/RefPtr.h"

namespace {

using Order = Abs_ChessGame_Widget_Chessboard;

constexpr double kSlack = 0.015;
constexpr int kBannerZ = 64;

// Below the top row every colour runs along a diagonal: no move. Swapping
// (1, 4) down makes 5 5 5 along the top, and with nothing to refill the
// top row the board has no move left.
const char* const kLastMoveBoard = R"(
    5 3 5 6 1
    4 5 6 1 2
    5 6 1 2 3
    6 1 2 3 4
    1 2 3 4 5
)";

class ReshuffleTest : public RoundPlaybackTest {
protected:
    bool startBoard(const char* grid) {
        if (!start(grid)) return false;
        for (int x = 0; x < m_board.getCols(); ++x) {
            m_board.getCellInfo(x, m_board.getRows() - 1)->m_terrain.m_nDirs[0] = DIR_NONE;
        }
        return true;
    }
    // The banner sprite on the board view, or null.
    eng::Node* banner() const {
        for (eng::Node* child : m_pView->getChildren()) {
            if (child->getLocalZOrder() == kBannerZ) return child;
        }
        return nullptr;
    }
    // Every listed cell shows the model's piece in one node of layer 6.
    void expectCellsShowTheModel(const std::vector<int>& cells) {
        for (const int index : cells) {
            const int x = index % m_board.getCols();
            const int y = index / m_board.getCols();
            int nodes = 0;
            for (eng::Node* node : layer(Order::ORDER_PIECE)) {
                if (node->getTag() == m_board.getItemTag(x, y)) ++nodes;
            }
            EXPECT_EQ(1, nodes) << "cell " << x << "," << y;
            ASSERT_NE(nullptr, piece(x, y));
            EXPECT_EQ(m_board.getCellInfo(x, y)->m_item.m_nType, piece(x, y)->getType());
        }
    }
};

TEST_F(ReshuffleTest, ARoundThatLeavesNoMoveReshufflesAndGoesOnAfterPointEightSeconds) {
    ASSERT_TRUE(startBoard(kLastMoveBoard));
    swap(1, 4, DIR_DOWN);
    // Swap, removal step, no drop, the automatic actions' wait, the frame
    // end's 0.3 s.
    const double reshuffle = 0.15 + 0.3 + 0.2 + 0.3;
    runFor(reshuffle - 0.01);
    EXPECT_TRUE(effectTimes("fx_4").empty());
    EXPECT_EQ(nullptr, banner());
    runFor(0.02);
    ASSERT_EQ(1u, effectTimes("fx_4").size());
    EXPECT_NEAR(reshuffle, effectTimes("fx_4")[0], kSlack);
    ASSERT_NE(nullptr, banner());
    EXPECT_NEAR(0.6, banner()->getScale(), 0.02);
    EXPECT_FALSE(m_pView->isPlayerOperatingMode());

    ASSERT_TRUE(runUntilInput());
    EXPECT_NEAR(reshuffle + 0.8, now(), kSlack);
    ASSERT_EQ(1u, posts(GameWidget_Chessboard::s_szRoundEnd).size());
    // The banner lasts 2.0 s.
    EXPECT_NE(nullptr, banner());
    runFor(reshuffle + 2.0 - now() - 0.05, kCoarse);
    runFor(reshuffle + 2.0 - now() - 0.01);
    EXPECT_NE(nullptr, banner());
    runFor(0.02);
    EXPECT_EQ(nullptr, banner());
    EXPECT_TRUE(m_board.findCanRemove());
}

TEST_F(ReshuffleTest, NewPiecesReplaceTheOldOnesOfEveryListedCell) {
    ASSERT_TRUE(startBoard(kLastMoveBoard));
    std::vector<eng::RefPtr<eng::Node>> old;
    for (eng::Node* node : layer(Order::ORDER_PIECE)) old.emplace_back(node);
    bool called = false;
    m_pView->chessboard_reset(eng::CallFuncN::create([&](eng::Node* node) {
        called = true;
        EXPECT_EQ(m_pView, node);
    }));
    runFor(0.39);
    for (const auto& node : old) EXPECT_NE(nullptr, node->getParent());
    runFor(0.02);
    for (const auto& node : old) EXPECT_EQ(nullptr, node->getParent());
    std::vector<int> cells;
    for (int i = 0; i < static_cast<int>(m_board.m_vCells.size()); ++i) cells.push_back(i);
    expectCellsShowTheModel(cells);
    EXPECT_FALSE(called);
    runFor(0.4);
    // The given callback instead of the frame end: no round end, input
    // still off.
    EXPECT_TRUE(called);
    EXPECT_TRUE(posts(GameWidget_Chessboard::s_szRoundEnd).empty());
    EXPECT_FLOAT_EQ(1.0f, piece(0, 0)->getScale());
}

TEST_F(ReshuffleTest, AReshuffleWithoutAMoveTellsThePlayScreenAfterThePulses) {
    // No deal of four pieces on two by two cells makes a run.
    ASSERT_TRUE(startBoard("1 2\n2 1"));
    m_board.m_nMapId = 7;
    m_pView->setGameOperatingMode(false);
    std::vector<GameWidget_ChessPiece*> before;
    for (eng::Node* node : layer(Order::ORDER_PIECE)) before.push_back(static_cast<GameWidget_ChessPiece*>(node));
    clearRecords();
    m_pView->chessboard_reset(nullptr);
    EXPECT_EQ(1u, effectTimes("fx_4").size());
    runFor(3.8, kCoarse);
    runFor(3.89 - now());
    EXPECT_FALSE(m_pView->isPlayerOperatingMode());
    EXPECT_TRUE(posts(GameWidget_Chessboard::s_szEndNoChess).empty());
    runFor(0.02);
    EXPECT_TRUE(m_pView->isPlayerOperatingMode());
    // Queued for the next logic tick (0.2 s).
    runFor(0.21, kCoarse);
    const std::vector<Post> end = posts(GameWidget_Chessboard::s_szEndNoChess);
    ASSERT_EQ(1u, end.size());
    EXPECT_EQ("7", end[0].payload);
    EXPECT_GE(end[0].time, 3.9 - kSlack);
    EXPECT_LE(end[0].time, 3.9 + 0.2 + kSlack);
    // The old pieces, back at full size.
    std::vector<GameWidget_ChessPiece*> after;
    for (eng::Node* node : layer(Order::ORDER_PIECE)) after.push_back(static_cast<GameWidget_ChessPiece*>(node));
    EXPECT_EQ(before, after);
    for (GameWidget_ChessPiece* shown : after) EXPECT_FLOAT_EQ(1.0f, shown->getScale());
    EXPECT_TRUE(posts(GameWidget_Chessboard::s_szRoundEnd).empty());
}

}  // namespace
