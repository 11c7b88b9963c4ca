// The message box on a running game: its build and layout, the calling
// order of its callers, the closing order (animation, callback while still
// in the tree, removal), the box that stays open, the back key and the
// button skins.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "UI/CustomAlert.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/LayerColor.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "support/ScreenTest.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

// Fixture whose callbacks don't act on the box but note its state at the moment they run. The
// closing order can then be checked afterwards from the calls list, even when the box has already
// left the tree.
class CustomAlertTest : public orbis::test::ScreenTest {
protected:
    // What a callback saw when it ran.
    struct Call {
        std::string which;
        // Clock reading from elapsed(), in seconds; subtract a reading taken before the tap to get
        // the delay.
        double at;
        bool inTree;
        // Height of the panel when the callback ran, or -1 when the box has no content layer.
        float contentY;
    };

    // The returned callback holds a plain pointer to the fixture and a copy of the name, so it
    // must not run after the test has ended.
    CustomAlertCallback recorder(const std::string& which) {
        return [this, which](CustomAlert* box) {
            calls.push_back(Call{which, elapsed(), box->getParent() != nullptr,
                                 box->getContentLayer() != nullptr ? box->getContentLayer()->getPositionY() : -1.0f});
        };
    }

    // A filled box on the home view; the enter animation has run.
    CustomAlert* addBox(const std::string& second = "Stay", bool closeOnButton = true) {
        CustomAlert* box = CustomAlert::createMe("");
        EXPECT_NE(box, nullptr);
        // A fatal ASSERT can't be used in a function that returns a value, so the failure is
        // recorded above and null goes back; callers assert on the result themselves.
        if (box == nullptr) {
            return nullptr;
        }
        box->m_bCloseOnButton = closeOnButton;
        box->updateAlertView("Leave the level? Your moves will be lost.", "Quit", recorder("first"), second,
                             recorder("second"));
        home()->addChild(box, 10);
        // The entrance is over by 0.45 s, so after this wait the panel stands still and taps land
        // on the buttons.
        advance(0.5);
        return box;
    }
    bool inHome(CustomAlert* box) const { return box->getParent() == home(); }
    eng::Vec2 centre() const {
        const eng::Size& size = home()->getContentSize();
        return eng::Vec2(size.width / 2.0f, size.height / 2.0f);
    }

    std::vector<Call> calls;
};

