// The feature-locked notice: its box built in code at the positions of its
// design, the message its opener sets, the three ways it closes, and its
// size on a wide screen (scaled down only where it does not fit).

#include <gtest/gtest.h>

#include <string>

#include "Scenes/Title/FunctionOffTipsBox.h"
#include "SettingsScreenTest.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/Layer.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/Button.h"

namespace {

// Adds nothing to its base and gives these tests a suite name of their own.
class FunctionOffTipsBoxTest : public SettingsScreenTest {};

// Positions are relative to the node's parent. The assertion ends this helper and not the calling
// test, so a null node is reported without its coordinates being read, and the caller goes on.
void expectAt(const eng::Node* node, float x, float y) {
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    EXPECT_FLOAT_EQ(node->getPositionY(), y);
}

// The content size ignores scaling, so a text shrunk to fit has to be measured with the node's own
// scale. Scales of its parents are left out.
float shownWidth(const eng::Node* node) { return node->getContentSize().width * node->getScaleX(); }
float shownHeight(const eng::Node* node) { return node->getContentSize().height * node->getScaleY(); }

// Coordinates of the parts are in the content layer's 650 by 670 space, where 325 is the middle.
// The content layer itself is centred in the box.
TEST_F(FunctionOffTipsBoxTest, TheBoxHasItsTitleBetweenFlourishesItsPictureAndButtonsAndAnEmptyMessage) {
    FunctionOffTipsBox* box = show(FunctionOffTipsBox::createMe(""), 10);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getViewType(), "FunctionOffTipsBox");
    eng::Layer* content = box->getContentLayer();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getContentSize(), eng::Size(650.0f, 670.0f));
    // With the anchor point respected, the position checked next is that of the anchor and not of
    // the lower left corner.
    EXPECT_FALSE(content->isIgnoreAnchorPointForPosition());
    expectAt(content, box->getContentSize().width / 2.0f, box->getContentSize().height / 2.0f);
    ASSERT_NE(box->getShader(), nullptr);
    EXPECT_EQ(box->getShader()->getOpacity(), 180);

    eng::Label* title = box->getTitleLabel();
    expectAt(title, 325.0f, 590.0f);
    EXPECT_EQ(title->getString(), "Locked");
    // Each flourish's centre lies 80 beyond its end of the title text.
    const float half = shownWidth(title) / 2.0f;
    // Guards the two checks below, which an empty title would also pass, with the flourishes drawn
    // together at 245 and 405.
    EXPECT_GT(half, 10.0f);
    expectAt(box->getLeftFlourish(), 325.0f - half - 80.0f, 590.0f);
    expectAt(box->getRightFlourish(), 325.0f + half + 80.0f, 590.0f);
    expectAt(box->getPicture(), 325.0f, 425.0f);
    expectAt(box->getCloseButton(), 620.0f, 640.0f);
    eng::ui::Button* ok = box->getOkButton();
    expectAt(ok, 325.0f, 141.0f);
    EXPECT_EQ(ok->getContentSize(), eng::Size(270.0f, 113.0f));
    // Relative to the button and not to the content layer: half of 270 by 113, which is the
    // button's centre.
    expectAt(box->getOkLabel(), 135.0f, 56.5f);
    EXPECT_EQ(box->getOkLabel()->getString(), "OK");
    // The caption has to stay within 200 by 100 in any language, so its scaled size is limited and
    // not compared with a fixed value.
    EXPECT_LE(shownWidth(box->getOkLabel()), 200.0f);
    EXPECT_LE(shownHeight(box->getOkLabel()), 100.0f);
    // Opened without a message: the area stays empty.
    expectAt(box->getMessageLabel(), 325.0f, 261.0f);
    EXPECT_EQ(box->getMessageLabel()->getString(), "");
    expectFramesExist({"panel_zhumianban.png", "panel_huabian.png", "panel_huabian2.png", "icon_huabianzuo.png",
                       "icon_huabianyou.png", "panel_chahua.png", "btn_guanbi.png", "btn_guanbi2.png", "btn_play.png",
                       "btn_play2.png"});
    expectLanguageKeys(FunctionOffTipsBox::kSection, {"title", "ok_button", "tips"});
}

