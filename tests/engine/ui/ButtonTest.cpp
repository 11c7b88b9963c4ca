/*
 * Puts buttons, images, bars and bitmap texts through setters and touches and checks what comes
 * out: sizes, touch events, log lines and the renderer's records of a drawn frame. The drawing
 * tests name a widget, add it to the scene, run step() and then look its records up by that name,
 * so a change to the widget needs another step() before it can be seen. Touch events gather in the
 * list that record() returns by reference, and the tests clear it between phases so that each
 * check sees only its own touches.
 */
#include <gmock/gmock.h>

#include <functional>

#include "core/Renderer.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "base/Log.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/TextBMFont.h"
#include "UIArt.h"

namespace eng {
namespace ui {
namespace {

using testing::ElementsAre;
using T = Widget::TouchEventType;

class ButtonTest : public UIArtFixture {
protected:
    // The name is the key under which the renderer's records are found. The 100 x 50 normal
    // picture is centred on (400, 300) and covers (350, 275) to (450, 325), so the touches at
    // (400, 300) hit it.
    Button* makeButton() {
        Button* b = Button::create("btn_ok.png", "btn_ok_down.png", "btn_ok_off.png", TextureResType::PLIST);
        b->setName("BtnOk");
        b->setPosition(400, 300);
        scene->addChild(b);
        return b;
    }

    // The frame the button's drawn picture shows after one frame.
    std::string drawnFrame() {
        // The frame has to run before the lookup, or the records would not yet show the latest
        // state.
        step();
        auto records = director->getRenderer()->findRecordsByName("BtnOk");
        // Any count but one comes back as text such as "<0 records>", so a failed comparison tells
        // how many were found and an empty list is never indexed.
        return records.size() == 1 ? records[0].key : "<" + std::to_string(records.size()) + " records>";
    }
};

TEST_F(ButtonTest, SizeFollowsTheNormalPicture) {
    Button* b = makeButton();
    EXPECT_EQ(b->getContentSize(), Size(100, 50));
    // While the size adapts to the content, a newly loaded normal picture sets it again, whether
    // it comes from a frame or from a file.
    b->loadTextureNormal("icon_loding3.png", TextureResType::PLIST);
    EXPECT_EQ(b->getContentSize(), Size(200, 20));
    b->loadTextureNormal(UIArt::fixture("img/btn_off.png"), TextureResType::LOCAL);
    EXPECT_EQ(b->getContentSize(), Size(120, 40));

    // Nine-slice: the size given holds, and the picture is resized to it.
    b->setScale9Enabled(true);
    b->setContentSize(Size(270, 113));
    b->setScale(0.7f);
    // The scale does not enter the content size; it only affects the box that touches are tested
    // against.
    EXPECT_EQ(b->getContentSize(), Size(270, 113));
    auto* nine = dynamic_cast<Scale9Sprite*>(b->getRendererNormal());
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getContentSize(), Size(270, 113));
    auto& events = record(b);
    // The scaled width is 270 * 0.7 = 189, so the right edge lies at 400 + 94.5 = 494.5. This tap
    // lands at 493.5 and the next at 496.5, and only the first may add events.
    input()->tap(400 + 270 * 0.7f / 2 - 1, 300);  // inside the scaled box
    input()->tap(400 + 270 * 0.7f / 2 + 2, 300);  // outside it
    EXPECT_THAT(events, ElementsAre(T::BEGAN, T::ENDED));

    // Switching adaptation off keeps the picture's size until a size is set.
    Button* plain = Button::create("btn_ok.png", "", "", TextureResType::PLIST);
    plain->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(plain->getContentSize(), Size(100, 50));
    plain->setContentSize(Size(30, 30));
    EXPECT_EQ(plain->getContentSize(), Size(30, 30));
    // The picture is 100 wide and the size set is 30, so the horizontal scale is 30 / 100 = 0.3.
    EXPECT_FLOAT_EQ(plain->getRendererNormal()->getScaleX(), 0.3f) << "the plain picture is stretched";

