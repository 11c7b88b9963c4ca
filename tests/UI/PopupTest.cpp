/*
 * Drives popups, button dialogs, the waiting dialog and the dim touch-blocking layer with
 * simulated taps and stepped time. A popup comes from a factory, is added to the scene or to a
 * layer of the root game layer, and is then tapped or advanced before its state is read. A
 * counting node below the popups shows whether a touch was swallowed. Touch priorities come from
 * one counter shared by the whole class, so the test that checks exact numbers resets it first.
 * Dialog parts are set before the dialog is added, because the container takes them in at that
 * point.
 */
#include <gmock/gmock.h>

#include "UI/GameDialog.h"
#include "UI/GamePopupLayer.h"
#include "UI/Shader.h"
#include "UI/WaitingDialog.h"
#include "UIKitFixture.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "core/EventDispatcher.h"
#include "GameData/GameData.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/Label.h"
#include "core/EventListenerTouchOneByOne.h"
#include "render/Menu.h"
#include "render/MenuItem.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "ui/Widget.h"

namespace {

// Gives the tests the class-wide priority counter.
class PopupProbe : public GamePopupLayer {
public:
    // The counter is static and keeps falling as popups are made, so without this reset the exact
    // priorities would depend on which tests ran earlier in the process.
    static void resetPriority() { m_nPriority = -128; }
};

// Counts the touches that reach the node below the popups.
class CountingLayer {
public:
    // The listener's lambda keeps the address of this object, so it must not be copied or moved
    // and has to outlive the taps it counts.
    explicit CountingLayer(eng::Node* parent) {
        listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++began;
            return true;
        };
        node = eng::Node::create();
        parent->addChild(node, -1);
        // This listener is ordered by the scene graph, while popups use negative fixed priorities
        // and hear a touch earlier. The count therefore grows only for touches that the popups let
        // pass.
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    eng::Node* node = nullptr;
    eng::EventListenerTouchOneByOne* listener = nullptr;
    int began = 0;
};

class PopupTest : public UIKitTest {};

TEST_F(PopupTest, EachNewPopupListensBelowEveryEarlierOne) {
    PopupProbe::resetPriority();
    GamePopupLayer* first = GamePopupLayer::create();
    GamePopupLayer* second = GamePopupLayer::createWithColor(eng::Color4B(0, 0, 0, 130));
    GamePopupLayer* third = GamePopupLayer::createInfo(eng::Node::create());
    ASSERT_TRUE(first && second && third);
    // The counter is lowered before it is used: starting from -128, the three popups get -129,
    // -130 and -131. A lower number is heard earlier, which puts the newest popup first.
    EXPECT_EQ(first->getTouchListener()->getFixedPriority(), -129);
    EXPECT_EQ(second->getTouchListener()->getFixedPriority(), -130);
    EXPECT_EQ(third->getTouchListener()->getFixedPriority(), -131);
    EXPECT_TRUE(first->getTouchListener()->isSwallowTouches());

    // The newest popup hears a touch first and swallows it.
    scene()->addChild(first);
    scene()->addChild(second);
    CountingLayer below(scene());
    input()->tap(100, 100);
    EXPECT_EQ(below.began, 0);
}

TEST_F(PopupTest, TouchesInsideTheBoxAreClaimedExceptInTouchThroughCircles) {
    GamePopupLayer* popup = GamePopupLayer::createWithColor(eng::Color4B(0, 0, 0, 0));
    ASSERT_NE(popup, nullptr);
    // With its corner at (100, 100) the box covers 100 to 500 on both axes, so x = 99 and x = 501
    // miss it by one.
    popup->setContentSize(eng::Size(400, 400));
    popup->setPosition(100, 100);
    scene()->addChild(popup);
    // Circle centres use the same coordinates as the taps, not the popup's own. Measured from the
    // popup's corner, this centre would lie at (300, 300), yet the tap at (200, 200) is the one
    // that passes through.
    popup->addTouchArea(eng::Vec2(200, 200), 50);
    popup->addTouchArea(eng::Vec2(400, 400), 20);
    CountingLayer below(scene());

    struct Case {
        float x, y;
        bool claimed;
    };
    const Case cases[] = {
        {150, 150, true},   // inside the box, outside both circles
        {99, 300, false},   // left of the box
        {501, 300, false},  // right of the box
        {200, 200, false},  // the first circle's centre
        {250, 200, false},  // exactly on the first circle's edge
        {251, 200, true},   // just outside it
        {410, 405, false},  // inside the second circle
        {400, 421, true},   // outside the second circle
    };
    for (const Case& c : cases) {
        // The counter is never reset between cases; a tap counts as claimed when it leaves the
        // number as it was.
        const int before = below.began;
        input()->tap(c.x, c.y);
        EXPECT_EQ(below.began == before, c.claimed) << "touch at " << c.x << ", " << c.y;
    }
}

TEST_F(PopupTest, ResizeScalesChildPositionsAndTakesTheNewSize) {
    GamePopupLayer* popup = GamePopupLayer::create();
    ASSERT_NE(popup, nullptr);
    popup->setContentSize(eng::Size(300, 200));
    eng::Node* centre = eng::Node::create();
    centre->setPosition(150, 100);
    centre->setScale(0.5f);
    eng::Node* corner = eng::Node::create();
    corner->setPosition(300, 0);
    popup->addChild(centre);
    popup->addChild(corner);

    // Both sides double (600 / 300 and 400 / 200), so (150, 100) becomes (300, 200). Only
    // positions follow the ratio; the child's own scale stays 0.5.
    popup->changeSize(600, 400);
    EXPECT_EQ(popup->getContentSize(), eng::Size(600, 400));
    EXPECT_EQ(centre->getPosition(), eng::Vec2(300, 200));
    EXPECT_EQ(centre->getScale(), 0.5f);
    EXPECT_EQ(corner->getPosition(), eng::Vec2(600, 0));

    // A popup of no size keeps its children where they are.
    popup->setContentSize(eng::Size(0, 0));
    // With an old size of 0 there is no ratio of new to old, so the positions from the first
    // resize must survive.
    popup->changeSize(100, 100);
    EXPECT_EQ(corner->getPosition(), eng::Vec2(600, 0));
}

TEST_F(PopupTest, WaitingPopupCentresItsNodeAndTheRootLayerResizesIt) {
    eng::Node* spinner = eng::Node::create();
    GamePopupLayer* popup = GamePopupLayer::createWaitingWithColor(spinner, eng::Color4B(0, 0, 0, 100));
    ASSERT_NE(popup, nullptr);
    const eng::Size size = popup->getContentSize();
    EXPECT_EQ(spinner->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(spinner->getPosition(), eng::Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(popup->getOpacity(), 100);
    gameLayer()->addSystemDialog(popup, 0, false);
    EXPECT_EQ(popup->getContentSize(), Abs_Vesk_UI_View::m_csVisibleArea);
}

// The game state's waiting dialog: the waiting armature playing on a dim
// popup of the system-dialog layer, for at least 10 s unless removed.
TEST_F(PopupTest, TheWaitingDialogStaysAtLeastTenSecondsUnlessRemoved) {
    WaitingDialog::install();
    eng::LayerColor* layer = gameLayer()->getSystemDialogLayer();
    // The 3 s asked for are below the minimum, so the dialog is still there after 9.9 s and gone
    // after 10.1 s.
    GameData::getInstance()->showWaitDlg(3.0f);
    ASSERT_EQ(layer->getChildren().size(), 1u);
    auto* popup = dynamic_cast<GamePopupLayer*>(layer->getChildren().front());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getOpacity(), 130);
    EXPECT_EQ(popup->getColor(), eng::Color3B(0, 0, 0));
    ASSERT_EQ(popup->getChildren().size(), 1u);
    auto* armature = dynamic_cast<eng::Armature*>(popup->getChildren().front());
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getArmatureName(), "ani_prop_waiting");
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    advance(9.9);
    EXPECT_EQ(layer->getChildren().size(), 1u);
    advance(0.2);
    EXPECT_TRUE(layer->getChildren().empty());

    // 30 s is above the minimum and is used as given: the dialog is still up at 29.9 s, where
    // removeWaitDlg() takes it away at once, with no further frame needed.
    GameData::getInstance()->showWaitDlg(30.0f);
    advance(29.9);
    EXPECT_EQ(layer->getChildren().size(), 1u);
    GameData::getInstance()->removeWaitDlg();
    EXPECT_TRUE(layer->getChildren().empty());
    WaitingDialog::uninstall();
}

// Derives from eng::Ref so that it can be the target of a popup callback. A null sender is noted
// as -100, which differs from both the initial 0 and the button tags 10 to 12.
struct Recorder : eng::Ref {
    void onPress(eng::Node* sender, GamePopupLayer* popup) {
        lastTag = sender != nullptr ? sender->getTag() : -100;
        lastPopup = popup;
    }
    int lastTag = 0;
    GamePopupLayer* lastPopup = nullptr;
};

class GameDialogTest : public UIKitTest {
protected:
    // Builds the dialog but does not add it, so a test can still set a title, text or background.
    // Returns null when creation fails, which callers must check.
    GameDialog* makeDialog() {
        GameDialog* dialog = GameDialog::createWithColor(eng::Color4B(0, 0, 0, 130));
        if (dialog == nullptr) {
            return nullptr;
        }
        dialog->setContentSize(eng::Size(1000, 800));
        dialog->setBG9("dialog_bg.png", eng::Size(600, 300));
        for (int i = 0; i < 3; ++i) {
            dialog->addButton("button_100.png", "button_100.png", "OK", 10 + i);
        }
        return dialog;
    }
};

TEST_F(GameDialogTest, ButtonsShareTheContainerWidthWithEqualGaps) {
    GameDialog* dialog = makeDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getMenuButton()->getChildrenCount(), 3u);
    scene()->addChild(dialog);
    eng::Node* container = dialog->getContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getContentSize(), eng::Size(600, 300));
    const auto& buttons = dialog->getMenuButton()->getChildren();
    // Each of the three buttons gets 600 / 3 = 200 of the width and starts 50 into its share: 50,
    // 250, 450. With the anchor at (0, 0) these are left edges.
    const float xs[] = {50, 250, 450};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons.at(i)->getPosition(), eng::Vec2(xs[i], 20)) << "button " << i;
        EXPECT_EQ(buttons.at(i)->getAnchorPoint(), eng::Vec2(0, 0));
    }
    // Horizontally this is the middle of the 1000-wide dialog; vertically it is 100 above the
    // middle of its 800.
    EXPECT_EQ(container->getPosition(), eng::Vec2(500, 500));
    // The pop-in: from 0 over 1.25 back to 1 within 0.25 s.
    EXPECT_EQ(container->getScale(), 0.0f);
    // This falls near the peak, and the exact value depends on the frame, hence the tolerance.
    // After 0.35 s in all the action is over and the scale must be exactly 1.
    advance(0.15);
    EXPECT_NEAR(container->getScale(), 1.25f, 0.05f);
    advance(0.2);
    EXPECT_EQ(container->getScale(), 1.0f);
}

