// The board frame: its pieces at their design places, the light strips and
// bonus bands following a new content width while the inner layout keeps
// its size, the bonus bands' fades, and pieces whose pictures are missing.

#include <gmock/gmock.h>

#include <string>

#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_GlassPanel.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "support/ScreenTest.h"
#include "ui/Layout.h"

namespace {

// Every test here builds the frame from pictures in the shared sprite frame cache, so the play
// screen's sheet is added before each test and taken out after it. That also lets a test drop
// single pictures from the cache, as the last one does, because the next test adds the sheet
// again.
class GlassPanelTest : public orbis::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(GameView_Play::kSheet,
                                                                      GameView_Play::kSheetPicture);
    }
    // Undoes the set-up in reverse: the sheet leaves the cache while the base fixture is still up.
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(GameView_Play::kSheet);
        ScreenTest::TearDown();
    }

    // The frame, placed as the play screen places it in portrait.
    GameWidget_GlassPanel* place() {
        GameWidget_GlassPanel* frame = GameWidget_GlassPanel::createGlassPanel();
        EXPECT_NE(frame, nullptr);
        // The helper returns a value, and ASSERT macros work only in functions returning void. A
        // failed creation is therefore recorded here and passed on as null, and each test asserts
        // the result before using it.
        if (frame != nullptr) {
            const eng::Size& size = home()->getContentSize();
            // The frame's anchor is its middle, so half the home size centres it.
            frame->setPosition(eng::Vec2(size.width / 2, size.height / 2));
            home()->addChild(frame, 2);
        }
        return frame;
    }
};

TEST_F(GlassPanelTest, ThePiecesStandAtTheirDesignPlaces) {
    GameWidget_GlassPanel* frame = place();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_TRUE(frame->isClippingEnabled());
    EXPECT_EQ(frame->getContentSize(), eng::Size(1080.0f, 813.0f));
    EXPECT_EQ(frame->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    eng::ui::Layout* inner = frame->getInnerLayout();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getContentSize(), eng::Size(1080.0f, 813.0f));
    // Laces, bars and body.
    ASSERT_EQ(inner->getChildrenCount(), 5u);
    eng::Sprite* top = frame->getTopLace();
    eng::Sprite* bottom = frame->getBottomLace();
    ASSERT_TRUE(top != nullptr && bottom != nullptr);
    EXPECT_EQ(top->getRotation(), -180.0f);
    // Each lace is expected half its own height in from its edge, which keeps the check
    // independent of the picture's height.
    EXPECT_EQ(top->getPosition(), eng::Vec2(540.0f, 813.0f - top->getContentSize().height / 2));
    EXPECT_EQ(bottom->getPosition(), eng::Vec2(540.0f, bottom->getContentSize().height / 2));
    int bars = 0;
    // The bars and the body are recognised by elimination: a child at z-order 1 that is neither
    // lace is a bar, and a child at z-order 0 is the body.
    for (eng::Node* child : inner->getChildren()) {
        if (child != top && child != bottom && child->getLocalZOrder() == 1) {
            ++bars;
            EXPECT_TRUE(child->getPosition() == eng::Vec2(540.0f, 770.0f) ||
                        child->getPosition() == eng::Vec2(540.0f, 44.0f));
            // Content size times scale is the size as drawn, so the piece must span the full 1080
            // whatever the width of its picture.
            EXPECT_FLOAT_EQ(child->getContentSize().width * child->getScaleX(), 1080.0f);
        } else if (child->getLocalZOrder() == 0) {
            EXPECT_FLOAT_EQ(child->getContentSize().width * child->getScaleX(), 1080.0f);
            EXPECT_FLOAT_EQ(child->getContentSize().height * child->getScaleY(), 734.0f);
            EXPECT_EQ(child->getPosition(), eng::Vec2(540.0f, 406.5f));
        }
    }
    EXPECT_EQ(bars, 2);
    ASSERT_NE(frame->getLeftStrip(), nullptr);
    // The strips hang on the frame itself and not on the inner layout, which is why they can
    // follow a new content width while the inner pieces stay as they are.
    EXPECT_EQ(frame->getLeftStrip()->getParent(), frame);
    EXPECT_FLOAT_EQ(frame->getLeftStrip()->getContentSize().height * frame->getLeftStrip()->getScaleY(), 742.0f);
    frame->hideTopLace(true);
    EXPECT_FALSE(top->isVisible());
    frame->hideTopLace(false);
    EXPECT_TRUE(top->isVisible());
    frame->hideBottomLace(true);
    EXPECT_FALSE(bottom->isVisible());
    frame->hideBottomLace(false);
    frames(2);
    screenshot("glass_panel");
}

