/*
 * Checks the base chessboard widget on its own, through a subclass that adds little more than
 * counters. makeWidget sizes the fixture's m_board, hands it to a widget with setModel and puts
 * that widget into the scene; the tests then read back positions, tags, parents and counts. A node
 * answers to a cell through its tag, y * cols + x + 1, taken together with its local z-order, so
 * most cell operations come down to finding or changing that pair. Later tests cover a change of
 * model, the claiming of touches and the end of a grid effect.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "BoardViewFixture.h"
#include "core/CreateFunc.h"
#include "GameLogic/PlayScene/Abs_ChessGame_Widget_Chessboard.h"
#include "core/DelayTime.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/LayerColor.h"
#include "render/NodeGrid.h"

namespace {

// The bare base, counting its builds and the touches it gets.
class PlainBoardWidget : public Abs_ChessGame_Widget_Chessboard {
public:
    ENG_CREATE_FUNC(PlainBoardWidget)
    void chessboard_init() override { ++builds; }
    // Forwards to the base after counting, so the answer that decides whether the touch is claimed
    // is still the base's own.
    bool doTouchDown(eng::Touch* touch, eng::Event* event) override {
        ++touchesDown;
        return Abs_ChessGame_Widget_Chessboard::doTouchDown(touch, event);
    }
    // Counts only and does not call the base; a release arrives here only for a touch that
    // doTouchDown claimed.
    void doTouchUp(eng::Touch* /*touch*/, eng::Event* /*event*/) override { ++touchesUp; }

    int builds = 0;
    int touchesDown = 0;
    int touchesUp = 0;
};

class ChessboardWidgetBaseTest : public BoardViewTest {
protected:
    // Re-initialises the one m_board on each call, so a widget made earlier in the same test would
    // see its model change under it. The model gets its size before setModel, because the widget
    // takes its content size from it. Returns null when create fails, which callers assert on.
    PlainBoardWidget* makeWidget(int cols, int rows, int cellW = 78, int cellH = 78) {
        m_board.init(cols, rows);
        PlainBoardWidget* widget = PlainBoardWidget::create();
        if (widget) {
            widget->setModel(&m_board, cellW, cellH);
            widget->setPosition(640, 640);
            scene()->addChild(widget);
        }
        return widget;
    }
    // Sets the node's name, not its tag, and returns the node so that the call can sit inside
    // addItem. The cell tag is still assigned by addItem.
    static eng::Node* tagged(eng::Node* node, const char* name) {
        node->setName(name);
        return node;
    }
};

// A centre is x * cellW + cellW / 2, and likewise for y. For cell (1, 1) of the 5 x 4 board with
// 77 x 55 cells, that is 77 + 38 and 55 + 27, and the tag is 1 * 5 + 1 + 1 = 7. Tags start at 1,
// at cell (0, 0).
TEST_F(ChessboardWidgetBaseTest, GeometryAndTagsFollowTheCellSizeAndTheColumnCount) {
    struct Case {
        int cols, rows, cellW, cellH;
        int x, y;
        eng::Vec2 centre;
        int tag;
    };
    const Case cases[] = {
        {9, 9, 78, 78, 0, 0, eng::Vec2(39, 39), 1},
        {9, 9, 78, 78, 8, 8, eng::Vec2(663, 663), 81},
        {9, 9, 78, 78, 8, 0, eng::Vec2(663, 39), 9},
        {9, 9, 78, 78, 0, 1, eng::Vec2(39, 117), 10},
        // Columns, not rows, step the tag; halves are integer halves.
        {7, 9, 78, 78, 6, 8, eng::Vec2(507, 663), 63},
        {5, 4, 77, 55, 1, 1, eng::Vec2(77 + 38, 55 + 27), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << " cell " << c.x << "," << c.y);
        PlainBoardWidget* widget = makeWidget(c.cols, c.rows, c.cellW, c.cellH);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->getContentSize(), eng::Size(c.cols * c.cellW, c.rows * c.cellH));
        EXPECT_EQ(widget->getItemPos(c.x, c.y), c.centre);
        eng::Node* node = widget->addItem(c.x, c.y, eng::Node::create(), Abs_ChessGame_Widget_Chessboard::ORDER_PIECE);
        EXPECT_EQ(node->getTag(), c.tag);
        EXPECT_EQ(node->getPosition(), c.centre);
        // The next case re-initialises m_board with another size, so this widget leaves the scene
        // first.
        widget->removeFromParent();
    }
}