    // Empty names still give a usable button: it has no renderer and no size, but touch stays on.
    Button* empty = Button::create("", "", "");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    EXPECT_EQ(empty->getRendererNormal(), nullptr);
    EXPECT_TRUE(empty->isTouchEnabled());
}

TEST_F(ButtonTest, ThePictureNamesAreTheLastLoaded) {
    Button* b = Button::create("btn_ok.png", "btn_ok2.png", "", TextureResType::PLIST);
    ASSERT_NE(b, nullptr);
    // An empty name replaces the earlier one as well, so the pressed name goes from btn_ok2.png to
    // empty instead of keeping its old value.
    b->loadTextures("btn_close.png", "", "btn_ok.png", TextureResType::PLIST);
    EXPECT_EQ(b->getNormalTextureName(), "btn_close.png");
    EXPECT_EQ(b->getPressedTextureName(), "");
    EXPECT_EQ(b->getDisabledTextureName(), "btn_ok.png");
}

TEST_F(ButtonTest, BrightChangesTheLookOnlyEnabledAlsoTheTouch) {
    Button* b = makeButton();
    auto& events = record(b);
    EXPECT_EQ(drawnFrame(), "btn_ok.png");

    // Began and ended are sent separately so that the pressed look can be drawn and checked
    // between them.
    input()->injectTouchBegan(1, 400, 300);
    EXPECT_EQ(b->getLook(), Button::Look::PRESSED);
    EXPECT_EQ(drawnFrame(), "btn_ok_down.png");
    input()->injectTouchEnded(1, 400, 300);
    EXPECT_EQ(drawnFrame(), "btn_ok.png");

    b->setBright(false);
    EXPECT_EQ(drawnFrame(), "btn_ok_off.png");
    events.clear();
    input()->tap(400, 300);
    EXPECT_THAT(events, ElementsAre(T::BEGAN, T::ENDED)) << "not bright, still touchable";
    // The tap went through a press and a release, and neither may replace the disabled picture
    // while the button is not bright.
    EXPECT_EQ(drawnFrame(), "btn_ok_off.png");

    b->setBright(true);
    b->setBrightStyle(Widget::BrightStyle::NORMAL);
    EXPECT_EQ(drawnFrame(), "btn_ok.png");

    b->setEnabled(false);
    EXPECT_EQ(drawnFrame(), "btn_ok_off.png");
    events.clear();
    input()->tap(400, 300);
    EXPECT_TRUE(events.empty()) << "disabled takes no touches";

    b->setEnabled(true);
    EXPECT_EQ(drawnFrame(), "btn_ok.png");

    // Disabled while pressed: the touch ends there, and enabled again the
    // button looks normal, not pressed.
    input()->injectTouchBegan(1, 400, 300);
    EXPECT_EQ(b->getLook(), Button::Look::PRESSED);
    b->setEnabled(false);
    // Cleared after the disabling, so the BEGAN already recorded does not count and only an event
    // caused by the release would fail the check.
    events.clear();
    input()->injectTouchEnded(1, 400, 300);
    EXPECT_TRUE(events.empty());
    b->setEnabled(true);
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->getLook(), Button::Look::NORMAL);
    EXPECT_EQ(drawnFrame(), "btn_ok.png");
    // The same when its touch is switched off while pressed.
    input()->injectTouchBegan(1, 400, 300);
    b->setTouchEnabled(false);
    events.clear();
    input()->injectTouchEnded(1, 400, 300);
    EXPECT_TRUE(events.empty());
    // Checked before touch is switched on again: switching it off must itself drop the pressed
    // look, since the release no longer reaches the button.
    EXPECT_EQ(b->getLook(), Button::Look::NORMAL);
    b->setTouchEnabled(true);

