/*
 * Builds small node trees, runs a frame and checks the renderer's draw records against rectangles
 * worked out by hand. Scissor clipping is tested with a node that brackets its children between
 * two custom commands, so the scissor in force at execution time ends up in each child's record.
 * Stencil clipping is tested through both the clip node's own queries and the payload of its begin
 * record. The sprites are anchored at their lower-left corner, so with an unscaled, unrotated
 * parent a world rectangle starts at the sum of the positions.
 */
#include "core/CustomCommand.h"
#include "core/LayerColor.h"
#include "render/ClippingNode.h"
#include "render/NodeGrid.h"
#include "render/Sprite.h"

#include "RenderTestSupport.h"

namespace eng {
namespace {

// A clip node as the game writes one: custom commands around its children
// narrow the view's scissor to its own world box and restore it after.
class ScissorNode : public Node {
public:
    static ScissorNode* create(const Size& size) {
        auto* n = new ScissorNode();
        n->init();
        n->setContentSize(size);
        n->autorelease();
        return n;
    }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t flags) override {
        // The box is worked out during the visit and captured by value, while the view's scissor
        // is read later, when the command runs. Only then is the enclosing clip's scissor in
        // force.
        const Rect box =
            (parentTransform * getNodeToParentTransform()).transformRect(Rect(Vec2::ZERO, getContentSize()));
        m_begin.init(getGlobalZOrder());
        m_begin.func = [this, box] {
            GLView* view = Director::getInstance()->getOpenGLView();
            m_wasEnabled = view->isScissorEnabled();
            m_saved = view->getScissorRect();
            // A nested clip can only narrow the outer one. Without the intersection the column
            // would replace the board's limits and its pieces would show above and below the
            // board.
            const Rect r = m_wasEnabled ? box.intersection(m_saved) : box;
            view->enableScissor();
            view->setScissorInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
        };
        // The begin command has to be queued before the children and the end command after them.
        // Both use this node's global order, so children with a different one could be sorted out
        // of the bracket.
        renderer->addCommand(m_begin);
        Node::visit(renderer, parentTransform, flags);
        m_end.init(getGlobalZOrder());
        m_end.func = [this] {
            GLView* view = Director::getInstance()->getOpenGLView();
            // The rectangle is put back before the enabled flag, so an outer clip continues with
            // exactly the area it had set.
            view->setScissorInPoints(m_saved.origin.x, m_saved.origin.y, m_saved.size.width, m_saved.size.height);
            view->setScissorEnabled(m_wasEnabled);
        };
        renderer->addCommand(m_end);
    }

private:
    CustomCommand m_begin, m_end;
    // Written by the begin command and read by the end command. Each node keeps its own copy, so
    // nested clips unwind like a stack.
    Rect m_saved;
    bool m_wasEnabled = false;
};

class ClippingTest : public test::RenderNodeTest {
protected:
    Sprite* piece(const std::string& name, float x, float y) {
        Sprite* s = Sprite::create("piece.png");
        s->setName(name);
        s->setAnchorPoint(Vec2::ZERO);
        s->setPosition(x, y);
        return s;
    }
    // Expects exactly one record with this name. With none it returns a default record, so the
    // test reports the failure instead of indexing an empty list.
    DrawRecord recordOf(const std::string& name) {
        auto list = renderer()->findRecordsByName(name);
        EXPECT_EQ(list.size(), 1u) << name;
        return list.empty() ? DrawRecord() : list[0];
    }
    void SetUp() override {
        test::RenderNodeTest::SetUp();
        writePng("piece.png", 78, 78);
    }
};

TEST_F(ClippingTest, EveryDrawCarriesItsEffectiveNestedScissor) {
    ScissorNode* board = ScissorNode::create(Size(400, 300));
    board->setPosition(100, 100);
    ScissorNode* column = ScissorNode::create(Size(78, 500));
    column->setPosition(200, -100);  // reaches below and above the board
    board->addChild(column);
    column->addChild(piece("half", 0, 261));  // world 300..378 x 261..339: inside both clips
    column->addChild(piece("inside", 0, 150));
    scene->addChild(board);
    scene->addChild(piece("outside", 900, 500));
    step();

    const DrawRecord whole = recordOf("half");
    ASSERT_TRUE(whole.clipped);
    // The board spans 100..500 x 100..400 and the column 300..378 x 0..500 in world space.
    EXPECT_EQ(whole.clipRect, Rect(300, 100, 78, 300));  // the board and the column intersected
    EXPECT_EQ(whole.worldRect.intersection(whole.clipRect), whole.worldRect);

    column->getChildByName("half")->setPositionY(361);  // world 361..439; the board ends at 400
    step();
    const DrawRecord cut = recordOf("half");
    const Rect visible = cut.worldRect.intersection(cut.clipRect);
    EXPECT_EQ(visible, Rect(300, 361, 78, 39));
    // 400 - 361 leaves 39 of the piece's 78 points.
    EXPECT_FLOAT_EQ(visible.size.height / cut.worldRect.size.height, 0.5f);

    EXPECT_TRUE(recordOf("inside").clipped);
    EXPECT_FALSE(recordOf("outside").clipped);  // drawn after both clips were restored
    EXPECT_FALSE(Director::getInstance()->getOpenGLView()->isScissorEnabled());
}

TEST_F(ClippingTest, InvertedStencilShowsEverythingButTheHoles) {
    Layer* holes = Layer::create();
    Sprite* a = piece("holeA", 100, 100);
    Sprite* b = piece("holeB", 400, 200);
    b->setScale(2.0f);
    holes->addChild(a);
    holes->addChild(b);
    ClippingNode* clip = ClippingNode::create(holes);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    clip->setPosition(10, 0);
    clip->addChild(LayerColor::create(Color4B(0, 0, 0, 178)));
    scene->addChild(clip);
    step();

    const std::vector<Rect> rects = clip->getStencilWorldRects();
    ASSERT_EQ(rects.size(), 2u);  // the layer itself draws nothing
    EXPECT_EQ(rects[0], Rect(110, 100, 78, 78));
    // Scaled about its anchor (the lower-left corner): 156 x 156.
    EXPECT_EQ(rects[1], Rect(410, 200, 156, 156));
    // The first point lies in hole A (110..188 x 100..178), the second in hole B (410..566 x
    // 200..356), and the last two in neither.
    struct Case {
        Vec2 p;
        bool visible;
    } cases[] = {{Vec2(150, 140), false}, {Vec2(500, 300), false}, {Vec2(50, 50), true}, {Vec2(1200, 700), true}};
    for (const Case& c : cases) EXPECT_EQ(clip->isPointVisible(c.p), c.visible) << c.p.x << "," << c.p.y;
    // The point query follows the flag at once, without another frame.
    clip->setInverted(false);
    EXPECT_TRUE(clip->isPointVisible(Vec2(150, 140)));
    EXPECT_FALSE(clip->isPointVisible(Vec2(50, 50)));

    // The stencil's sprites are not drawn; the shade is, between the brackets.
    const auto& all = renderer()->getDrawRecords();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].kind, ClippingNode::kBeginKind);
    EXPECT_EQ(all[1].kind, DrawRecord::kColorRect);
    EXPECT_EQ(all[2].kind, ClippingNode::kEndKind);
    auto info = std::static_pointer_cast<const StencilDrawInfo>(all[0].payload);
    // Still true although the flag was cleared above, because the record dates from the frame
    // drawn before that.
    EXPECT_TRUE(info->inverted);
    EXPECT_FLOAT_EQ(info->alphaThreshold, 0.05f);
    EXPECT_EQ(info->stencilRects.size(), 2u);
}

TEST_F(ClippingTest, NodeGridIsAPlainContainer) {
    NodeGrid* grid = NodeGrid::create();
    // A null grid must be accepted, and the children still draw at their usual place: 10 + 5 = 15
    // on each axis.
    grid->setGrid(nullptr);
    grid->addChild(piece("ingrid", 5, 5));
    grid->setPosition(10, 10);
    scene->addChild(grid);
    step();
    EXPECT_EQ(recordOf("ingrid").worldRect, Rect(15, 15, 78, 78));
}

}  // namespace
}  // namespace eng
