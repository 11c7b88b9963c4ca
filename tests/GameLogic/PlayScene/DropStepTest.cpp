// The drop step on small boards: nothing to drop, the landing sounds and
// the step's end, pieces entering cut to their first cell, the landing
// bounce against the last move (portals and a source below the board
// included), and covers that travel with their pieces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_SkyNode.h"
#include "RoundPlaybackFixture.h"
#include "core/FiniteTimeAction.h"
#include "object/RefPtr.h"

namespace {

using Order = Abs_ChessGame_Widget_Chessboard;

constexpr double kSlack = 0.012;

class DropStepTest : public RoundPlaybackTest {
protected:
    // Loads the grid with nothing entering from above the top row.
    bool startClosed(const std::string& grid) {
        if (!start(grid)) return false;
        for (int x = 0; x < m_board.getCols(); ++x) {
            m_board.getCellInfo(x, m_board.getRows() - 1)->m_terrain.m_nDirs[0] = DIR_NONE;
        }
        return true;
    }
};

TEST_F(DropStepTest, NothingToDropGoesOnToTheWillEndInTheSameCall) {
    ASSERT_TRUE(startClosed("1 2\n3 4"));
    m_pView->func_roundFrame_drop_begin(nullptr);
    // The will-end ran: a player round's automatic actions are done.
    EXPECT_EQ(GameWidget_Chessboard::ROUND_AUTO_ACTIONS_DONE, m_pView->getRoundStage());
    runFor(0.5);
    EXPECT_TRUE(effectTimes("fx_15").empty());
}

TEST_F(DropStepTest, LandingsSoundAtTheEndOfTheirPathsAndTheStepWaitsForTheLongest) {
    const struct {
        const char* what;
        const char* grid;
        double landing;  // every piece of the column lands then
        double stepEnd;  // the path and its bounce
    } cases[] = {
        {"one piece falling one cell", "1\n_", 0.12, 0.22},
        // (3^(1/1.16)) x 0.12 s for three cells.
        {"a column falling three cells lands together", "1\n2\n3\n_\n_\n_", 0.3092, 0.4092},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (m_pView) {
            m_pView->removeFromParent();
            m_pView = nullptr;
        }
        ASSERT_TRUE(startClosed(c.grid));
        std::vector<eng::Node*> pieces = layer(Order::ORDER_PIECE);
        std::vector<eng::RefPtr<eng::Node>> held(pieces.begin(), pieces.end());
        m_pView->func_roundFrame_drop_begin(nullptr);
        // Each piece answers at once to the cell it lands in.
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(m_board.getItemTag(0, static_cast<int>(i)), pieces[i]->getTag());
        }
        runFor(c.stepEnd - 0.01);
        ASSERT_EQ(1u, effectTimes("fx_15").size());
        EXPECT_NEAR(c.landing, effectTimes("fx_15")[0], kSlack);
        EXPECT_EQ(ITEM_EMPTY, m_board.getCellInfo(0, 0)->m_item.m_nType);
        runFor(0.02);
        EXPECT_NE(ITEM_EMPTY, m_board.getCellInfo(0, 0)->m_item.m_nType);
        // Every piece ends on its cell's centre after its bounce.
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(m_pView->getItemPos(0, static_cast<int>(i)), pieces[i]->getPosition());
        }
    }
}