// Dividing by 78 and truncating makes column 0 reach to the left of the board: -0.5 / 78 gives 0,
// and only from -78 on does the result become -1, as for -78.5. A negative result therefore does
// not catch every point off the board; the strip just outside the left and bottom edges reads as
// cell 0.
TEST_F(ChessboardWidgetBaseTest, HitCellsAreTruncatedTowardZero) {
    PlainBoardWidget* widget = makeWidget(9, 9);
    ASSERT_NE(widget, nullptr);
    struct Case {
        eng::Vec2 point;
        int x, y;
    };
    const Case cases[] = {
        {eng::Vec2(77.9f, 0), 0, 0},   {eng::Vec2(78, 0), 1, 0},       {eng::Vec2(701.9f, 701.9f), 8, 8},
        {eng::Vec2(-0.5f, 100), 0, 1}, {eng::Vec2(-78.5f, -1), -1, 0}, {eng::Vec2(156, 155.99f), 2, 1},
    };
    for (const Case& c : cases) {
        // No case expects 99, so an output that getHitXY failed to write would show up.
        int x = 99, y = 99;
        widget->getHitXY(x, y, c.point);
        EXPECT_EQ(x, c.x) << c.point.x;
        EXPECT_EQ(y, c.y) << c.point.y;
    }
}

// Nine cells of 78 make 702 points, and half of that is 351, so the lower left corner lies at 640
// - 351 = 289. This holds only while the anchor point counts for the position.
TEST_F(ChessboardWidgetBaseTest, WidgetIsAnInvisibleLayerCentredOnItsPosition) {
    PlainBoardWidget* widget = makeWidget(9, 9);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getColor(), eng::Color3B(255, 192, 192));
    EXPECT_EQ(widget->getOpacity(), 0);
    EXPECT_FALSE(widget->isIgnoreAnchorPointForPosition());
    // Positioned at (640, 640), the board spans 289..991 on both axes.
    EXPECT_EQ(widget->convertToWorldSpace(eng::Vec2(0, 0)), eng::Vec2(289, 289));
    // Cell nodes hang under the item root, which hangs under the grid node, so a grid effect run
    // on the grid node takes in the whole board content.
    EXPECT_EQ(widget->getItemRoot()->getParent(), widget->getGridNode());
    EXPECT_EQ(widget->getGridNode()->getParent(), widget);
}

// Tile and piece share the tag 3 * 9 + 2 + 1 = 30 and differ only in their order. Swapped
// coordinates give 2 * 9 + 3 + 1 = 22, and an order with no node at the cell gives null.
TEST_F(ChessboardWidgetBaseTest, NodesAreFoundByTagAndOrderTogether) {
    PlainBoardWidget* widget = makeWidget(9, 9);
    ASSERT_NE(widget, nullptr);
    eng::Node* tile = widget->addItem(2, 3, tagged(eng::Node::create(), "tile"), 1);
    eng::Node* piece = widget->addItem(2, 3, tagged(eng::Node::create(), "piece"), 6);
    EXPECT_EQ(widget->getItem(2, 3, 1), tile);
    EXPECT_EQ(widget->getItem(2, 3, 6), piece);
    EXPECT_EQ(widget->getItem(t_chess_pos{2, 3}, 6), piece);
    EXPECT_EQ(widget->getItem(3, 2, 6), nullptr);
    EXPECT_EQ(widget->getItem(2, 3, 8), nullptr);

    // Standing at one cell, answering to another.
    eng::Node* entering = widget->addItem(4, 9, 4, 8, tagged(eng::Node::create(), "entering"), 6);
    // The first pair of coordinates sets the position and the second sets the tag. Row 9 lies just
    // above the top row 8, so the node stands outside the board while it already answers to (4,
    // 8).
    EXPECT_EQ(widget->getItem(4, 8, 6), entering);
    EXPECT_EQ(entering->getPosition(), widget->getItemPos(4, 9));

    // The background form is never found as a cell's node.
    eng::Node* bg = widget->addItemBG(0, 0, eng::Node::create(), 6);
    // Tag 1 with order 6 is the same pair a piece at (0, 0) would carry, yet the node is looked up
    // through the widget here, not through getItem.
    EXPECT_EQ(bg->getTag(), 1);
    EXPECT_EQ(bg->getPosition(), eng::Vec2(39, 39));
    EXPECT_EQ(widget->getChildByTagAndOrder(1, 6), bg);
}

