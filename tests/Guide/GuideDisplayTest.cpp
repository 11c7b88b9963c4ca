// The step display over a test screen, on the manual clock: the names the
// screen is asked, holes and frames, the dimming, the panel with its button
// and their timings, pointer images, landscape places and the rebuild after
// a size change.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "GuideOverlayFixture.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/LayerColor.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/Button.h"

namespace {

class GuideDisplayTest : public GuideOverlayTest {
protected:
    bool startLevel(int level) {
        LevelComponent::getInstance()->addCheckpoint(CheckPoint(level, 0, 0, false, false));
        return GuideScene::showGuideSceneOnBattle(view, level);
    }
    // The first node of the top layer of that class.
    template <class T>
    T* topChild() const {
        for (eng::Node* child : overlay->getTopLayer()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    // The label on a node (a panel's text, a button's title).
    static eng::Label* labelOn(eng::Node* node) {
        for (eng::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) {
                return label;
            }
        }
        return nullptr;
    }
    static eng::Rect box(eng::Node* node) { return node->getBoundingBox(); }
};

TEST_F(GuideDisplayTest, TheScreenIsAskedForTheNamesTheStepBuilds) {
    makeOverlay();
    // Booster 3, the rectangles (2, 3, 4, 1) and (0, 0, 1, 1), then the
    // hand's cell (0, 5); the picture with cell -1, 0 asks for nothing.
    ASSERT_TRUE(startLevel(1));
    EXPECT_EQ(view->asked, (std::vector<std::string>{"play_prop_3", "play_chessboard@2@3@4@1",
                                                     "play_chessboard@0@0@1@1", "play_chessboard@0@5@1@1"}));
    view->asked.clear();
    GuideScene::changeStepGuide();  // the goal panel and the moves counter
    EXPECT_EQ(view->asked, (std::vector<std::string>{"play_target", "play_steps"}));
    GuideScene::changeStepGuide();  // the end of the guide
    ASSERT_FALSE(data()->m_bGuideRunning);

    view->asked.clear();
    LevelComponent::getInstance()->setCheckpointList({});
    ASSERT_TRUE(startLevel(9));
    EXPECT_EQ(view->asked, std::vector<std::string>{"play_prop_4"});
}

TEST_F(GuideDisplayTest, AStepTheScreenPassesOverWhileItAnswersLeavesNothingBehind) {
    struct Row {
        const char* what;
        int guide;
        std::vector<std::string> asked;
        const char* text;
    };
    const Row rows[] = {
        {"asked for the booster of the board part", 9, {"play_target", "play_prop_9", "btn_b"}, "txt_9_2"},
        {"asked for a hand's element", 10, {"btn_a", "play_prop_9", "btn_b"}, "txt_10_2"},
    };
    makeOverlay();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        remake();
        view->passOver = {"play_prop_9"};
        ASSERT_TRUE(start(row.guide));
        EXPECT_EQ(view->asked, row.asked);
        EXPECT_EQ(overlay->getCurrentGuideStepIndex(), 2);
        EXPECT_EQ(overlay->getCurrentNode(), overlay->getGuideNode(row.guide, 2));
        EXPECT_TRUE(overlay->isVisible());
        // Step 2 alone: its hole with its frame and its panel.
        ASSERT_EQ(holes(), 1u);
        EXPECT_EQ(overlay->getTopLayer()->getChildrenCount(), 2u);
        ASSERT_NE(overlay->getPanel(), nullptr);
        ASSERT_NE(labelOn(overlay->getPanel()), nullptr);
        EXPECT_EQ(labelOn(overlay->getPanel())->getString(), row.text);
    }
}

TEST_F(GuideDisplayTest, HolesCutTheElementsOutAndOnlyElementHolesOfDimmedStepsGetFrames) {
    struct Row {
        const char* what;
        int guide;  // negative: the level guide of that level
        size_t holes, frames;
    };
    const Row rows[] = {
        {"one element, dimmed", 1, 1, 1},
        {"two elements, not dimmed", 6, 2, 0},
        {"a booster and two board rectangles, dimmed", -1, 3, 1},
    };
    makeOverlay();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        remake();
        ASSERT_TRUE(row.guide > 0 ? start(row.guide) : startLevel(-row.guide));
        EXPECT_EQ(holes(), row.holes);
        EXPECT_EQ(frames(), row.frames);
    }
    // The holes cover, on the screen, the world boxes the screen gave (the
    // root layer scales the overlay), and the frames fade in over 0.5 s.
    const std::vector<eng::Rect> expected = {view->getGuideRect("play_prop_3"), GuideTestView::cellsRect(2, 3, 4, 1),
                                             GuideTestView::cellsRect(0, 0, 1, 1)};
    ASSERT_EQ(holes(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const eng::Rect world = expected[i];
        const eng::Rect hole = box(overlay->getStencil()->getChildren().at(i));
        const eng::Vec2 low = overlay->convertToWorldSpace(hole.origin);
        const eng::Vec2 high = overlay->convertToWorldSpace(hole.origin + eng::Vec2(hole.size.width, hole.size.height));
        EXPECT_NEAR(low.x, world.getMinX(), 0.01f);
        EXPECT_NEAR(low.y, world.getMinY(), 0.01f);
        EXPECT_NEAR(high.x, world.getMaxX(), 0.01f);
        EXPECT_NEAR(high.y, world.getMaxY(), 0.01f);
    }
    eng::Node* frame = topChild<eng::Scale9Sprite>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getOpacity(), 0);
    advance(0.5);
    EXPECT_EQ(frame->getOpacity(), 255);
}