TEST_F(GlassPanelTest, ANewContentWidthMovesTheStripsAndStretchesTheBandsButNotTheInnerLayout) {
    GameWidget_GlassPanel* frame = place();
    ASSERT_NE(frame, nullptr);
    // The bands do not exist until the first show, so this call must come before the resize for
    // them to be there to stretch.
    frame->showHeroModeAni(true, 0.3f);
    ASSERT_NE(frame->getTopBand(), nullptr);
    frame->setContentSize(eng::Size(722.0f, 813.0f));
    EXPECT_EQ(frame->getLeftStrip()->getPosition(), eng::Vec2(0.0f, 406.5f));
    EXPECT_EQ(frame->getRightStrip()->getPosition(), eng::Vec2(722.0f, 406.5f));
    // The scale is the content width over 700, here 722 / 700, about 1.03. The bottom band has the
    // same factor with a minus sign, which mirrors it horizontally.
    EXPECT_FLOAT_EQ(frame->getTopBand()->getScaleX(), 722.0f / 700.0f);
    EXPECT_FLOAT_EQ(frame->getBottomBand()->getScaleX(), -722.0f / 700.0f);
    // Half of 722 is 361; the heights 770 and 44 are those of the two bars.
    EXPECT_EQ(frame->getTopBand()->getPosition(), eng::Vec2(361.0f, 770.0f));
    EXPECT_EQ(frame->getBottomBand()->getPosition(), eng::Vec2(361.0f, 44.0f));
    // The strips and bands are checked straight after the resize, the inner layout only once a
    // frame has run.
    frames(1);
    eng::ui::Layout* inner = frame->getInnerLayout();
    EXPECT_EQ(inner->getContentSize(), eng::Size(1080.0f, 813.0f));
    // Only the position follows the new width, to its middle at 361; the layout stays 1080 wide
    // and so is wider than the frame around it.
    EXPECT_EQ(inner->getPosition(), eng::Vec2(361.0f, 406.5f));
}

TEST_F(GlassPanelTest, TheBonusBandsFadeInAndOutAndAreReused) {
    GameWidget_GlassPanel* frame = place();
    ASSERT_NE(frame, nullptr);
    // Before any bonus phase hiding does nothing.
    frame->showHeroModeAni(false, 0.5f);
    EXPECT_EQ(frame->getTopBand(), nullptr);
    EXPECT_EQ(frame->getBottomBand(), nullptr);
    // With no bands to fade, the call must neither create them nor leave an action running on the
    // frame.
    EXPECT_EQ(frame->getNumberOfRunningActions(), 0u);

    frame->showHeroModeAni(true, 0.5f);
    eng::Armature* top = frame->getTopBand();
    eng::Armature* bottom = frame->getBottomBand();
    ASSERT_TRUE(top != nullptr && bottom != nullptr);
    EXPECT_EQ(top->getParent(), frame);
    EXPECT_EQ(top->getLocalZOrder(), 2);
    // No frame has run since the call, so this is the value the fade starts from.
    EXPECT_EQ(top->getOpacity(), 0);
    EXPECT_TRUE(top->getAnimation()->isPlaying());
    // 0.6 s is longer than the 0.5 s fade, so the checks see its end value and not a step on the
    // way.
    advance(0.6);
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(top->getOpacity(), 255);
    EXPECT_EQ(bottom->getOpacity(), 255);
    frame->showHeroModeAni(false, 0.5f);
    advance(0.6);
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(bottom->isVisible());
    // A faded-out band is hidden but stays a child of the frame. That keeps these pointers valid
    // and lets the next phase use the same armatures again.
    EXPECT_EQ(top->getParent(), frame);
    // The second bonus phase shows the same two bands.
    frame->showHeroModeAni(true, 0.5f);
    EXPECT_EQ(frame->getTopBand(), top);
    EXPECT_EQ(frame->getBottomBand(), bottom);
    advance(0.6);
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(top->getOpacity(), 255);
}

TEST_F(GlassPanelTest, AMissingPictureLeavesOutItsPiecesOnly) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    // The panel looks its pictures up when it is created, so the frame has to leave the cache
    // before createGlassPanel is called.
    cache->removeSpriteFrameByName(GameWidget_GlassPanel::kBarFrame);
    GameWidget_GlassPanel* noBars = GameWidget_GlassPanel::createGlassPanel();
    ASSERT_NE(noBars, nullptr);
    // Neither bar: laces and body only.
    EXPECT_EQ(noBars->getInnerLayout()->getChildrenCount(), 3u);
    EXPECT_NE(noBars->getLeftStrip(), nullptr);

    // The bar picture is still gone at this point, so the second panel lacks both bars and strips.
    cache->removeSpriteFrameByName(GameWidget_GlassPanel::kStripFrame);
    GameWidget_GlassPanel* noStrips = GameWidget_GlassPanel::createGlassPanel();
    ASSERT_NE(noStrips, nullptr);
    EXPECT_EQ(noStrips->getLeftStrip(), nullptr);
    EXPECT_EQ(noStrips->getRightStrip(), nullptr);
    // A resize normally moves the strips, so this checks that it copes with both being null. No
    // bonus phase was shown either, which leaves the inner layout as the only child.
    noStrips->setContentSize(eng::Size(700.0f, 813.0f));
    EXPECT_EQ(noStrips->getChildrenCount(), 1u);  // the inner layout
}

}  // namespace