// On nine columns, (5, 1) has tag 15, (5, 2) has 24 and (6, 2) has 25. The steps build on one
// another: low goes from 15 to 24 to 25, high from 15's neighbour 24 to 15 and then to 1, while
// cover keeps 15 throughout.
TEST_F(ChessboardWidgetBaseTest, ReTaggedAndSwappedNodesAnswerToTheirNewCells) {
    PlainBoardWidget* widget = makeWidget(9, 9);
    ASSERT_NE(widget, nullptr);
    eng::Node* low = widget->addItem(5, 1, tagged(eng::Node::create(), "low"), 6);
    eng::Node* high = widget->addItem(5, 2, tagged(eng::Node::create(), "high"), 6);
    eng::Node* cover = widget->addItem(5, 1, tagged(eng::Node::create(), "cover"), 8);
    // Only nodes of order 6 trade tags; the cover at order 8 has the same tag as low and must stay
    // behind.
    widget->swapItem(5, 1, 5, 2, 6);
    EXPECT_EQ(widget->getItem(5, 1, 6), high);
    EXPECT_EQ(widget->getItem(5, 2, 6), low);
    EXPECT_EQ(widget->getItem(5, 1, 8), cover);
    // Positions are not touched.
    EXPECT_EQ(low->getPosition(), widget->getItemPos(5, 1));

    // One side empty: the other node still moves.
    widget->swapItem(t_chess_pos{5, 2}, t_chess_pos{6, 2}, 6);
    EXPECT_EQ(widget->getItem(6, 2, 6), low);
    EXPECT_EQ(widget->getItem(5, 2, 6), nullptr);

    // Giving high the tag of (0, 0) also takes it away from (5, 1), where only the cover is left.
    widget->setItemTag(0, 0, high);
    EXPECT_EQ(widget->getItem(0, 0, 6), high);
    widget->setItemTag(0, 0, nullptr);  // ignored

    widget->removeItem(0, 0, 6);
    EXPECT_EQ(high->getParent(), nullptr);
    EXPECT_EQ(widget->getItem(0, 0, 6), nullptr);
    // When the node itself is passed, the order does not have to match: low has order 6 and is
    // removed although 99 is given.
    widget->removeItem(widget->getItem(6, 2, 6), 99);
    EXPECT_EQ(widget->getItem(6, 2, 6), nullptr);
    widget->removeItem(static_cast<eng::Node*>(nullptr), 6);
    // This form takes a tag and an order, here 15 and 8, which is the cover.
    widget->removeItem(m_board.getItemTag(5, 1), 8);
    EXPECT_EQ(widget->getItem(5, 1, 8), nullptr);
}

