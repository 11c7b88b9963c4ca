// Screen adaptation onto the square 1280 x 1280 design resolution.

#include <gtest/gtest.h>

#include <cmath>

#include "FrameworkHarness.h"
#include "TestViews.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Scene.h"

namespace {

// One frame size in pixels with the results expected for it: the scene's offset in the 1280 x 1280
// design square, the scale of the game layer, and the visible area in that layer's own units.
struct ScreenCase {
    int width;
    int height;
    float sceneX;
    float sceneY;
    float scale;
    float visibleWidth;
    float visibleHeight;
};

class ScreenTest : public ::testing::Test {
protected:
    FrameworkHarness harness;
};

TEST_F(ScreenTest, WorkedExamplesWithTheDefaultDesignSize) {
    const float portraitScale = 1280.0f / 1136.0f;
    // The longer side of the frame is fitted to 1280. For 1920x1080 the factor is 2/3, giving
    // 1280x720, so the scene moves up by (1280 - 720) / 2 = 280. Landscape scales by 2, which
    // leaves 640x360 visible. For 480x800 the fitted width is 768, and 768 * 1136 / 1280 = 681.6
    // is cut to 681.
    const ScreenCase cases[] = {
        {1920, 1080, 0.0f, 280.0f, 2.0f, 640.0f, 360.0f},
        {854, 480, 0.0f, (1280.0f - (1280.0f / 854.0f) * 480.0f) / 2.0f, 2.0f, 640.0f, 359.0f},
        {1080, 1920, 280.0f, 0.0f, portraitScale, 639.0f, 1136.0f},
        {480, 800, 256.0f, 0.0f, portraitScale, 681.0f, 1136.0f},
        {600, 600, 0.0f, 0.0f, portraitScale, 1136.0f, 1136.0f},
    };
    harness.startApp(1920.0f, 1080.0f);
    Vesk_App* app = Vesk_App::getInstance();
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    for (const auto& c : cases) {
        // A square frame is passed as portrait, because the comparison is strict.
        app->onChangeScreenSize(c.width, c.height, c.width > c.height, nullptr);
        EXPECT_NEAR(scene->getPosition().x, c.sceneX, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(scene->getPosition().y, c.sceneY, 1e-3f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(app->getGameLayer()->getScale(), c.scale);
        EXPECT_FLOAT_EQ(Abs_Vesk_UI_View::m_fAutoScale, c.scale);
        EXPECT_EQ(Abs_Vesk_UI_View::m_csVisibleArea, eng::Size(c.visibleWidth, c.visibleHeight))
            << c.width << "x" << c.height;
        EXPECT_EQ(Abs_Vesk_UI_View::m_ptVScenePoint, scene->getPosition());
        const eng::Size design = eng::Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
        EXPECT_EQ(design, eng::Size(1280.0f, 1280.0f));
    }
    // Ties the formula in the 854x480 row to a number worked out beforehand.
    EXPECT_NEAR(280.28103f, (1280.0f - (1280.0f / 854.0f) * 480.0f) / 2.0f, 1e-3f);
}

TEST_F(ScreenTest, TheArgumentsDecideTheFrameOrientation) {
    harness.startApp(800.0f, 480.0f);
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    // The flag says landscape but the size is upright, and the frame still becomes 480x800: the
    // width and height count here, not the flag.
    Vesk_App::getInstance()->onChangeScreenSize(480, 800, true, nullptr);
    EXPECT_EQ(view->getFrameSize(), eng::Size(480.0f, 800.0f));
    Vesk_App::getInstance()->onChangeScreenSize(800, 480, true, nullptr);
    EXPECT_EQ(view->getFrameSize(), eng::Size(800.0f, 480.0f));
}

TEST_F(ScreenTest, StartUpPassesTheFrameOrientation) {
    const struct {
        float width;
        float height;
        const char* expected;
    } cases[] = {
        {800.0f, 480.0f, "size GameView_MainMenu(loading) 640x384 landscape"},
        {480.0f, 800.0f, "size GameView_MainMenu(loading) 681x1136 portrait"},
        {600.0f, 600.0f, "size GameView_MainMenu(loading) 1136x1136 portrait"},
    };
    for (const auto& c : cases) {
        harness.stopApp();
        // The journal outlives the application, so it is cleared to keep lines of the previous
        // case out of this one.
        testJournal().clear();
        harness.startApp(c.width, c.height);
        // The first view takes the visible area when it initialises.
        const auto* view = Vesk_App::getInstance()->getGameLayer()->getContentLayer()->getChildren().back();
        EXPECT_EQ(view->getContentSize(), Abs_Vesk_UI_View::m_csVisibleArea);
        // A later size change reaches it with the landscape flag set.
        Vesk_App::getInstance()->onChangeScreenSize(static_cast<int>(c.width), static_cast<int>(c.height),
                                                    c.width > c.height, nullptr);
        EXPECT_EQ(testJournal().back(), c.expected);
    }
}

TEST_F(ScreenTest, RuntimeResizeTellsViewsBeforeDialogsAndSaysLandscape) {
    harness.startApp(720.0f, 1280.0f);
    Vesk_GameLayer* root = Vesk_App::getInstance()->getGameLayer();
    root->addDialog(TestPopup::create("d"), false);
    root->addSystemDialog(TestPopup::create("s"), 0.0f, false);
    // Drops what start-up and adding the popups may have written, so the comparison covers the
    // resize alone.
    testJournal().clear();
    Vesk_App::getInstance()->onChangeScreenSize(720, 1280, true, nullptr);
    // 720x1280 already fits with factor 1, and 720 * 1136 / 1280 is 639. The view reports
    // landscape because the call passes true, although the frame is upright.
    EXPECT_EQ(testJournal(), (std::vector<std::string>{"size GameView_MainMenu(loading) 639x1136 landscape",
                                                       "popup size d 639x1136", "popup size s 639x1136"}));
}

TEST_F(ScreenTest, WithoutASceneNothingChanges) {
    // A marker size that no real frame here produces. The application was not started, so there is
    // no running scene, and the marker must survive the call.
    Abs_Vesk_UI_View::m_csVisibleArea = eng::Size(1.0f, 2.0f);
    Vesk_App::getInstance()->onChangeScreenSize(1920, 1080, true, nullptr);
    EXPECT_EQ(Abs_Vesk_UI_View::m_csVisibleArea, eng::Size(1.0f, 2.0f));
}

TEST_F(ScreenTest, ConfiguredDesignSizeDrivesScaleAndArea) {
    harness.writeResource("vesk.cfg", R"({"design": {"width": 720, "height": 1280}})");
    // The configuration has to exist before the start. The frame fits as 1280x720, and the
    // configured width of 720 gives the landscape scale 1280 / 720, so the visible height is 720 *
    // 720 / 1280 = 405.
    harness.startApp(1280.0f, 720.0f);
    EXPECT_FLOAT_EQ(Abs_Vesk_UI_View::m_fAutoScale, 1280.0f / 720.0f);
    EXPECT_EQ(Abs_Vesk_UI_View::m_csVisibleArea, eng::Size(720.0f, 405.0f));
}

}  // namespace