TEST_F(GameDialogTest, LayoutRunsOnceAndAPressCallsBackThenRemovesTheDialog) {
    GameDialog* dialog = makeDialog();
    ASSERT_NE(dialog, nullptr);
    // The test needs its own reference: the dialog is taken off its layer and added again, and is
    // read once more after the press has removed it. The release() at the end balances this.
    dialog->retain();
    gameLayer()->addDialog(dialog, false);
    eng::Node* container = dialog->getContainer();
    advance(0.5);
    gameLayer()->getDialogLayer()->removeChild(dialog, false);
    gameLayer()->addDialog(dialog, false);
    EXPECT_EQ(dialog->getContainer(), container);
    EXPECT_EQ(container->getScale(), 1.0f) << "no second pop-in";

    Recorder recorder;
    // The cast turns a Recorder method into the general callback type, which is valid only because
    // the target passed with it really is a Recorder.
    dialog->setCallbackFunc(&recorder, static_cast<GamePopupLayer::SEL_PopupCallback>(&Recorder::onPress));
    eng::Node* middle = dialog->getMenuButton()->getChildren().at(1);
    ASSERT_TRUE(input()->tapNode(middle));
    EXPECT_EQ(recorder.lastTag, 11);
    EXPECT_EQ(recorder.lastPopup, dialog);
    EXPECT_EQ(dialog->getParent(), nullptr);
    step();
    dialog->release();
}