TEST_F(DropStepTest, LandingsLessThan50MillisecondsApartShareOneSound) {
    ASSERT_TRUE(startClosed("1 2\n3 4"));
    const struct {
        float second;
        size_t sounds;
    } cases[] = {{0.14f, 1}, {0.06f, 1}, {0.16f, 2}, {0.04f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        clearRecords();
        m_pView->stopAllActions();
        m_pView->func_roundFrame_drop_begin(nullptr);  // empties the landings
        m_pView->stopAllActions();
        m_pView->playJewelHitEffect(0.10f);
        m_pView->playJewelHitEffect(c.second);
        runFor(0.3);
        EXPECT_EQ(c.sounds, effectTimes("fx_15").size());
    }
}

TEST_F(DropStepTest, ANewPieceIsSeenOnlyInsideTheFirstCellItEnters) {
    ASSERT_TRUE(start("_ 2\n_ 4"));
    m_board.m_vDropRules = {5, 0, 6, 0};
    const size_t before = layer(Order::ORDER_PIECE).size();
    m_pView->func_roundFrame_drop_begin(nullptr);
    std::vector<GameWidget_ChessPiece*> entering;
    for (eng::Node* node : layer(Order::ORDER_PIECE)) {
        if (node->getTag() == m_board.getItemTag(0, 0) || node->getTag() == m_board.getItemTag(0, 1)) {
            entering.push_back(static_cast<GameWidget_ChessPiece*>(node));
        }
    }
    ASSERT_EQ(before + 2, layer(Order::ORDER_PIECE).size());
    ASSERT_EQ(2u, entering.size());
    for (GameWidget_ChessPiece* piece : entering) {
        // They start above the board and are cut to the top cell's tile.
        EXPECT_GT(piece->getPosition().y, m_pView->getItemPos(0, 1).y);
        EXPECT_NE(GameWidget_ClipNode::CLIP_OFF, piece->getClipMode());
    }
    runFor(0.6);
    for (GameWidget_ChessPiece* piece : entering) {
        EXPECT_EQ(GameWidget_ClipNode::CLIP_OFF, piece->getClipMode());
    }
    ASSERT_NE(nullptr, piece(0, 0));
    ASSERT_NE(nullptr, piece(0, 1));
    EXPECT_EQ(m_board.getCellInfo(0, 0)->m_item.m_nType, piece(0, 0)->getType());
    EXPECT_EQ(m_board.getCellInfo(0, 1)->m_item.m_nType, piece(0, 1)->getType());
}

TEST_F(DropStepTest, TheBounceGoesAgainstTheLastMove) {
    ASSERT_TRUE(start("1 2\n3 4"));
    struct StepAt {
        int x, y, portal;
    };
    const struct {
        const char* what;
        int fromX, fromY;
        std::vector<StepAt> steps;
        eng::Vec2 offset;  // zero: no bounce
    } cases[] = {
        {"down", 1, 1, {{1, 0, 0}}, eng::Vec2(0, 5)},
        {"up", 1, 0, {{1, 1, 0}}, eng::Vec2(0, -5)},
        {"left", 1, 1, {{0, 1, 0}}, eng::Vec2(5, 0)},
        {"right", 0, 1, {{1, 1, 0}}, eng::Vec2(-5, 0)},
        {"the last two steps decide", 0, 1, {{0, 0, 0}, {1, 0, 0}}, eng::Vec2(-5, 0)},
        {"from below the board: up", 0, -1, {{0, 0, 0}}, eng::Vec2(0, -5)},
        {"from left of the board: right", -1, 0, {{0, 0, 0}}, eng::Vec2(-5, 0)},
        {"portal 20 as down, whatever the cells", 0, 0, {{1, 1, PORTAL_UP}}, eng::Vec2(0, 5)},
        {"portal 40 as right", 1, 1, {{0, 0, PORTAL_LEFT}}, eng::Vec2(-5, 0)},
        {"portal 50 as left", 0, 0, {{1, 1, PORTAL_RIGHT}}, eng::Vec2(5, 0)},
        {"portal 70 as up", 1, 1, {{0, 0, PORTAL_DOWN}}, eng::Vec2(0, -5)},
        {"an unknown portal code: none", 0, 1, {{0, 0, 99}}, eng::Vec2()},
        {"no move: none", 1, 1, {{1, 1, 0}}, eng::Vec2()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameModel_ChessItemDropInfo drop;
        drop.m_nFromX = static_cast<int8_t>(c.fromX);
        drop.m_nFromY = static_cast<int8_t>(c.fromY);
        for (const StepAt& s : c.steps) {
            GameModel_ChessItemMoveStepInfo step;
            step.m_nX = static_cast<uint8_t>(s.x);
            step.m_nY = static_cast<uint8_t>(s.y);
            step.m_nPortal = static_cast<uint8_t>(s.portal);
            drop.m_vSteps.push_back(step);
        }
        eng::FiniteTimeAction* bounce = m_pView->getPieceDropEndAction(drop);
        if (c.offset == eng::Vec2()) {
            EXPECT_EQ(nullptr, bounce);
            continue;
        }
        ASSERT_NE(nullptr, bounce);
        EXPECT_FLOAT_EQ(0.1f, bounce->getDuration());
        eng::Node* node = eng::Node::create();
        m_pView->addChild(node);
        node->runAction(bounce);
        runFor(0.05);
        EXPECT_NEAR(c.offset.x, node->getPosition().x, 0.05);
        EXPECT_NEAR(c.offset.y, node->getPosition().y, 0.05);
        runFor(0.06);
        EXPECT_EQ(eng::Vec2(), node->getPosition());
        node->removeFromParent();
    }
    GameModel_ChessItemDropInfo empty;
    EXPECT_EQ(nullptr, m_pView->getPieceDropEndAction(empty));
}

TEST_F(DropStepTest, ALockedCoverTravelsWithItsPieceAnUnlockedOneStays) {
    // A covered 1 over an empty cell, and a block whose cover was worn
    // through (a cover node is still there, but the cover no longer locks);
    // no jewel for the cover to crawl onto at the round's end.
    ASSERT_TRUE(startClosed("1+k 8\n_ _"));
    GameModel_ChessCell_Sky& worn = m_board.getCellInfo(1, 1)->m_sky;
    worn.m_nType = SKY_COVER;
    worn.m_nLevel = 1;
    worn.m_nMax = 0;
    eng::Node* stays = GameWidget_SkyNode::create();
    m_pView->addItem(1, 1, stays, Order::ORDER_SKY);
    eng::Node* travels = m_pView->getItem(0, 1, Order::ORDER_SKY);
    ASSERT_NE(nullptr, travels);
    eng::RefPtr<eng::Node> heldA(travels);
    eng::RefPtr<eng::Node> heldB(stays);
    m_pView->func_roundFrame_drop_begin(nullptr);
    EXPECT_EQ(travels, m_pView->getItem(0, 0, Order::ORDER_SKY));
    EXPECT_EQ(stays, m_pView->getItem(1, 1, Order::ORDER_SKY));
    runFor(0.3);
    EXPECT_EQ(m_pView->getItemPos(0, 0), travels->getPosition());
    EXPECT_EQ(m_pView->getItemPos(1, 1), stays->getPosition());
    EXPECT_EQ(m_pView->getItemPos(1, 0), piece(1, 0)->getPosition());
    EXPECT_EQ(SKY_COVER, m_board.getCellInfo(0, 0)->m_sky.m_nType);
}

}  // namespace
