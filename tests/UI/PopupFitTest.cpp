// A popup's panel kept inside its view: what the panel draws (its children
// standing out of it included), the scale lowered about the panel's anchor
// only where that passes an edge, the panel moved up or down but never
// sideways, a closing panel left alone, and the room under a bar along the
// top.

#include <gmock/gmock.h>

#include "UI/PopupFrame.h"
#include "UIKitFixture.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/Layer.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "render/Sprite.h"
#include "ui/Layout.h"

namespace {

class PopupFitTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        view = eng::Node::create();
        view->setContentSize(eng::Size(640, 360));
        scene()->addChild(view);
        panel = eng::ui::Layout::create();
        panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        panel->setContentSize(eng::Size(400, 300));
        panel->setBackGroundColorType(eng::ui::BackGroundColorType::SOLID);
        view->addChild(panel);
        // A close button standing 20 out of the panel's top right corner.
        corner = eng::Sprite::create();
        corner->setContentSize(eng::Size(40, 40));
        corner->setPosition(400, 300);
        panel->addChild(corner);
    }

    eng::Rect drawn() const { return Vesk_UI_Helper::getWorldToNodeBox(view, PopupFrame::drawnWorldBox(panel)); }

    eng::Node* view = nullptr;
    eng::ui::Layout* panel = nullptr;
    eng::Sprite* corner = nullptr;
};

TEST_F(PopupFitTest, WhatThePanelDrawsCountsItsChildrenStandingOutOfIt) {
    panel->setPosition(320, 180);
    EXPECT_EQ(drawn(), eng::Rect(120, 30, 420, 320));
    // A hidden child draws nothing; a panel that fills no colour counts only
    // what it holds.
    corner->setVisible(false);
    EXPECT_EQ(drawn(), eng::Rect(120, 30, 400, 300));
    panel->setBackGroundColorType(eng::ui::BackGroundColorType::NONE);
    EXPECT_EQ(PopupFrame::drawnWorldBox(panel), eng::Rect::ZERO);
}

TEST_F(PopupFitTest, APanelThatFitsIsLeftAsItIs) {
    panel->setPosition(320, 170);
    PopupFrame::fit(view, panel, 640, 360, false);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(320, 170));
}

TEST_F(PopupFitTest, APanelPastAnEdgeIsScaledAboutItsAnchorAndMovedUpOrDownButNotSideways) {
    struct Case {
        const char* what;
        eng::Vec2 at;
        float width, height;
        float scale;     // expected
        eng::Vec2 then;  // expected position
    } cases[] = {
        // 320 tall at scale 1 in a 300-high view: scaled to 300 / 320 and
        // moved down until its top (170 above the anchor, scaled) is at 300.
        {"too tall", {320, 150}, 640, 300, 300.0f / 320.0f, {320, 300 - 170.0f * 300.0f / 320.0f}},
        // Fits in height but stands 30 below the bottom: moved up by 30.
        {"too low", {320, 120}, 640, 360, 1.0f, {320, 150}},
        // Its right side (200 + 20 out) passes a 400-wide view from x 200:
        // scaled so that it reaches 200 to the right.
        {"too wide", {200, 180}, 400, 360, 200.0f / 220.0f, {200, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->setScale(1.0f);
        panel->setPosition(c.at);
        PopupFrame::fit(view, panel, c.width, c.height, false);
        EXPECT_NEAR(panel->getScale(), c.scale, 1e-4f);
        EXPECT_NEAR(panel->getPositionX(), c.then.x, 1e-3f);
        EXPECT_NEAR(panel->getPositionY(), c.then.y, 1e-3f);
        const eng::Rect box = drawn();
        EXPECT_GE(box.getMinX(), -1e-3f);
        EXPECT_GE(box.getMinY(), -1e-3f);
        EXPECT_LE(box.getMaxX(), c.width + 1e-3f);
        EXPECT_LE(box.getMaxY(), c.height + 1e-3f);
    }
}

TEST_F(PopupFitTest, AClosingPanelIsNotTouched) {
    panel->setPosition(320, 100);
    PopupFrame::fit(view, panel, 640, 360, true);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(320, 100));
}

TEST_F(PopupFitTest, BelowABarThePanelKeepsUnderItsBottomEdgeAndAHiddenBarLeavesTheWholeView) {
    auto* bar = eng::Layer::create();
    bar->setContentSize(eng::Size(640, 60));
    bar->setPosition(0, 300);
    view->addChild(bar);
    panel->setPosition(320, 180);
    PopupFrame::fitBelow(view, panel, bar, 640, 360, false);
    EXPECT_NEAR(drawn().getMaxY(), 300.0f, 1e-3f);
    EXPECT_GE(drawn().getMinY(), -1e-3f);
    EXPECT_LT(panel->getScale(), 1.0f);

    bar->setVisible(false);
    panel->setScale(1.0f);
    panel->setPosition(320, 170);
    PopupFrame::fitBelow(view, panel, bar, 640, 360, false);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(320, 170));
}

}  // namespace