TEST_F(GameDialogTest, ContentTextLeavesRoomForItsIcon) {
    GameDialog* dialog = GameDialog::createWithColor(eng::Color4B(0, 0, 0, 130));
    ASSERT_NE(dialog, nullptr);
    dialog->setContentSize(eng::Size(1000, 800));
    eng::Label* title = dialog->setTitleText("Title", 25);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getMaxLineWidth(), 850);
    EXPECT_EQ(title->getScale(), 0.5f);
    // The 100 is the 10 % margin of the 1000-wide dialog. The 40 and 8 are taken off only when the
    // icon loads, so a missing file gives 900 - 100 = 800.
    eng::Label* text = dialog->setContentText("Some words", 50, "icon_40.png");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(dialog->getIcon(), nullptr);
    EXPECT_EQ(text->getMaxLineWidth(), 752);  // 900 - (100 + 40 + 8)
    // Without a loadable icon only the 10 % margin is kept.
    EXPECT_EQ(dialog->setContentText("x", 50, "missing.png")->getMaxLineWidth(), 800);
    dialog->setBG("missing.png");
    EXPECT_EQ(dialog->getSpriteBackGround(), nullptr);
}

TEST_F(GameDialogTest, TitleIconAndTextStandAtFixedPartsOfTheContainer) {
    struct Case {
        const char* name;
        const char* iconFile;
        bool withIcon;
        eng::Vec2 textPosition;
        eng::Vec2 textAnchor;
    };
    // The container is the 9-slice background's 600 x 300.
    const Case cases[] = {
        {"with an icon", "icon_40.png", true, {570, 162}, {1.0f, 0.5f}},
        {"without an icon", "", false, {300, 162}, {0.5f, 0.5f}},
    };
    // In the 600 x 300 container the icon stands at x = 30, a tenth of the height, and the text's
    // right edge at 600 - 30 = 570. Without an icon the text is centred at 300. Both stand at 162,
    // which is 0.54 of the height.
    for (const Case& c : cases) {
        GameDialog* dialog = makeDialog();
        ASSERT_NE(dialog, nullptr);
        // With both backgrounds the container takes the 9-slice one's size.
        dialog->setBG("dialog_bg.png");
        ASSERT_NE(dialog->getSpriteBackGround(), nullptr);
        eng::Label* title = dialog->setTitleText("Title", 50);
        eng::Label* text = dialog->setContentText("Some words", 50, c.iconFile);
        ASSERT_TRUE(title && text) << c.name;
        scene()->addChild(dialog);
        eng::Node* container = dialog->getContainer();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->getContentSize(), eng::Size(600, 300)) << c.name;
        EXPECT_EQ(dialog->getSpriteBackGround()->getParent(), container);
        EXPECT_EQ(dialog->getSprite9BackGround()->getParent(), container);
        EXPECT_EQ(title->getParent(), container);
        EXPECT_EQ(title->getPosition(), eng::Vec2(300, 268)) << c.name;
        EXPECT_EQ(title->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));
        EXPECT_EQ(text->getPosition(), c.textPosition) << c.name;
        EXPECT_EQ(text->getAnchorPoint(), c.textAnchor) << c.name;
        // Asserted rather than expected, since the block below reads the icon through its pointer.
        ASSERT_EQ(dialog->getIcon() != nullptr, c.withIcon) << c.name;
        if (c.withIcon) {
            // The icon's x comes from the container's height.
            EXPECT_EQ(dialog->getIcon()->getPosition(), eng::Vec2(30, 162));
            EXPECT_EQ(dialog->getIcon()->getAnchorPoint(), eng::Vec2(0.0f, 0.5f));
        }
        dialog->removeFromParent();
    }
}

