/*
 * Checks how clip nodes limit what is drawn, by reading the renderer's draw records instead of
 * pixels. Each test starts from a board view built on a 5 x 5 grid, sets clips on pieces or on
 * loose nodes, calls step() to draw a frame and compares the clip rectangles recorded for that
 * frame. Clip changes show up in the records only after the next step(). Further tests cover the
 * drawing order of children, the spread of opacity and the reuse of a sky node's armature.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "BoardViewFixture.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_ClipNode.h"
#include "GameLogic/PlayScene/GameWidget_SkyNode.h"
#include "core/DrawRecord.h"
#include "core/Renderer.h"
#include "render/Armature.h"
#include "render/Sprite.h"

namespace {

// A 5 x 5 board centred at (640, 640): its origin is at (445, 445) and the
// tile of cell (x, y) spans 445 + 78 x .. 523 + 78 x.
const char* const kBoard = R"(
    1 2 3 4 5
    2 3 4 5 6
    3 4 . 6 1
    4 5 6 1 2
    5 6 1 2 3
)";

// The origin is 640 - 5 * 78 / 2 = 445, so tile (1, 1) starts at 523 on both axes. These are world
// coordinates, the same ones the recorded clip rectangles use.
eng::Rect tileBox(int x, int y) { return eng::Rect(445.0f + 78 * x, 445.0f + 78 * y, 78, 78); }

class ClipNodeTest : public BoardViewTest {
protected:
    // The base set-up runs first, then the grid is loaded, and only then is the view built on it.
    // A fatal failure here keeps the test body from running, so tests can use m_pView without a
    // check.
    void SetUp() override {
        BoardViewTest::SetUp();
        ASSERT_TRUE(loadGrid(kBoard));
        ASSERT_NE(makeBoardView(), nullptr);
    }
    // A named 20 x 20 sprite; its records are found by the name.
    static eng::Sprite* square(const char* name) {
        // The frame is 78 points wide, so a scale of 20 / 78 brings it to 20.
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("chessboard_0.png");
        sprite->setName(name);
        sprite->setScale(20.0f / 78.0f);
        return sprite;
    }
    // Draws one frame and returns the records of one node.
    std::vector<eng::DrawRecord> drawn(const std::string& name) {
        // Reads what the renderer holds, so step() has to run first. An empty result means the
        // node was not drawn, and callers that use front() count on at least one record.
        return director->getRenderer()->findRecordsByName(name);
    }
    // Matches by the node's address, which tells the armatures of different pieces apart without
    // giving them names.
    std::vector<eng::DrawRecord> drawnBy(const eng::Node* node) {
        std::vector<eng::DrawRecord> records;
        for (const eng::DrawRecord& r : director->getRenderer()->getDrawRecords()) {
            if (r.source == node) records.push_back(r);
        }
        return records;
    }
    // Null for a cell without a piece node, since a dynamic_cast of null is null.
    GameWidget_ChessPiece* piece(int x, int y) {
        return dynamic_cast<GameWidget_ChessPiece*>(
            m_pView->getItem(x, y, Abs_ChessGame_Widget_Chessboard::ORDER_PIECE));
    }
};

TEST_F(ClipNodeTest, APieceMovedHalfACellShowsOnlyTheHalfOverItsTile) {
    GameWidget_ChessPiece* moving = piece(1, 1);
    ASSERT_NE(moving, nullptr);
    // The rectangle is taken from the cell's tile, not from the piece, which is why the move that
    // follows shifts the drawing but not the clip.
    moving->setClipIn(1, 1);
    EXPECT_EQ(moving->getClipMode(), GameWidget_ClipNode::CLIP_IN);
    EXPECT_EQ(moving->getClipRect(), tileBox(1, 1));
    EXPECT_EQ(moving->getCurrentChessboard(), m_pView);
    moving->setPositionX(moving->getPositionX() + 39);
    step();
    const std::vector<eng::DrawRecord> records = drawnBy(moving->getArmature());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].clipped);
    EXPECT_EQ(records[0].clipRect, tileBox(1, 1));
    // The piece's box (78 x 0.92 wide) now starts 39 - 3.12 points into the
    // tile: the part left to see is the tile's right half and a bit.
    const eng::Rect visible = records[0].worldRect.intersection(records[0].clipRect);
    // The box is 71.76 wide, which leaves 3.12 on each side of the cell. Moved by 39, its left
    // edge is at 523 + 3.12 + 39 = 565.12, and the clip ends it at 601, so 35.88 points remain in
    // view.
    EXPECT_NEAR(visible.getMinX(), tileBox(1, 1).getMinX() + 39 + 3.12f, 0.01f);
    EXPECT_NEAR(visible.getMaxX(), tileBox(1, 1).getMaxX(), 0.01f);
    // Moving the node does not move the rectangle.
    EXPECT_EQ(moving->getClipRect(), tileBox(1, 1));
    // Its neighbours are drawn whole.
    EXPECT_FALSE(drawnBy(piece(0, 1)->getArmature()).front().clipped);
}

TEST_F(ClipNodeTest, TwoPiecesInOneFrameKeepTheirOwnRectangles) {
    GameWidget_ChessPiece* first = piece(0, 0);
    GameWidget_ChessPiece* second = piece(4, 3);
    // Given a cell, both modes record that cell's tile as the rectangle; only getClipMode tells
    // them apart here.
    first->setClipOut(0, 0);
    second->setClipIn(4, 3);
    EXPECT_EQ(first->getClipMode(), GameWidget_ClipNode::CLIP_OUT);
    step();
    EXPECT_EQ(drawnBy(first->getArmature()).front().clipRect, tileBox(0, 0));
    EXPECT_EQ(drawnBy(second->getArmature()).front().clipRect, tileBox(4, 3));
    // Between and after them nothing is clipped.
    for (const eng::DrawRecord& r : director->getRenderer()->getDrawRecords()) {
        // A clip that was not undone after its node would leak into whatever is drawn next and
        // show up in this loop.
        if (r.source != first->getArmature() && r.source != second->getArmature()) {
            EXPECT_FALSE(r.clipped) << r.kind << " " << r.key;
        }
    }
}

// The outer clip spans 100 to 300 on both axes. The inner one spans 250 to 450 across and 150 to
// 170 up, so they share 250 to 300 across, a 50 x 20 rectangle.
TEST_F(ClipNodeTest, NestedClipsDrawWhereBothOverlapAndRestoreTheOuterOne) {
    GameWidget_ClipNode* outer = GameWidget_ClipNode::create();
    GameWidget_ClipNode* inner = GameWidget_ClipNode::create();
    GameWidget_ClipNode* apart = GameWidget_ClipNode::create();
    ASSERT_TRUE(outer && inner && apart);
    scene()->addChild(outer, 5);
    outer->addChild(inner);
    outer->addChild(apart);
    // Added last at the same order, this square is drawn after both nested clips and so shows
    // whether the outer rectangle came back.
    outer->addChild(square("after_inner"));
    inner->addChild(square("in_inner"));
    apart->addChild(square("in_apart"));
    // Order 6 draws it after the outer node at 5, when no clip should be left.
    scene()->addChild(square("after_outer"), 6);
    outer->setClipIn(eng::Rect(100, 100, 200, 200));
    inner->setClipIn(eng::Rect(250, 150, 200, 20));
    apart->setClipOut(eng::Rect(500, 500, 10, 10));
    step();
    EXPECT_EQ(drawn("in_inner").front().clipRect, eng::Rect(250, 150, 50, 20));
    // A rectangle that misses the outer one draws nothing.
    const eng::Rect none = drawn("in_apart").front().clipRect;
    EXPECT_TRUE(drawn("in_apart").front().clipped);
    EXPECT_TRUE(none.size.width <= 0 || none.size.height <= 0) << none.size.width << " x " << none.size.height;
    EXPECT_EQ(drawn("after_inner").front().clipRect, eng::Rect(100, 100, 200, 200));
    EXPECT_FALSE(drawn("after_outer").front().clipped);

    // Closed, the node draws whole from the next frame on.
    inner->setClipClose();
    outer->setClipClose();
    step();
    EXPECT_FALSE(drawn("in_inner").front().clipped);
    EXPECT_TRUE(drawn("in_apart").front().clipped);
    // With the outer clip closed, the node's own rectangle applies in full, where before it had
    // nothing in common with the outer one.
    EXPECT_EQ(drawn("in_apart").front().clipRect, eng::Rect(500, 500, 10, 10));
}

TEST_F(ClipNodeTest, ACellWithoutTileHidesTheNodeANodeOffTheBoardIgnoresCells) {
    GameWidget_ChessPiece* overHole = piece(2, 1);
    overHole->setClipIn(2, 2);  // the hole: no tile
    step();
    const eng::DrawRecord record = drawnBy(overHole->getArmature()).front();
    EXPECT_TRUE(record.clipped);
    // The clip stays on with an empty rectangle, so nothing of the piece shows. Falling back to no
    // clip would draw it whole over the hole.
    EXPECT_EQ(record.clipRect.size, eng::Size(0, 0));

    GameWidget_ClipNode* loose = GameWidget_ClipNode::create();
    scene()->addChild(loose);
    // This node hangs under the scene and finds no chessboard to turn a cell into a rectangle, so
    // both cell calls leave the mode at CLIP_OFF. Rectangles given directly, as in the nested
    // test, need no board.
    loose->setClipIn(1, 1);
    loose->setClipOut(1, 1);
    EXPECT_EQ(loose->getClipMode(), GameWidget_ClipNode::CLIP_OFF);
    EXPECT_EQ(loose->getCurrentChessboard(), nullptr);
}

// The first letter of each name gives the order of arrival and the rest its z-order. Sorting must
// be stable: b-1 comes before f-1 and c0 before e0, because they were added first.
TEST_F(ClipNodeTest, ChildrenDrawByZOrderThenArrivalAroundTheNode) {
    GameWidget_ClipNode* node = GameWidget_ClipNode::create();
    scene()->addChild(node, 5);
    const struct {
        const char* name;
        int z;
    } children[] = {{"a3", 3}, {"b-1", -1}, {"c0", 0}, {"d-2", -2}, {"e0", 0}, {"f-1", -1}};
    for (const auto& child : children) node->addChild(square(child.name), child.z);
    step();
    std::vector<std::string> order;
    for (const eng::DrawRecord& r : director->getRenderer()->getDrawRecords()) {
        // The children's names have at least two characters, so the length check drops unnamed
        // sprites, such as those of the board.
        if (r.kind == eng::Sprite::kDrawKind && r.nodeName.size() > 1) order.push_back(r.nodeName);
    }
    EXPECT_THAT(order, testing::ElementsAre("d-2", "b-1", "f-1", "c0", "e0", "a3"));
}

TEST_F(ClipNodeTest, OpacityReachesEveryDescendantThroughClipNodes) {
    GameWidget_ClipNode* outer = GameWidget_ClipNode::create();
    GameWidget_ClipNode* inner = GameWidget_ClipNode::create();
    eng::Sprite* leaf = square("leaf");
    eng::Sprite* plain = square("plain");
    outer->addChild(inner);
    outer->addChild(plain);
    inner->addChild(leaf);
    eng::Sprite* deep = square("deep");
    plain->addChild(deep);
    // Set after the tree is complete, so the value has to travel down: through inner to leaf, and
    // to plain, where it stops because an ordinary sprite does not pass it on.
    outer->setOpacity(77);
    EXPECT_EQ(inner->getOpacity(), 77);
    EXPECT_EQ(leaf->getOpacity(), 77);
    EXPECT_EQ(plain->getOpacity(), 77);
    // A plain child keeps its own children's opacity.
    EXPECT_EQ(deep->getOpacity(), 255);
}

// The movement name is built from type and level, as in 11_1_0 for type 11 at level 1. A new level
// of the same type plays another movement on the same armature; a new type replaces the armature.
TEST_F(ClipNodeTest, SkyNodeKeepsItsArmatureAcrossLevelsOfOneType) {
    GameWidget_SkyNode* sky = GameWidget_SkyNode::create();
    ASSERT_NE(sky, nullptr);
    scene()->addChild(sky);
    sky->changeSky(11, 0);
    eng::Armature* cover = sky->getSkyAni();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(movementOf(cover), "11_0_0");
    EXPECT_EQ(sky->getContentSize(), eng::Size(78, 78));
    EXPECT_EQ(cover->getPosition(), eng::Vec2(39, 39));
    sky->changeSky(11, 1);
    EXPECT_EQ(sky->getSkyAni(), cover);
    EXPECT_EQ(movementOf(cover), "11_1_0");
    EXPECT_EQ(sky->getChildrenCount(), 1u);
    sky->changeSky(13, 0);
    EXPECT_NE(sky->getSkyAni(), cover);
    // The old armature must leave the node, or two covers would be drawn on top of each other.
    EXPECT_EQ(cover->getParent(), nullptr);
    EXPECT_EQ(armatureNameOf(sky->getSkyAni()), "play_ani_13");
    // A type without an armature leaves the node empty until another type.
    sky->changeSky(40, 0);
    EXPECT_EQ(sky->getSkyAni(), nullptr);
    EXPECT_EQ(sky->getChildrenCount(), 0u);
    EXPECT_EQ(sky->getSkyType(), 40);
    // Type 40 was stored although it has no armature, so 11 counts as a change and a new armature
    // is made, starting straight at level 2.
    sky->changeSky(11, 2);
    EXPECT_EQ(movementOf(sky->getSkyAni()), "11_2_0");
}

}  // namespace