// Order picks the nodes in the first removal and tag in the second, wherever the nodes were first
// placed. Of the 20 nodes, ten have order 6: the nine pieces of row 0 and the one re-tagged to (3,
// 7).
TEST_F(ChessboardWidgetBaseTest, RemovingALayerTakesItsReTaggedNodesAndNothingElse) {
    PlainBoardWidget* widget = makeWidget(9, 9);
    ASSERT_NE(widget, nullptr);
    for (int x = 0; x < 9; ++x) {
        widget->addItem(x, 0, eng::Node::create(), 1);
        widget->addItem(x, 0, eng::Node::create(), 6);
    }
    // For a moment two nodes share tag 4 and order 6; duplicates are accepted, and re-tagging the
    // returned pointer moves exactly this one.
    eng::Node* moved = widget->addItem(3, 0, eng::Node::create(), 6);
    widget->setItemTag(3, 7, moved);
    widget->addItem(3, 7, eng::Node::create(), 8);

    widget->removeAllChildByOrder(6);
    std::vector<int> orders;
    for (eng::Node* child : widget->getItemRoot()->getChildren()) orders.push_back(child->getLocalZOrder());
    EXPECT_THAT(orders, testing::ElementsAre(1, 1, 1, 1, 1, 1, 1, 1, 1, 8));

    // Tag 7 * 9 + 3 + 1 = 67 now belongs to the node of order 8 alone, so the nine tiles remain.
    widget->removeAllChildByTag(m_board.getItemTag(3, 7));
    EXPECT_EQ(widget->getItemRoot()->getChildrenCount(), 9u);
    widget->removeAllItem(1);
    EXPECT_EQ(widget->getItemRoot()->getChildrenCount(), 0u);
}

TEST_F(ChessboardWidgetBaseTest, CellOperationsOutsideTheBoardOrWithoutAModelDoNothing) {
    PlainBoardWidget* widget = PlainBoardWidget::create();
    ASSERT_NE(widget, nullptr);
    scene()->addChild(widget);
    // No model yet.
    eng::Node* lost = eng::Node::create();
    // The node comes back to the caller even though it was not attached, so the return value does
    // not tell whether the add succeeded.
    EXPECT_EQ(widget->addItem(0, 0, lost, 6), lost);
    EXPECT_EQ(lost->getParent(), nullptr);
    EXPECT_EQ(widget->getItem(0, 0, 6), nullptr);
    widget->removeItem(0, 0, 6);
    widget->swapItem(0, 0, 1, 0, 6);

    m_board.init(9, 9);
    widget->setModel(&m_board, 78, 78);
    eng::Node* next = widget->addItem(0, 1, eng::Node::create(), 6);
    // (9, 0) would share the tag of (0, 1): it is off the board and finds
    // nothing, adds nothing and removes nothing.
    EXPECT_EQ(widget->getItem(9, 0, 6), nullptr);
    // The formula would turn (-1, 1) into 9, the tag of (8, 0). Coordinates have to be checked
    // before they become a tag, since the tag alone can look valid.
    EXPECT_EQ(widget->getItem(-1, 1, 6), nullptr);
    eng::Node* outside = eng::Node::create();
    widget->addItem(9, 0, outside, 6);
    EXPECT_EQ(outside->getParent(), nullptr);
    widget->removeItem(9, 0, 6);
    // One cell off the board cancels the whole swap. Otherwise tag 10 would match next and carry
    // it to (1, 1), unlike the swap with an empty cell on the board, which does move the other
    // node.
    widget->swapItem(9, 0, 1, 1, 6);
    widget->setItemTag(-1, 0, next);
    EXPECT_EQ(widget->getItem(0, 1, 6), next);
    EXPECT_EQ(next->getTag(), 10);
}

