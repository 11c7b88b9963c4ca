/*
 * Builds panels in a test scene and checks where they put their children and what they hand to the
 * renderer. Each test sets up the panel and its children, then runs the layout, either with
 * step(), which runs a frame, or with forceDoLayout(), and reads positions or draw records
 * afterwards. The y axis points up, so a place near the top of a panel has a large y.
 */
#include <gmock/gmock.h>

#include "core/DrawRecord.h"
#include "core/LayerColor.h"
#include "core/Renderer.h"
#include "ui/Layout.h"
#include "UIFixture.h"

namespace eng {
namespace ui {
namespace {

class LayoutTest : public UIFixture {
protected:
    // Adaptation to the content is switched off before the size is set, because the expected
    // positions rely on the child's box being exactly the given size. The parent holds the child
    // through addChild; the returned pointer is for the test's own use.
    Widget* makeChild(Layout* parent, const Size& size) {
        Widget* child = Widget::create();
        child->ignoreContentAdaptWithSize(false);
        child->setContentSize(size);
        parent->addChild(child);
        return child;
    }
};

TEST_F(LayoutTest, RelativeParametersPlaceChildrenByTheirBox) {
    using A = RelativeAlign;
    // Margin takes left, top, right, bottom. For the top-left case, x is 10 + 100 / 2 = 60 and y
    // is 300 - 20 - 50 / 2 = 255. On an axis where the child is centred, as x is at the top
    // centre, the result is half the panel: 400 / 2 = 200.
    struct Case {
        A align;
        Margin margin;
        Vec2 expected;  // centre of a 100 x 50 child (anchor 0.5) in a 400 x 300 panel
    } cases[] = {
        {A::PARENT_TOP_LEFT, Margin(10, 20, 0, 0), Vec2(60, 255)},
        {A::PARENT_TOP_CENTER_HORIZONTAL, Margin(0, 5, 0, 0), Vec2(200, 270)},
        {A::PARENT_TOP_RIGHT, Margin(0, 0, 10, 0), Vec2(340, 275)},
        {A::PARENT_LEFT_CENTER_VERTICAL, Margin(7, 0, 0, 0), Vec2(57, 150)},
        {A::CENTER_IN_PARENT, Margin(), Vec2(200, 150)},
        {A::PARENT_RIGHT_CENTER_VERTICAL, Margin(0, 0, 3, 0), Vec2(347, 150)},
        {A::PARENT_LEFT_BOTTOM, Margin(1, 0, 0, 2), Vec2(51, 27)},
        {A::PARENT_BOTTOM_CENTER_HORIZONTAL, Margin(0, 0, 0, 4), Vec2(200, 29)},
        {A::PARENT_RIGHT_BOTTOM, Margin(0, 0, 0, 0), Vec2(350, 25)},
    };
    for (const Case& c : cases) {
        Layout* panel = Layout::create();
        panel->setLayoutType(Layout::Type::RELATIVE);
        panel->setContentSize(Size(400, 300));
        scene->addChild(panel);
        Widget* child = makeChild(panel, Size(100, 50));
        RelativeLayoutParameter* param = RelativeLayoutParameter::create();
        param->setAlign(c.align);
        param->setMargin(c.margin);
        child->setLayoutParameter(param);
        // The new child and its parameter must leave the panel marked dirty, since that mark is
        // what lets the next frame place the child without a forced layout.
        EXPECT_TRUE(panel->isLayoutDirty());
        step();  // laid out before drawing
        EXPECT_EQ(child->getPosition(), c.expected) << static_cast<int>(c.align);
        panel->removeFromParent();
    }
}

TEST_F(LayoutTest, RelativePlacementFollowsASizeChange) {
    Layout* frame = Layout::create();
    frame->setLayoutType(Layout::Type::RELATIVE);
    frame->setContentSize(Size(1080, 813));
    scene->addChild(frame);
    Layout* inner = Layout::create();
    inner->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    inner->setContentSize(Size(1080, 813));
    RelativeLayoutParameter* centre = RelativeLayoutParameter::create();
    centre->setAlign(RelativeAlign::CENTER_IN_PARENT);
    inner->setLayoutParameter(centre);
    frame->addChild(inner);
    frame->forceDoLayout();
    EXPECT_EQ(inner->getPosition(), Vec2(540, 406.5f));
    // Only the frame's size changes here, and no layout is forced, so the resize itself must cause
    // the new placement: 1500 / 2 = 750.
    frame->setContentSize(Size(1500, 813));
    step();
    EXPECT_EQ(inner->getPosition(), Vec2(750, 406.5f));
}

TEST_F(LayoutTest, LinearLayoutsStackInChildOrder) {
    Layout* column = Layout::create();
    column->setLayoutType(Layout::Type::VERTICAL);
    column->setContentSize(Size(200, 300));
    scene->addChild(column);
    Widget* a = makeChild(column, Size(100, 50));
    Widget* b = makeChild(column, Size(80, 40));
    column->forceDoLayout();
    // Stacking starts at the top left. The first child's centre is at 300 - 50 / 2 = 275, and the
    // second goes below it at 300 - 50 - 40 / 2 = 230, with x at half its own width.
    EXPECT_EQ(a->getPosition(), Vec2(50, 275));
    EXPECT_EQ(b->getPosition(), Vec2(40, 230));

    // The same children are laid out again in a row. The second now starts where the first ends,
    // so x is 100 + 80 / 2 = 140, and it hangs from the top at 300 - 40 / 2 = 280.
    column->setLayoutType(Layout::Type::HORIZONTAL);
    column->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(50, 275));
    EXPECT_EQ(b->getPosition(), Vec2(140, 280));
}

TEST_F(LayoutTest, BackgroundColourAndClippingReachTheDrawList) {
    Layout* panel = Layout::create();
    panel->setName("Panel");
    panel->setContentSize(Size(300, 200));
    panel->setPosition(100, 100);
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(Color3B(128, 128, 128));
    panel->setBackGroundColorOpacity(100);
    panel->setOpacity(128);
    scene->addChild(panel);
    // At 500 wide the child sticks out of the 300 wide panel, so clipping has something to cut.
    LayerColor* inside = LayerColor::create(Color4B(255, 0, 0, 255), 500, 50);
    inside->setName("Inside");
    panel->addChild(inside);

    step();
    Renderer* renderer = director->getRenderer();
    auto background = renderer->findRecordsByName("Panel");
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0].kind, DrawRecord::kColorRect);
    EXPECT_EQ(background[0].worldRect, Rect(100, 100, 300, 200));
    EXPECT_EQ(background[0].color, Color3B(128, 128, 128));
    // The background's own opacity is scaled by the panel's in integer arithmetic: 100 * 128 / 255
    // gives 50.
    EXPECT_EQ(background[0].opacity, 100 * 128 / 255);
    auto child = renderer->findRecordsByName("Inside");
    ASSERT_EQ(child.size(), 1u);
    EXPECT_FALSE(child[0].clipped);

    panel->setClippingEnabled(true);
    step();
    child = renderer->findRecordsByName("Inside");
    ASSERT_EQ(child.size(), 1u);
    EXPECT_TRUE(child[0].clipped);
    EXPECT_EQ(child[0].clipRect, Rect(100, 100, 300, 200));

    // Without a background nothing of the panel itself is drawn.
    panel->setBackGroundColorType(Layout::BackGroundColorType::NONE);
    step();
    EXPECT_TRUE(renderer->findRecordsByName("Panel").empty());
}

}  // namespace
}  // namespace ui
}  // namespace eng