    // Without a disabled or pressed picture the normal one shows.
    b->loadTextures("btn_ok.png", "", "", TextureResType::PLIST);
    // Not bright would call for the disabled picture, but its name is now empty, so the drawn key
    // falls back to btn_ok.png.
    b->setBright(false);
    EXPECT_EQ(drawnFrame(), "btn_ok.png");
}

TEST_F(ButtonTest, AMissingPictureOrFontLogsOneLineHoweverTheWidgetIsSetUp) {
    // Each case creates a widget whose picture or font is missing and may then change it. A setter
    // that tried the load again would add a second line and fail the count.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* logged;
    } cases[] = {
        {"image file", [] { ImageView::create("img/none.png"); }, "img/none.png"},
        {"image frame", [] { ImageView::create("none.png", TextureResType::PLIST); }, "none.png"},
        {"image resized",
         [] {
             ImageView* v = ImageView::create("img/none.png");
             v->ignoreContentAdaptWithSize(false);
             v->setContentSize(Size(10, 10));
         },
         "img/none.png"},
        {"button turned nine-slice",
         [] {
             Button* b = Button::create("img/none.png");
             b->setScale9Enabled(true);
             b->setContentSize(Size(10, 10));
             b->setScale9Enabled(false);
         },
         "img/none.png"},
        {"button with one picture for every state",
         [] { Button::create("img/none.png", "img/none.png", "img/none.png"); }, "img/none.png"},
        {"bar", [] { LoadingBar::create("none.png", 100.0f, TextureResType::PLIST)->setPercent(50); }, "none.png"},
        {"font text changed", [] { TextBMFont::create("12", "fonts/none.fnt")->setString("3"); }, "fonts/none.fnt"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, opened before the widget is created, keeps the counts
        // apart.
        LogCapture log;
        c.setUp();
        // The frame runs inside the capture, so a line logged while drawing would count too.
        step();
        EXPECT_EQ(log.lineCount(), 1) << c.what << ": " << log.text();
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << log.text();
    }
}

TEST_F(ButtonTest, PictureRecordsFollowOpacityAndFlip) {
    Button* b = makeButton();
    // Fully transparent widgets still leave a draw record, which is what lets the opacity be
    // checked here.
    b->setOpacity(0);
    b->setFlippedX(true);
    step();
    auto records = director->getRenderer()->findRecordsByName("BtnOk");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].opacity, 0);
    // The flip is not a field of the record itself; it is read from the sprite's own payload type,
    // hence the cast.
    auto* info = dynamic_cast<const SpriteDrawInfo*>(records[0].payload.get());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->flippedX);
    EXPECT_EQ(records[0].worldRect, Rect(350, 275, 100, 50));
    // Transparent, and still hit.
    auto& events = record(b);
    input()->tap(400, 300);
    EXPECT_THAT(events, ElementsAre(T::BEGAN, T::ENDED));
}

TEST_F(ButtonTest, LoadingBarDrawsTheLeftPercent) {
    // The 200 x 20 bar centred on (400, 300) spans x 300 to 500. From the left, 42.5 percent keeps
    // 200 * 0.425 = 85 points starting at 300; from the right, 25 percent keeps 50 points starting
    // at 450.
    struct Case {
        float percent;
        LoadingBar::Direction direction;
        Rect clip;
    } cases[] = {
        {42.5f, LoadingBar::Direction::LEFT, Rect(300, 290, 85, 20)},
        {100.0f, LoadingBar::Direction::LEFT, Rect(300, 290, 200, 20)},
        {25.0f, LoadingBar::Direction::RIGHT, Rect(450, 290, 50, 20)},
        {150.0f, LoadingBar::Direction::LEFT, Rect(300, 290, 200, 20)},
    };
    for (const Case& c : cases) {
        LoadingBar* bar = LoadingBar::create("icon_loding3.png", 0.0f, TextureResType::PLIST);
        bar->setName("Bar");
        bar->setPosition(400, 300);
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        scene->addChild(bar);
        // Matters for the 150 case, where the percent is capped and the clip is that of a full
        // bar.
        EXPECT_LE(bar->getPercent(), 100.0f);
        step();
        auto records = director->getRenderer()->findRecordsByName("Bar");
        ASSERT_EQ(records.size(), 1u) << c.percent;
        EXPECT_EQ(records[0].key, "icon_loding3.png");
        EXPECT_EQ(records[0].worldRect, Rect(300, 290, 200, 20));
        // The whole picture is recorded at every percent and only the clip rectangle narrows it,
        // even at 100, where the two are equal.
        EXPECT_TRUE(records[0].clipped);
        EXPECT_EQ(records[0].clipRect, c.clip) << c.percent;
        // Every bar has the same name, so this one must leave the scene or the next case would
        // find two records.
        bar->removeFromParent();
    }
    LoadingBar* empty = LoadingBar::create("icon_loding3.png", 0.0f, TextureResType::PLIST);
    empty->setName("Bar");
    scene->addChild(empty);
    step();
    EXPECT_TRUE(director->getRenderer()->findRecordsByName("Bar").empty()) << "0 percent draws nothing";
}

}  // namespace
}  // namespace ui
}  // namespace eng