TEST_F(CustomAlertTest, TheBuildDimsTheScreenAndDropsThePanelInFromAbove) {
    const int swooshes = effectPlays("fx_6");
    CustomAlert* box = CustomAlert::createMe("");
    ASSERT_NE(box, nullptr);
    // The sound belongs to creation: it has been counted here, before the box is added to any
    // parent.
    EXPECT_EQ(effectPlays("fx_6"), swooshes + 1);
    EXPECT_TRUE(box->m_bCloseOnButton);
    EXPECT_EQ(box->getViewType(), "CustomAlert");
    EXPECT_EQ(box->getParameter(), "");
    expectLayoutMatchesLookups("CustomAlert.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
    // The dim layer is the first child, black at 180, over the whole view.
    ASSERT_FALSE(box->getChildren().empty());
    auto* dim = dynamic_cast<eng::LayerColor*>(box->getChildren().at(0));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(dim->getOpacity(), 180);
    EXPECT_EQ(dim->getContentSize(), home()->getContentSize());

    eng::ui::Layout* content = box->getContentLayer();
    ASSERT_NE(content, nullptr);
    home()->addChild(box, 10);
    // Checked before any time passes, so the panel has to start above the top edge and not jump
    // there on the first frame.
    EXPECT_GT(content->getPositionY(), home()->getContentSize().height);
    advance(0.45);
    EXPECT_EQ(content->getPosition(), centre());
    expectFramesExist(
        {"btn_ok.png", "btn_ok2.png", "btn_connect.png", "btn_connect2.png", "btn_play.png", "btn_play2.png"});
    expectEffectsExist({"fx_5", "fx_6"});
}

TEST_F(CustomAlertTest, FillingSetsTheTextsAndTwoButtons) {
    CustomAlert* box = addBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(textOf(box, "Message"), "Leave the level? Your moves will be lost.");
    // The widgets named "Retry" and "Cancel" hold the captions of the first and second button,
    // whatever wording the caller passes.
    EXPECT_EQ(textOf(box, "Retry"), "Quit");
    EXPECT_EQ(textOf(box, "Cancel"), "Stay");
    auto* caption = dynamic_cast<eng::ui::Text*>(widget(box, "Retry"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getFontName(), "DroidSans-Bold");
    EXPECT_EQ(caption->getTextColor(), eng::Color4B(255, 255, 255, 255));
    auto* message = dynamic_cast<eng::ui::Text*>(widget(box, "Message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getFontName(), "DroidSans");
    EXPECT_TRUE(widget(box, "ActionButton_2")->isVisible());
}

// An empty second caption means a box with one button. The first button moves to the middle of the
// panel's width and keeps its height, and the recorder passed for the second button must never
// run.
TEST_F(CustomAlertTest, AnEmptySecondTextLeavesOneCentredButtonAndDropsTheSecondCallback) {
    CustomAlert* box = addBox("");
    ASSERT_NE(box, nullptr);
    eng::ui::Widget* first = widget(box, "ActionButton_1");
    eng::ui::Widget* second = widget(box, "ActionButton_2");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(first->getPositionX(), box->getContentLayer()->getContentSize().width / 2.0f);
    EXPECT_EQ(first->getPositionY(), 80.0f);  // the layout's height
    // Where the second button stood, nothing answers.
    tapAt(second->getParent()->convertToWorldSpace(second->getPosition()));
    // Longer than the 0.4 s closing animation, so a callback set off by the tap would have shown
    // up by now.
    advance(0.6);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(inHome(box));
}

TEST_F(CustomAlertTest, ATapSlidesTheBoxAwayThenRunsTheCallbackWhileInTheTreeThenRemovesIt) {
    CustomAlert* box = addBox();
    ASSERT_NE(box, nullptr);
    // Read before the tap, so the 0.4 s measured below counts from the touch itself.
    const double tapped = elapsed();
    ASSERT_TRUE(tapWidget(box, "ActionButton_2"));
    EXPECT_TRUE(calls.empty());
    // The two waits enclose the end of the 0.4 s animation: at 0.35 s the box is still in place
    // with no callback run, at 0.45 s both the callback and the removal are done.
    advance(0.35);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(inHome(box));
    // Removal could drop the last reference and destroy the box; the extra one keeps getParent()
    // valid below and is given back at the end.
    box->retain();
    advance(0.1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].which, "second");
    EXPECT_NEAR(calls[0].at - tapped, 0.4, 0.02);
    EXPECT_TRUE(calls[0].inTree);
    // By then the panel had left above the top edge.
    EXPECT_GT(calls[0].contentY, home()->getContentSize().height);
    EXPECT_EQ(box->getParent(), nullptr);
    box->release();
}

TEST_F(CustomAlertTest, ASecondTapWhileTheBoxClosesRunsNoFurtherCallback) {
    CustomAlert* box = addBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(tapWidget(box, "ActionButton_1"));
    EXPECT_TRUE(box->isClosing());
    // Past the button's 0.2 s guard, still inside the 0.4 s animation; the
    // panel has only dipped so far.
    advance(0.05);
    ASSERT_TRUE(tapWidget(box, "ActionButton_2"));
    advance(0.2);
    // 0.05 s and 0.2 s have passed since the first tap on this button, so its own 0.2 s guard is
    // over while the 0.4 s animation still runs. What stops a second callback here is the closing
    // state, not the guard.
    ASSERT_TRUE(tapWidget(box, "ActionButton_1"));
    // Runs past the end of the animation, so that a callback queued by one of the later taps would
    // be counted too.
    advance(0.5);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].which, "first");
}

TEST_F(CustomAlertTest, AButtonWithoutACallbackOnlyClosesTheBox) {
    CustomAlert* box = CustomAlert::createMe("");
    ASSERT_NE(box, nullptr);
    // Filled twice: the empty first callback replaces the earlier one.
    box->updateAlertView("Saving...", "Wait", recorder("first"), "", nullptr);
    box->updateAlertView("Saved.", "OK", nullptr, "", nullptr);
    home()->addChild(box, 10);
    advance(0.5);
    box->retain();
    ASSERT_TRUE(tapWidget(box, "ActionButton_1"));
    advance(0.45);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_TRUE(calls.empty());
    box->release();
}

// With m_bCloseOnButton off, a tap leaves the box open and its callback is put off to the next
// frame. The box can be tapped again once the 0.2 s guard of the button has passed.
TEST_F(CustomAlertTest, ABoxThatStaysRunsTheCallbackOnTheNextFrameForEachTapOutsideTheGuard) {
    CustomAlert* box = addBox("Stay", false);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(tapWidget(box, "ActionButton_1"));
    EXPECT_TRUE(calls.empty());  // not inside the tap
    frames(1);
    ASSERT_EQ(calls.size(), 1u);
    // Within the 0.2 s guard the button takes no touch.
    advance(0.1);
    ASSERT_TRUE(tapWidget(box, "ActionButton_1"));
    frames(1);
    EXPECT_EQ(calls.size(), 1u);
    // About 0.25 s after the first tap but only 0.15 s after the refused one. The third tap
    // counts, so a refused tap doesn't start the guard anew.
    advance(0.15);
    ASSERT_TRUE(tapWidget(box, "ActionButton_1"));
    frames(1);
    EXPECT_EQ(calls.size(), 2u);
    // Well beyond the 0.4 s a closing box needs, so a close started by either accepted tap would
    // have removed it.
    advance(1.0);
    EXPECT_TRUE(inHome(box));
    EXPECT_FALSE(box->isClosing());
}

TEST_F(CustomAlertTest, TheBackKeyClosesWithoutACallbackAndIsIgnoredWhileAGuideRuns) {
    // The root layer gives the key to the top view of its content.
    CustomAlert* box = CustomAlert::createMe("");
    ASSERT_NE(box, nullptr);
    box->updateAlertView("Leave?", "Quit", recorder("first"), "Stay", recorder("second"));
    // Added to the game layer's content and not to the home view as in addBox(), since that is
    // where the back key looks for the top view.
    gameLayer()->getContentLayer()->addChild(box);
    advance(0.5);

    // While this flag is set the key press must leave the box neither closing nor removed; the
    // same press works once the flag is cleared.
    GameData::getInstance()->m_bGuideRunning = true;
    pressBack();
    advance(0.5);
    EXPECT_FALSE(box->isClosing());
    EXPECT_EQ(box->getParent(), gameLayer()->getContentLayer());

    GameData::getInstance()->m_bGuideRunning = false;
    box->retain();
    pressBack();
    advance(0.5);
    EXPECT_EQ(box->getParent(), nullptr);
    // Both buttons were given recorders, so an empty list shows that the back key chooses neither
    // of them.
    EXPECT_TRUE(calls.empty());
    box->release();
}

// doQuitEvent() called directly closes the box even with the guide flag set, unlike the back key
// in the test before. Neither recorder runs.
TEST_F(CustomAlertTest, QuittingClosesAlsoWhileAGuideRuns) {
    CustomAlert* box = addBox();
    ASSERT_NE(box, nullptr);
    GameData::getInstance()->m_bGuideRunning = true;
    box->retain();
    box->doQuitEvent();
    box->doQuitEvent();  // a closing box does not close twice
    advance(0.45);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_TRUE(calls.empty());
    box->release();
}

TEST_F(CustomAlertTest, ButtonColoursPickTheSkinsAndOtherValuesKeepTheLayouts) {
    // This local hides the fixture's frames() helper for the rest of the test.
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    struct Case {
        // Values passed for the first and second button. One that matches no ButtonColor constant
        // used here, such as 0, 4 or -1, leaves that button with the skin from the layout: {0, 4}
        // ends with "btn_ok.png" and "btn_connect.png".
        int first, second;
        const char* firstFrame;
        const char* secondFrame;
    };
    // The layout's skins: "btn_ok" first, "btn_connect" second.
    const Case cases[] = {
        {ButtonColor_Ok, ButtonColor_Play, "btn_ok.png", "btn_play.png"},
        {ButtonColor_Connect, ButtonColor_Ok, "btn_connect.png", "btn_ok.png"},
        {0, 4, "btn_ok.png", "btn_connect.png"},
        {ButtonColor_Play, -1, "btn_play.png", "btn_connect.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ", " + std::to_string(c.second));
        // A new box for each case, because an unknown value keeps the current skin and would
        // otherwise show the one set by the case before.
        CustomAlert* box = CustomAlert::createMe("");
        ASSERT_NE(box, nullptr);
        box->updateAlertView_ButtonColor(c.first, c.second);
        auto* first = dynamic_cast<eng::ui::Button*>(widget(box, "ActionButton_1"));
        auto* second = dynamic_cast<eng::ui::Button*>(widget(box, "ActionButton_2"));
        ASSERT_TRUE(first && second);
        auto* firstPicture = dynamic_cast<eng::Sprite*>(first->getRendererNormal());
        auto* secondPicture = dynamic_cast<eng::Sprite*>(second->getRendererNormal());
        ASSERT_TRUE(firstPicture && secondPicture);
        EXPECT_TRUE(firstPicture->isFrameDisplayed(frames->getSpriteFrameByName(c.firstFrame)));
        EXPECT_TRUE(secondPicture->isFrameDisplayed(frames->getSpriteFrameByName(c.secondFrame)));
    }
}

TEST_F(CustomAlertTest, ASizeChangeDuringTheEntranceCentresThePanelAtOnce) {
    CustomAlert* box = CustomAlert::createMe("");
    ASSERT_NE(box, nullptr);
    home()->addChild(box, 10);
    advance(0.1);
    eng::ui::Layout* content = box->getContentLayer();
    ASSERT_NE(content, nullptr);
    // Makes sure the panel is still on its way; without this the size change might be tested on a
    // box already at rest.
    ASSERT_NE(content->getPosition(), centre());
    // The new centre is half of each side: 600 / 2 = 300 and 1000 / 2 = 500.
    box->changeSize(600.0f, 1000.0f, false, 1.0f);
    EXPECT_NEAR(content->getPositionX(), 300.0f, 0.01f);
    EXPECT_NEAR(content->getPositionY(), 500.0f, 0.01f);
    // Time for the rest of the entrance. Had it not been stopped by the size change, it would
    // carry the panel on to the old centre.
    advance(0.5);
    EXPECT_NEAR(content->getPositionX(), 300.0f, 0.01f);
    EXPECT_NEAR(content->getPositionY(), 500.0f, 0.01f);
}

TEST_F(CustomAlertTest, TheRegistryMakesTheSameBoxAndOneNeverShownLeavesNothingBehind) {
    Abs_Vesk_UI_View* view = Vesk_Mgr_DynamicView::createView("CustomAlert", "");
    auto* box = dynamic_cast<CustomAlert*>(view);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->m_bCloseOnButton);
    ASSERT_NE(box->getContentLayer(), nullptr);
    // Dropped without being shown: its entrance, which never ran, goes
    // with it (the leak checker sees the panel otherwise).
    eng::ui::Layout* content = box->getContentLayer();
    // Keeps the panel alive beyond its box so that its reference count can be read.
    content->retain();
    frames(1);
    // The one reference left is the test's own; a higher count would mean the box or its unplayed
    // entrance still holds the panel.
    EXPECT_EQ(content->getReferenceCount(), 1u);
    content->release();
}

TEST_F(CustomAlertTest, ALayoutWithoutThePanelStillClosesInOrder) {
    // Written before createMe(), which loads the layout. It has the first button but no panel, no
    // texts and no second button, so the box must cope with each missing widget.
    writeFile("layouts/CustomAlert.json", R"({"version": "1.0.0.0", "root": {"kind": "Layout", "name": "Root",
        "size": [640, 1136], "children": [
          {"kind": "Button", "name": "ActionButton_1", "position": [320, 300], "size": [200, 80],
           "ignoreContentAdapt": false}]}})");
    CustomAlert* box = CustomAlert::createMe("");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(logLines("layout [CustomAlert.json]").size(), 5u);  // the panel, three texts, one button
    box->updateAlertView("No panel", "OK", recorder("first"), "", recorder("second"));
    home()->addChild(box, 10);
    advance(0.5);
    box->retain();
    ASSERT_TRUE(tapWidget(box, "ActionButton_1"));
    // With no panel to slide there is no 0.4 s to wait: the callback and the removal both come
    // within two frames, still in that order.
    frames(2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].inTree);
    EXPECT_EQ(box->getParent(), nullptr);
    box->release();
}

TEST_F(CustomAlertTest, ScreenshotOfAFilledBox) {
    CustomAlert* box = addBox();
    ASSERT_NE(box, nullptr);
    screenshot("CustomAlert_filled");
    // Dimmed black outside the panel, the panel's cream inside it.
    const Rgb outside = pixelAt(box, eng::Vec2(20.0f, 100.0f));
    // Black at opacity 180 lets through 75/255 of what lies behind, about 29%, so a sum below 30
    // also needs a dark background at this point.
    EXPECT_LT(outside.r + outside.g + outside.b, 30);
    const Rgb inside = pixelAt(box->getContentLayer(), eng::Vec2(20.0f, 400.0f));
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 243);
}

}  // namespace