// Forty times a sentence of 37 characters gives 1480, far more than the 600 by 200 area holds at
// full size. The text has to be wrapped and scaled together.
TEST_F(FunctionOffTipsBoxTest, ALongMessageIsShrunkIntoItsBoxAndCanBeChanged) {
    FunctionOffTipsBox* box = show(FunctionOffTipsBox::createMe(""), 10);
    ASSERT_NE(box, nullptr);
    std::string longText;
    for (int n = 0; n < 40; ++n) {
        longText += "This feature opens at a later level. ";
    }
    box->updateState(longText);
    eng::Label* message = box->getMessageLabel();
    // The getter returns the message as it was set, unaffected by wrapping or shrinking.
    EXPECT_EQ(box->getText(), longText);
    // Half a unit is allowed for rounding when the scale is worked out.
    EXPECT_LE(shownWidth(message), 600.0f + 0.5f);
    EXPECT_LE(shownHeight(message), 200.0f + 0.5f);
    EXPECT_GT(message->getStringNumLines(), 1) << "wrapped, not one shrunken line";

    // The label pointer fetched earlier is used again below, so updateState has to change the
    // existing label and not put a new one in its place.
    box->updateState("Opens at level 13");
    EXPECT_EQ(box->getText(), "Opens at level 13");
    EXPECT_EQ(message->getStringNumLines(), 1);
}

TEST_F(FunctionOffTipsBoxTest, OkCloseAndTheBackKeyEachCloseItByTheVerticalRemoveAnimation) {
    for (const std::string way : {"ok", "close", "back"}) {
        SCOPED_TRACE(way);
        FunctionOffTipsBox* box = show(FunctionOffTipsBox::createMe(""), 10, rootContent());
        ASSERT_NE(box, nullptr);
        // Holds the box through its removal, so that its parent can be checked afterwards.
        box->retain();
        // The resting position, copied before the animation starts, is what the later positions
        // are compared with.
        const eng::Vec2 at = box->getContentLayer()->getPosition();
        if (way == "back") {
            pressBack();
        } else {
            eng::ui::Button* button = way == "ok" ? box->getOkButton() : box->getCloseButton();
            const eng::Size size = button->getContentSize();
            // The button's middle is worked out in its own coordinates and converted to world
            // ones, so the tap still hits if the layer is moved or scaled.
            tapAt(button->convertToWorldSpace(eng::Vec2(size.width / 2.0f, size.height / 2.0f)));
        }
        // This point lies inside the animation: the box has moved but is still attached. After 0.5
        // seconds more it must be gone.
        advance(0.2);
        // Leaving upwards or downwards, never sideways, and still there.
        EXPECT_EQ(box->getParent(), rootContent());
        EXPECT_FLOAT_EQ(box->getContentLayer()->getPositionX(), at.x);
        EXPECT_NE(box->getContentLayer()->getPositionY(), at.y);
        advance(0.5);
        EXPECT_EQ(box->getParent(), nullptr);
        box->release();
    }
}

// Runs the same box on a screen of 1920 by 1080, where height and not width is the tight side.
class WideFunctionOffTipsBoxTest : public SettingsScreenTest {
protected:
    WideFunctionOffTipsBoxTest() : SettingsScreenTest(1920, 1080) {}
};

// The box keeps its design size where it fits and is scaled down, centred,
// where it does not: on a wide phone all of it, the close button too,
// stays on the screen.
TEST_F(WideFunctionOffTipsBoxTest, OnAWideScreenTheBoxIsScaledDownJustEnoughToFitAndOnlyTheDimFollows) {
    FunctionOffTipsBox* box = show(FunctionOffTipsBox::createMe(""), 10);
    ASSERT_NE(box, nullptr);
    // Gives the opening animation time to end, so the scale and the position are measured at rest.
    advance(0.6);
    const eng::Size view = box->getContentSize();
    ASSERT_GT(view.width, view.height);
    eng::Layer* content = box->getContentLayer();
    EXPECT_LT(content->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(content->getPositionX(), view.width / 2.0f);
    // What is drawn is measured, not the content size: the close button's centre is 30 from the
    // layer's top and right edges, so the button can reach past them. The result is converted to
    // the box's coordinates to be comparable with its size.
    const eng::Rect drawn = Vesk_UI_Helper::getWorldToNodeBox(box, PopupFrame::drawnWorldBox(content));
    EXPECT_GE(drawn.getMinY(), -0.01f);
    EXPECT_LE(drawn.getMaxY(), view.height + 0.01f);
    EXPECT_GE(drawn.getMinX(), -0.01f);
    EXPECT_LE(drawn.getMaxX(), view.width + 0.01f);
    // Just enough: it fills the height.
    EXPECT_NEAR(drawn.size.height, view.height, 0.5f);
    EXPECT_EQ(box->getShader()->getContentSize(), view);

    // At 2000 by 700 the 670 high design fits again, so the scale returns to 1 and goes no higher.
    // The centre moves to 1000, 350, and the dim covers the new size in full.
    box->changeSize(2000.0f, 700.0f, false, 1.0f);
    EXPECT_FLOAT_EQ(box->getContentLayer()->getScale(), 1.0f);
    expectAt(box->getContentLayer(), 1000.0f, 350.0f);
    EXPECT_EQ(box->getShader()->getContentSize(), eng::Size(2000.0f, 700.0f));
}

}  // namespace