TEST_F(GuideDisplayTest, TheShadeFadesTo178InHalfASecondOnlyOnDimmedSteps) {
    makeOverlay();
    ASSERT_TRUE(start(1));
    eng::LayerColor* shade = overlay->getShade();
    EXPECT_EQ(shade->getOpacity(), 0);
    advance(0.25);
    EXPECT_GT(shade->getOpacity(), 60);
    EXPECT_LT(shade->getOpacity(), 120);
    advance(0.3);
    EXPECT_EQ(shade->getOpacity(), 178);

    // A step that does not dim, built while the fade of a dimmed one still
    // runs, leaves the screen undimmed.
    GuideScene::changeStepGuide();
    GuideScene::changeStepGuide();
    ASSERT_TRUE(start(3));
    advance(0.2);
    ASSERT_GT(shade->getOpacity(), 0);
    ASSERT_TRUE(start(6));
    EXPECT_EQ(shade->getOpacity(), 0);
    advance(0.5);
    EXPECT_EQ(shade->getOpacity(), 0);
}

TEST_F(GuideDisplayTest, APanelSlidesInFromBelowAndItsButtonShakesThenPulses) {
    makeOverlay();
    ASSERT_TRUE(start(4));
    eng::Sprite* panel = overlay->getPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(overlay->getButton(), nullptr);
    EXPECT_FLOAT_EQ(overlay->getButton()->getScale(), 0.7f * 0.8f);
    EXPECT_EQ(overlay->getButton()->getActionByTag(GameHelper::kZoomActionTag), nullptr);
    const eng::Size size = panel->getContentSize();
    // Portrait: 50 % and 60 % of the overlay, scale 1.
    const eng::Size overlaySize = overlay->getContentSize();
    const eng::Vec2 target(overlaySize.width * 0.5f, overlaySize.height * 0.6f);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(panel->getPositionX(), target.x);
    EXPECT_FLOAT_EQ(panel->getPositionY(), -size.height / 2.0f);
    advance(0.25);
    EXPECT_FLOAT_EQ(panel->getPositionY(), -size.height / 2.0f);
    advance(0.26);
    EXPECT_FLOAT_EQ(panel->getPositionX(), target.x);
    EXPECT_FLOAT_EQ(panel->getPositionY(), target.y);

    // The text and the button title come from the section "guide"; keys
    // missing from the strings show as themselves.
    eng::Label* text = labelOn(panel);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "txt_4_1");
    EXPECT_EQ(text->getColor(), eng::Color3B(146, 0, 0));
    EXPECT_FLOAT_EQ(text->getPositionX(), 470.0f);
    EXPECT_FLOAT_EQ(text->getPositionY(), 200.0f);
    eng::ui::Button* button = overlay->getButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getParent(), panel);
    EXPECT_EQ(button->getLocalZOrder(), 1);
    ASSERT_NE(labelOn(button), nullptr);
    EXPECT_EQ(labelOn(button)->getString(), "key_ok");
    EXPECT_FALSE(overlay->isHoleTouch());
    EXPECT_EQ(button->getContentSize(), eng::Size(270.0f, 113.0f));
    EXPECT_FLOAT_EQ(button->getPositionX(), size.width - 270.0f * 0.7f / 2.0f - 50.0f);
    EXPECT_FLOAT_EQ(button->getPositionY(), 50.0f);
    // The shake started at 0.8 of scale 0.7 and ended back at 0.7, where
    // the endless pulse took over.
    EXPECT_TRUE(button->isVisible());
    EXPECT_NE(button->getActionByTag(GameHelper::kZoomActionTag), nullptr);
    advance(1.2);
    EXPECT_NEAR(button->getScale(), 0.7f * 0.98f, 0.01f);

    // The tap slides the panel to y = -300 in 0.25 s with a back-in ease
    // (it first rises a little), and only then is the screen asked.
    ASSERT_TRUE(input()->tapNode(button));
    advance(0.05);
    EXPECT_GT(panel->getPositionY(), target.y);
    EXPECT_EQ(view->buttonPresses, 0);
    advance(0.21);
    EXPECT_EQ(view->buttonPresses, 1);
}