TEST_F(GameDialogTest, ACallbackWithoutTargetStillRemovesTheDialog) {
    GameDialog* dialog = makeDialog();
    ASSERT_NE(dialog, nullptr);
    gameLayer()->addDialog(dialog, false);
    // No target was set, so there is nothing to call, but a dialog removes itself all the same.
    // The plain popup below has no such step and stays on its layer.
    dialog->doCallBack(nullptr);
    EXPECT_EQ(dialog->getParent(), nullptr);
    step();

    GamePopupLayer* popup = GamePopupLayer::create();
    gameLayer()->addDialog(popup, false);
    popup->doCallBack(nullptr);
    EXPECT_NE(popup->getParent(), nullptr) << "a plain popup stays";
}

TEST_F(PopupTest, ShaderSizesItsTouchWidgetAndSwallowsTouches) {
    Shader* shader = Shader::create(eng::Color4B(0, 0, 0, 130));
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(log().contains("Shader::initWithColor"));
    EXPECT_EQ(shader->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    // Size and position set on the shader are handed on to its touch widget; if they were not, the
    // dim area and the area that blocks touches would drift apart.
    shader->setContentSize(eng::Size(720, 1280));
    shader->setPosition(360, 640);
    eng::ui::Widget* widget = shader->getTouchWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getContentSize(), eng::Size(720, 1280));
    EXPECT_EQ(widget->getPosition(), eng::Vec2(360, 640));
    EXPECT_TRUE(widget->isTouchEnabled());

    scene()->addChild(shader, 1);
    CountingLayer below(scene());
    // The shader covers 0 to 720 by 0 to 1280, and the two taps lie near opposite corners, so a
    // widget left small or misplaced would let one through.
    input()->tap(10, 10);
    input()->tap(700, 1200);
    EXPECT_EQ(below.began, 0);
}

}  // namespace