// Corner 3 is the lower left of a cell, 2 the lower right, 0 the upper left and 1 the upper right;
// 7 lands where 1 does. The lower right of (3, 2) and the lower left of (4, 2) are both (312,
// 156).
TEST_F(ChessboardWidgetBaseTest, CornerNodesOfNeighbouringCellsMeetOnTheSameVertex) {
    PlainBoardWidget* widget = makeWidget(9, 9);
    ASSERT_NE(widget, nullptr);
    eng::Node* parent = eng::Node::create();
    widget->getItemRoot()->addChild(parent, 1);
    struct Case {
        int x, y, corner;
        eng::Vec2 point;
    };
    const Case cases[] = {
        {4, 2, 3, eng::Vec2(4 * 78, 2 * 78)},
        {3, 2, 2, eng::Vec2(4 * 78, 2 * 78)},
        {4, 2, 0, eng::Vec2(4 * 78, 3 * 78)},
        {4, 2, 1, eng::Vec2(5 * 78, 3 * 78)},
        {4, 2, 7, eng::Vec2(5 * 78, 3 * 78)},
        // The far corner of the board lies on a cell past its edge.
        {9, 9, 3, eng::Vec2(9 * 78, 9 * 78)},
    };
    for (const Case& c : cases) {
        eng::Node* node = widget->addItemPattern_intersection(parent, c.x, c.y, c.corner, eng::Node::create(), 1);
        EXPECT_EQ(node->getPosition(), c.point) << c.x << "," << c.y << " corner " << c.corner;
        EXPECT_EQ(node->getParent(), parent);
        // The tag stays 1 whatever the cell, unlike the tags addItem derives.
        EXPECT_EQ(node->getTag(), 1);
    }
    // Without a parent the node is returned unattached; without a node the result is null.
    EXPECT_EQ(widget->addItemPattern_intersection(nullptr, 0, 0, 3, eng::Node::create(), 1)->getParent(), nullptr);
    EXPECT_EQ(widget->addItemPattern_intersection(parent, 0, 0, 3, nullptr, 1), nullptr);
}

// Each model that is not null triggers one chessboard_init and a new size, here 7 * 78 by 8 * 78.
// A null model replaces the pointer but leaves the cell size at 78, not 40, and builds nothing.
TEST_F(ChessboardWidgetBaseTest, AnotherModelResizesAndRebuildsANullModelOnlyStores) {
    PlainBoardWidget* widget = makeWidget(9, 9);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->builds, 1);
    GameModel_Chessboard other;
    other.init(7, 8);
    widget->setModel(&other, 78, 78);
    EXPECT_EQ(widget->builds, 2);
    EXPECT_EQ(widget->getContentSize(), eng::Size(546, 624));
    widget->setModel(nullptr, 40, 40);
    EXPECT_EQ(widget->builds, 2);
    EXPECT_EQ(widget->getChessModel(), nullptr);
    EXPECT_EQ(widget->getCellW(), 78);
    EXPECT_EQ(widget->getContentSize(), eng::Size(546, 624));
}

TEST_F(ChessboardWidgetBaseTest, TouchesOnTheBoardAreSwallowed) {
    // A layer behind the board that would take every touch it is offered.
    eng::LayerColor* behind = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), 1280, 1280);
    // Order -1 puts the layer behind the widget, so with scene graph priority the widget is
    // offered each touch first.
    scene()->addChild(behind, -1);
    int behindTouches = 0;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&behindTouches](eng::Touch*, eng::Event*) {
        ++behindTouches;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, behind);

    PlainBoardWidget* widget = makeWidget(9, 9);
    ASSERT_NE(widget, nullptr);
    // Each tap is one press and one release, so two taps give two of both; a count above 0 for the
    // layer would mean a touch got past the widget.
    input()->tap(640, 640);
    input()->tap(10, 10);  // outside the board: the default claims it too
    EXPECT_EQ(widget->touchesDown, 2);
    EXPECT_EQ(widget->touchesUp, 2);
    EXPECT_EQ(behindTouches, 0);
}

TEST_F(ChessboardWidgetBaseTest, GridEffectEndsWithTheGridDropped) {
    PlainBoardWidget* widget = makeWidget(9, 9);
    ASSERT_NE(widget, nullptr);
    int gridStandIn = 0;
    widget->getGridNode()->setGrid(reinterpret_cast<eng::GridBase*>(&gridStandIn));
    // The grid has to outlive the action and go once it ends: it is still set at 0.4 s and gone at
    // 0.6 s, either side of the 0.5 s delay.
    widget->runGrid3DAction(eng::DelayTime::create(0.5f));
    advance(0.4);
    EXPECT_NE(widget->getGridNode()->getGrid(), nullptr);
    advance(0.2);
    EXPECT_EQ(widget->getGridNode()->getGrid(), nullptr);
    // A null action is accepted and leaves nothing running on the grid node.
    widget->runGrid3DAction(nullptr);
    EXPECT_EQ(widget->getGridNode()->getNumberOfRunningActions(), 0u);
}

}  // namespace