TEST_F(GuideDisplayTest, PointerImagesPointAtTheirTargetOrStandByPercent) {
    makeOverlay();
    ASSERT_TRUE(startLevel(1));
    // The hand: 0, -40 from the centre of cell (0, 5), shown after 0.25 s
    // playing its first movement in a loop.
    auto* hand = topChild<eng::Armature>();
    ASSERT_NE(hand, nullptr);
    const eng::Rect cell = GuideTestView::cellsRect(0, 5, 1, 1);
    const eng::Vec2 centre = overlay->convertToNodeSpace(eng::Vec2(cell.getMidX(), cell.getMidY()));
    EXPECT_FLOAT_EQ(hand->getPositionX(), static_cast<float>(static_cast<int>(centre.x)));
    EXPECT_FLOAT_EQ(hand->getPositionY(), static_cast<float>(static_cast<int>(centre.y - 40.0f)));
    EXPECT_FALSE(hand->isVisible());
    advance(0.3);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_TRUE(hand->getAnimation()->isPlaying());
    EXPECT_EQ(hand->getAnimation()->getCurrentMovementID(), "Animation1");
    // The picture without a target: 10 % and 20 % of the overlay, faded in.
    auto* picture = topChild<eng::Sprite>();
    ASSERT_NE(picture, nullptr);
    const eng::Size size = overlay->getContentSize();
    EXPECT_FLOAT_EQ(picture->getPositionX(), static_cast<float>(static_cast<int>(size.width * 0.1f)));
    EXPECT_FLOAT_EQ(picture->getPositionY(), static_cast<float>(static_cast<int>(size.height * 0.2f)));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    advance(0.3);
    EXPECT_EQ(picture->getOpacity(), 255);

    // A screen element the screen does not know gives an empty rectangle:
    // the narrowing hand of guide 5 then stands by percent (0 %, -80 %).
    view->rects.erase("btn_c");
    GuideScene::changeStepGuide();
    GuideScene::changeStepGuide();
    ASSERT_TRUE(start(5));
    hand = topChild<eng::Armature>();
    ASSERT_NE(hand, nullptr);
    EXPECT_FLOAT_EQ(hand->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(hand->getPositionY(), static_cast<float>(static_cast<int>(size.height * -0.8f)));
}

TEST_F(GuideDisplayTest, ASizeChangeRemovesTheStepAtOnceAndRebuildsIt005SecondsLater) {
    makeOverlay();
    ASSERT_TRUE(start(1));
    view->asked.clear();
    Vesk_Mgr_DynamicView::autoChangeSize(1280, 1280, false, 1.0f);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(holes(), 0u);
    EXPECT_EQ(overlay->getCurrentNode(), nullptr);
    EXPECT_TRUE(data()->m_bGuideRunning);
    advance(1.0 / 60.0);
    EXPECT_EQ(holes(), 0u);
    advance(0.05);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(holes(), 1u);
    EXPECT_EQ(overlay->getCurrentGuideStepIndex(), 1);
    EXPECT_EQ(view->asked, std::vector<std::string>{"btn_a"});

    // A hide signal before the rebuild wins over it, and a hidden step is
    // not rebuilt by a size change.
    Vesk_Mgr_DynamicView::autoChangeSize(1280, 1280, false, 1.0f);
    GuideScene::hideGuideScene();
    advance(0.1);
    EXPECT_FALSE(overlay->isVisible());
    Vesk_Mgr_DynamicView::autoChangeSize(1280, 1280, false, 1.0f);
    advance(0.1);
    EXPECT_FALSE(overlay->isVisible());
}

// The same overlay on a screen wider than high.
class GuideLandscapeTest : public GuideDisplayTest {
protected:
    eng::GLView* makeView() override { return eng::GLView::createWithFrameSize("guide landscape", 1280, 720); }
};

TEST_F(GuideLandscapeTest, LandscapePlacesServeUnlessBothAreZeroAndTheStepShrinksTo08OrToItsShare) {
    makeOverlay();
    ASSERT_TRUE(overlay->isLandscape());
    const eng::Size size = overlay->getContentSize();
    ASSERT_GT(size.width, size.height);
    struct Row {
        const char* what;
        int guide;
        float x, y;  // percent
    };
    const Row rows[] = {
        {"landscape 30, 40", 4, 30, 40},
        {"landscape 0, 0: the portrait place", 1, 50, 70},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        data()->clearGuideData();
        overlay->overWriteData("");
        ASSERT_TRUE(start(row.guide));
        advance(0.6);
        eng::Sprite* panel = overlay->getPanel();
        ASSERT_NE(panel, nullptr);
        // 0.8, or less where the panel would take more than 0.45 of the
        // height (4 units kept from the edges).
        const float scale = std::min(0.8f, (0.45f * size.height - 8.0f) / panel->getContentSize().height);
        EXPECT_FLOAT_EQ(panel->getScale(), scale);
        // The place, moved in as far as the panel would pass an edge: the
        // whole text stays on the screen.
        const eng::Size half = panel->getContentSize() * (scale / 2.0f) + eng::Size(4.0f, 4.0f);
        const auto inside = [](float at, float low, float high) { return std::max(low, std::min(high, at)); };
        EXPECT_FLOAT_EQ(panel->getPositionX(),
                        inside(size.width * row.x / 100.0f, half.width, size.width - half.width));
        EXPECT_FLOAT_EQ(panel->getPositionY(),
                        inside(size.height * row.y / 100.0f, half.height, size.height - half.height));
        GuideScene::hideGuideScene();
    }
    // A picture without a target: its landscape percent, scale 0.8.
    data()->clearGuideData();
    overlay->overWriteData("");
    ASSERT_TRUE(start(8));
    auto* picture = dynamic_cast<eng::Sprite*>(overlay->getTopLayer()->getChildren().back());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture, overlay->getPanel());
    EXPECT_FLOAT_EQ(picture->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(picture->getPositionX(), static_cast<float>(static_cast<int>(size.width * 0.6f)));
    EXPECT_FLOAT_EQ(picture->getPositionY(), static_cast<float>(static_cast<int>(size.height * 0.3f)));
}

}  // namespace
