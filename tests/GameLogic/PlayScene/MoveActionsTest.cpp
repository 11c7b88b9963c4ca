/*
 * Checks an action that walks a node along a list of board cells: how long it lasts, where the
 * node stands at a given moment, and how steps with a portal code fade and clip it. The fixture
 * builds a 9 by 9 board view and places pieces on it; the tests start an action on a piece, then
 * jump to chosen times or step it frame by frame. Expected positions come from a separate copy of
 * the motion curve, so a change of the step time 0.12 or the exponent 1.16 in the action must be
 * repeated in the helpers here.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoardViewFixture.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/MoveActions.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "render/Armature.h"

namespace {

using Path = std::vector<GameModel_ChessItemMoveStepInfo>;

GameModel_ChessItemMoveStepInfo moveTo(int x, int y, int delay = 0, int portal = 0) {
    GameModel_ChessItemMoveStepInfo s;
    s.m_nX = static_cast<uint8_t>(x);
    s.m_nY = static_cast<uint8_t>(y);
    s.m_nDelay = static_cast<uint8_t>(delay);
    s.m_nPortal = static_cast<uint8_t>(portal);
    return s;
}

// Cells are 78 units wide and a cell's centre lies 39 in. Fractional cells are allowed: centre(2,
// 0.5f) is the edge shared by (2, 0) and (2, 1), at y 78.
eng::Vec2 centre(float x, float y) { return eng::Vec2(78 * x + 39, 78 * y + 39); }

// The distance in cells after s seconds of moving, and the time one step's
// fraction f is reached on a path's first, undelayed step.
double cellsAfter(double seconds) { return std::pow(seconds / 0.12, 1.16); }
// Inverse of cellsAfter for the first cell. The curve starts slowly, so a quarter of the step is
// reached at about 0.036 s, not at 0.03 s.
float timeForFraction(double f) { return static_cast<float>(0.12 * std::pow(f, 1.0 / 1.16)); }

void expectNear(const eng::Vec2& actual, const eng::Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
}

class MoveActionsTest : public BoardViewTest {
protected:
    void SetUp() override {
        BoardViewTest::SetUp();
        // Nine rows of nine entries give indices 0 to 8 both ways, which covers the cells used by
        // the paths, (8, 8) included.
        std::string grid;
        for (int y = 0; y < 9; ++y) grid += "1 2 3 4 5 6 1 2 3\n";
        ASSERT_TRUE(loadGrid(grid));
        ASSERT_NE(makeBoardView(), nullptr);
    }
    // A piece in the board's item root, standing on the centre of (x, y).
    GameWidget_ChessPiece* pieceAt(int x, int y) {
        GameModel_ChessCell cell;
        cell.m_item.m_nType = 2;
        return m_pView->addItemEx(x, y, x, y, &cell);
    }
    // Starts the action on the node and shows it at `seconds`.
    static void at(MoveActions* action, float seconds) { action->update(seconds / action->getDuration()); }
    // The expected clip area is read from the grid tile in the view, in world coordinates, so it
    // follows wherever the board is placed.
    eng::Rect tileBox(int x, int y) const {
        return Vesk_UI_Helper::getNodeToWorldBox(m_pView->getItem(x, y, Abs_ChessGame_Widget_Chessboard::ORDER_GRID));
    }
};

TEST_F(MoveActionsTest, DurationIsThePoweredStepCountPlusTheDelays) {
    struct Case {
        Path path;
        float seconds;
    };
    // Delays are added after the power is taken, in units of 0.12 s. Three steps with one delay
    // unit last (3^(1/1.16) + 1) * 0.12 = (2.578 + 1) * 0.12, about 0.429 s. The repeated cell in
    // the ten-step path shows that steps are counted, not distance.
    const Case cases[] = {
        {{moveTo(0, 0)}, 0.12f},
        {{moveTo(0, 0, 2)}, 0.36f},
        {{moveTo(0, 2), moveTo(0, 1), moveTo(0, 0, 1)}, static_cast<float>((std::pow(3.0, 1 / 1.16) + 1) * 0.12)},
        {Path(10, moveTo(0, 0)), static_cast<float>(std::pow(10.0, 1 / 1.16) * 0.12)},
    };
    for (const Case& c : cases) {
        MoveActions* action = MoveActions::create(c.path);
        ASSERT_NE(action, nullptr);
        EXPECT_NEAR(action->getDuration(), c.seconds, 1e-6f) << c.path.size() << " steps";
        EXPECT_FLOAT_EQ(action->getTimeToMove(), action->getDuration());
    }
    EXPECT_NEAR(MoveActions::create(Path(10, moveTo(0, 0)))->getDuration(), 0.874f, 0.001f);
    // An empty path yields no action at all, so a caller has to test the result before starting
    // it.
    EXPECT_EQ(MoveActions::create(Path()), nullptr);
}

TEST_F(MoveActionsTest, PlainPathsFollowTheAcceleratingCurveAndWaitOnDelays) {
    struct Probe {
        float t;
        eng::Vec2 position;
    };
    struct Case {
        const char* what;
        int fromX, fromY;
        Path path;
        std::vector<Probe> probes;
    };
    // About 0.45 of a cell, not 0.5: half the time of a first step covers less than half of its
    // way.
    const double half = cellsAfter(0.06);
    const Case cases[] = {
        {"one step",
         3,
         4,
         {moveTo(3, 3)},
         {{0.0f, centre(3, 4)}, {0.06f, centre(3, 4.0f - static_cast<float>(half))}, {0.12f, centre(3, 3)}}},
        {"a delayed first step",
         3,
         4,
         {moveTo(3, 3, 2)},
         {{0.1f, centre(3, 4)},
          {0.24f, centre(3, 4)},
          {0.30f, centre(3, 4.0f - static_cast<float>(half))},
          {0.36f, centre(3, 3)}}},
        // Three cells down with a delay of one unit on the third: it reaches
        // the second cell at 0.218 s, waits there until 0.338 s, then goes on.
        {"a delay on the third step",
         5,
         8,
         {moveTo(5, 7), moveTo(5, 6), moveTo(5, 5, 1)},
         {{0.06f, centre(5, 8.0f - static_cast<float>(half))},
          {0.15f, centre(5, 8.0f - static_cast<float>(cellsAfter(0.15)))},
          {0.2182f, centre(5, 6)},
          {0.30f, centre(5, 6)},
          {0.338f, centre(5, 6)},
          {0.40f, centre(5, 8.0f - static_cast<float>(cellsAfter(0.28)))},
          {0.4294f, centre(5, 5)}}},
        // A frame on the end of a step shows the piece on that step's cell.
        {"sideways and diagonal",
         0,
         0,
         {moveTo(1, 0), moveTo(2, 1)},
         {{0.12f, centre(1, 0)},
          {0.18f, centre(1.0f + static_cast<float>(cellsAfter(0.18) - 1), static_cast<float>(cellsAfter(0.18) - 1))}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWidget_ChessPiece* piece = pieceAt(c.fromX, c.fromY);
        MoveActions* action = MoveActions::create(c.path);
        // A path lists destinations only; the place the piece stands on at this call is where the
        // first step departs from.
        action->startWithTarget(piece);
        // One action serves all probes of a case in rising order of time, so whatever it remembers
        // from an earlier frame is exercised too.
        for (const Probe& p : c.probes) {
            at(action, p.t);
            expectNear(piece->getPosition(), p.position, (std::to_string(p.t) + " s").c_str());
            EXPECT_EQ(piece->getClipMode(), GameWidget_ClipNode::CLIP_OFF);
        }
        piece->removeFromParent();
    }
}

// A portal step has two equal halves. Up to fraction 0.5 the piece slides from its cell's centre
// to the edge while fading out; after that it slides from an edge of the destination to its centre
// while fading in.
TEST_F(MoveActionsTest, PortalStepsFadeOutThroughOneEdgeAndInThroughTheOther) {
    struct Case {
        int code;
        int fromX, fromY, toX, toY;
        eng::Vec2 exitPoint, entryPoint;
    };
    // The code sets the direction, which is the same on both sides: 20 goes towards lower y, 70
    // towards higher y, 50 towards lower x and 40 towards higher x. With 20 the piece leaves (2,
    // 1) at y 0.5 and enters (6, 7) from y 7.5.
    const Case cases[] = {
        {20, 2, 1, 6, 7, centre(2, 0.5f), centre(6, 7.5f)},
        {70, 2, 7, 6, 1, centre(2, 7.5f), centre(6, 0.5f)},
        {50, 4, 4, 1, 6, centre(3.5f, 4), centre(1.5f, 6)},
        {40, 4, 4, 7, 2, centre(4.5f, 4), centre(6.5f, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "portal " << c.code);
        GameWidget_ChessPiece* piece = pieceAt(c.fromX, c.fromY);
        MoveActions* action = MoveActions::create({moveTo(c.toX, c.toY, 0, c.code)});
        action->startWithTarget(piece);

        at(action, timeForFraction(0.25));
        expectNear(piece->getPosition(), (centre(c.fromX, c.fromY) + c.exitPoint) * 0.5f, "leaving");
        // Half of the leaving half is done, so half the opacity is left: 127.5, cut to 127.
        EXPECT_EQ(piece->getOpacity(), 127);
        EXPECT_EQ(piece->getClipMode(), GameWidget_ClipNode::CLIP_OUT);
        // While leaving, the clip is the tile being left; from the middle of the step on it is the
        // destination's tile.
        EXPECT_EQ(piece->getClipRect(), tileBox(c.fromX, c.fromY));
        EXPECT_EQ(piece->getArmature()->getOpacity(), 127);

        // The entering half starts nearly transparent next to the entry edge.
        at(action, timeForFraction(0.52));
        expectNear(piece->getPosition(), c.entryPoint + (centre(c.toX, c.toY) - c.entryPoint) * 0.04f, "entering");
        // (0.52 - 0.5) / 0.5 = 0.04 of the entering half, and 0.04 * 255 = 10.2 is cut to 10.
        EXPECT_EQ(piece->getOpacity(), 10);
        EXPECT_EQ(piece->getClipMode(), GameWidget_ClipNode::CLIP_IN);
        EXPECT_EQ(piece->getClipRect(), tileBox(c.toX, c.toY));

        at(action, timeForFraction(0.75));
        expectNear(piece->getPosition(), (c.entryPoint + centre(c.toX, c.toY)) * 0.5f, "half in");
        EXPECT_EQ(piece->getOpacity(), 127);

        action->update(1.0f);
        // Compared exactly, unlike the frames before: the end of the action must put the piece on
        // the cell centre without any rounding rest.
        EXPECT_EQ(piece->getPosition(), centre(c.toX, c.toY));
        EXPECT_EQ(piece->getOpacity(), 255);
        EXPECT_EQ(piece->getClipMode(), GameWidget_ClipNode::CLIP_OFF);
        piece->removeFromParent();
    }
}

TEST_F(MoveActionsTest, AStepAfterAPortalStartsFromThePortalsCell) {
    GameWidget_ChessPiece* piece = pieceAt(2, 1);
    MoveActions* action = MoveActions::create({moveTo(6, 7, 0, 20), moveTo(6, 6)});
    action->startWithTarget(piece);
    // About 0.81 of the first step, so the piece is in its entering half and still clipped when
    // the next step takes over.
    at(action, 0.10f);
    EXPECT_EQ(piece->getClipMode(), GameWidget_ClipNode::CLIP_IN);
    // Into step 1: the clip closes and the piece is opaque again.
    const float into = static_cast<float>(0.12 * std::pow(1.5, 1 / 1.16));
    at(action, into);
    expectNear(piece->getPosition(), centre(6, 6.5f), "halfway down");
    EXPECT_EQ(piece->getClipMode(), GameWidget_ClipNode::CLIP_OFF);
    EXPECT_EQ(piece->getOpacity(), 255);
}

// A slow frame that first reaches a portal step past its middle, after an
// earlier step that also ended in its entering half, still draws the piece
// entering the new destination.
TEST_F(MoveActionsTest, ASlowFrameIntoTheSecondHalfOfTheNextPortalEntersItsDestination) {
    struct Case {
        const char* what;
        Path path;
        std::vector<float> frames;
    };
    const Case cases[] = {
        {"two portals in a row", {moveTo(0, 7), moveTo(0, 5, 0, 20), moveTo(0, 3, 0, 20)}, {0.20f, 0.27f}},
        {"two portals in a row, frames of 90 ms",
         {moveTo(0, 7), moveTo(0, 5, 0, 20), moveTo(0, 3, 0, 20)},
         {0.09f, 0.18f, 0.27f}},
        {"a plain step between the portals",
         {moveTo(0, 6, 0, 20), moveTo(0, 5), moveTo(0, 3, 0, 20)},
         {0.10f, 0.15f, 0.27f}},
    };
    // At 0.27 s the third step is 0.56 done: entering (0, 3) from its top edge.
    const double entered = (cellsAfter(0.27) - 2 - 0.5) / 0.5;
    // Guards the premise of the cases: 2.562 cells are done at 0.27 s, so entered is about 0.12.
    // Were it not positive, the frame would fall into the leaving half and the checks below would
    // not apply.
    ASSERT_GT(entered, 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWidget_ChessPiece* piece = pieceAt(0, 8);
        MoveActions* action = MoveActions::create(c.path);
        action->startWithTarget(piece);
        // The earlier frames matter: they leave the action in the entering state of a previous
        // portal, which must not be taken for that of the third step.
        for (float t : c.frames) at(action, t);
        expectNear(piece->getPosition(), centre(0, 3.5f - 0.5f * static_cast<float>(entered)), "entering (0, 3)");
        EXPECT_EQ(piece->getClipMode(), GameWidget_ClipNode::CLIP_IN);
        EXPECT_EQ(piece->getClipRect(), tileBox(0, 3));
        EXPECT_EQ(piece->getOpacity(), static_cast<int>(entered * 255.0));
        piece->removeFromParent();
    }
}

TEST_F(MoveActionsTest, EveryPathEndsOnItsLastCellUnclippedAndOpaque) {
    Path longFall;
    // Runs along a diagonal and jumps from (8, 0) back to (0, 8) every nine steps, with two delay
    // units on steps 3, 10, 17 and so on.
    for (int i = 0; i < 40; ++i) longFall.push_back(moveTo(i % 9, 8 - i % 9, i % 7 == 3 ? 2 : 0));
    Path portals;
    for (int i = 0; i < 12; ++i) {
        portals.push_back(moveTo(4, 8, 0, 20));
        portals.push_back(moveTo(4, 7));
        portals.push_back(moveTo(0, 7, 1, 50));
    }
    // With a delayed portal as the last step, no later step can close the clip or restore the
    // opacity; the end of the action has to do it.
    Path endsInPortal{moveTo(3, 3), moveTo(3, 2), moveTo(8, 8, 3, 70)};
    Path oneCell{moveTo(2, 2, 5)};
    for (const Path* path : {&longFall, &portals, &endsInPortal, &oneCell}) {
        // A frame of 0.25 s is longer than a single undelayed step, so whole steps are skipped.
        for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.25f}) {
            SCOPED_TRACE(testing::Message() << path->size() << " steps, frames of " << dt << " s");
            GameWidget_ChessPiece* piece = pieceAt(4, 4);
            MoveActions* action = MoveActions::create(*path);
            // Stepped frame by frame as the action manager does.
            action->startWithTarget(piece);
            // The frame limit turns an action that does not finish into a failed check instead of
            // an endless loop.
            for (int frames = 0; !action->isDone() && frames < 10000; ++frames) action->step(dt);
            EXPECT_TRUE(action->isDone());
            EXPECT_EQ(piece->getPosition(), centre(path->back().m_nX, path->back().m_nY));
            EXPECT_EQ(piece->getOpacity(), 255);
            EXPECT_EQ(piece->getArmature()->getOpacity(), 255);
            EXPECT_EQ(piece->getClipMode(), GameWidget_ClipNode::CLIP_OFF);
            piece->removeFromParent();
        }
    }
}

// Clipping needs a clip node, but position and opacity work on a plain node, so the action must
// not rely on the target's type.
TEST_F(MoveActionsTest, ANodeThatIsNoClipNodeMovesAndFadesTheSame) {
    eng::Node* node = eng::Node::create();
    node->setPosition(centre(2, 1));
    m_pView->getItemRoot()->addChild(node);
    MoveActions* action = MoveActions::create({moveTo(6, 7, 0, 20)});
    action->startWithTarget(node);
    at(action, timeForFraction(0.25));
    EXPECT_EQ(node->getOpacity(), 127);
    action->update(1.0f);
    EXPECT_EQ(node->getPosition(), centre(6, 7));
    EXPECT_EQ(node->getOpacity(), 255);
    // Without a target nothing happens.
    MoveActions* idle = MoveActions::create({moveTo(1, 1)});
    // This action was not started, so update has to cope with having no target.
    idle->update(0.5f);
}

TEST_F(MoveActionsTest, ACopyCarriesItsOwnPathAndThereIsNoReverse) {
    MoveActions* action = MoveActions::create({moveTo(1, 2, 1), moveTo(1, 1)});
    MoveActions* copy = action->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, action);
    ASSERT_EQ(copy->getPath().size(), 2u);
    EXPECT_EQ(copy->getPath()[0].m_nDelay, 1);
    EXPECT_FLOAT_EQ(copy->getDuration(), action->getDuration());
    // There is no reversed action to get, so code that plays actions backwards must handle null.
    EXPECT_EQ(action->reverse(), nullptr);

    float fraction = -1.0f;
    // The delay of one unit keeps the first step waiting until 0.12 s, hence fraction 0 at 0.05 s.
    EXPECT_EQ(action->getMoveActionIndex(0.05f, fraction), 0);
    EXPECT_FLOAT_EQ(fraction, 0.0f);                            // still waiting
    // Past the end the index is 0, not 1, although the path has two steps. The index alone does
    // not tell which step was last.
    EXPECT_EQ(action->getMoveActionIndex(10.0f, fraction), 0);  // past the end
    EXPECT_FLOAT_EQ(fraction, 1.0f);

    EXPECT_EQ(MoveActions::getItemXY(77.9f, 78.0f), eng::Vec2(0, 1));
    // Cells are found by rounding down, not towards zero: -0.5 / 78 gives -1, so a point just
    // outside the board is not taken for column 0.
    EXPECT_EQ(MoveActions::getItemXY(-0.5f, 155.0f), eng::Vec2(-1, 1));
    EXPECT_EQ(MoveActions::getItemPos(2.5f, -0.5f), eng::Vec2(234, 0));
}

}  // namespace
