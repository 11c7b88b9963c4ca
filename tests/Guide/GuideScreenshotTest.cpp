// The desktop host run in-process, headless, on a fresh writable directory:
// the game loads, the start-up logic adds the tutorial overlay through the
// application delegate, and a screen that starts guide 24 of the sample
// pack when it enters shows the guide step in the screenshot: a PNG of the
// frame size, dimmed outside the hole and not inside it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DesktopHost.h"
#include "GameData/GameData.h"
#include "Guide/GuideScene.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/LayerColor.h"
#include "render/Image.h"
#include "support/GameTestSupport.h"

namespace {

// What the screen saw when it entered.
struct Seen {
    bool overlay = false;     // the overlay stood on the root layer at z-order 16
    bool hiddenIdle = false;  // hidden, not filtering touches
    bool started = false;
    eng::Vec2 holeLow, holeHigh;  // the shelf in frame pixels (origin top-left)
};

Seen& seen() {
    static Seen s;
    return s;
}

// A grey screen with one white shelf, which it answers as "pet_store_2".
class ShelfView : public Abs_Vesk_UI_View {
public:
    explicit ShelfView(const std::string& /*parameter*/) {}
    bool init() override {
        if (!Abs_Vesk_UI_View::init()) {
            return false;
        }
        const eng::Size size = getContentSize();
        addChild(eng::LayerColor::create(eng::Color4B(200, 200, 200, 255), size.width, size.height));
        m_pShelf = eng::LayerColor::create(eng::Color4B(255, 255, 255, 255), size.width * 0.4f, size.height * 0.15f);
        m_pShelf->setPosition(size.width * 0.3f, size.height * 0.55f);
        addChild(m_pShelf);
        return true;
    }
    void onEnter() override {
        Abs_Vesk_UI_View::onEnter();
        GuideScene* overlay = GuideScene::getInstance();
        Seen& s = seen();
        s.overlay = overlay != nullptr && overlay->getParent() == Vesk_App::getInstance()->getGameLayer() &&
                    overlay->getLocalZOrder() == 16;
        s.hiddenIdle = overlay != nullptr && !overlay->isVisible() && !overlay->isTouchEnable();
        s.started = GuideScene::showGuideScene(this, 24, GuideObjEnum_Pet);
        const eng::Rect world = getGuideRect("pet_store_2");
        const eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        s.holeLow = view->designToFrame(eng::Vec2(world.getMinX(), world.getMaxY()));
        s.holeHigh = view->designToFrame(eng::Vec2(world.getMaxX(), world.getMinY()));
    }
    eng::Rect getGuideRect(const std::string& name) override {
        if (name != "pet_store_2") {
            return eng::Rect(0, 0, 0, 0);
        }
        const eng::Rect box = m_pShelf->getBoundingBox();
        const eng::Vec2 low = convertToWorldSpace(box.origin);
        const eng::Vec2 high = convertToWorldSpace(box.origin + eng::Vec2(box.size.width, box.size.height));
        return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    }

private:
    eng::LayerColor* m_pShelf = nullptr;
};

class GuideScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::GameTestSupport::beginTest();
        m_dir = std::filesystem::temp_directory_path() / ("orbis_guide_shot_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        orbis::test::GameTestSupport::endTest();
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

TEST_F(GuideScreenshotTest, AGuideStepOverAScreenIsDimmedOutsideItsHole) {
    Vesk_Mgr_DynamicView::create("ShelfView", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return Vesk_Mgr_DynamicView::createMeFor<ShelfView>("ShelfView", parameter);
    });
    orbis::HostOptions options;
    options.headless = true;
    options.frames = 90;  // the dimming, the frame and the panel have settled
    options.frameWidth = 360;
    options.frameHeight = 640;
    options.writable = (m_dir / "data").string();
    options.viewName = "ShelfView";
    // GUIDE_SCREENSHOT=<file.png> keeps the picture for a look.
    const char* keep = std::getenv("GUIDE_SCREENSHOT");
    options.screenshot = keep != nullptr ? std::string(keep) : (m_dir / "guide.png").string();
    seen() = Seen();
    ASSERT_EQ(orbis::DesktopHost(options).run(), 0);

    const Seen& s = seen();
    EXPECT_TRUE(s.overlay);
    EXPECT_TRUE(s.hiddenIdle);
    ASSERT_TRUE(s.started);
    EXPECT_EQ(GameData::getInstance()->m_bGuideRunning, true);

    auto* image = new eng::Image();
    ASSERT_TRUE(image->initWithImageFile(options.screenshot));
    EXPECT_EQ(image->getWidth(), 360);
    EXPECT_EQ(image->getHeight(), 640);
    const auto& px = image->getData();
    auto brightness = [&](float x, float y) {
        const size_t i = (static_cast<size_t>(y) * 360u + static_cast<size_t>(x)) * 4u;
        return static_cast<int>(px[i]) + px[i + 1] + px[i + 2];
    };
    // Inside the hole the white shelf shows undimmed (below its centre, clear
    // of the hand above it); outside, beside the shelf and above its left
    // part, the grey screen is dimmed by the shade at 178 of 255.
    const float midX = (s.holeLow.x + s.holeHigh.x) / 2.0f;
    const float midY = (s.holeLow.y + s.holeHigh.y) / 2.0f;
    const int inside = brightness(midX, midY + 20.0f);
    const int dimmed = 3 * 200 * (255 - 178) / 255;
    EXPECT_NEAR(inside, 3 * 255, 6);
    EXPECT_NEAR(brightness(20.0f, midY), dimmed, 9);
    EXPECT_NEAR(brightness(s.holeLow.x + 10.0f, s.holeLow.y - 20.0f), dimmed, 9);
    EXPECT_LT(brightness(20.0f, midY) * 3, inside);
    image->release();
}

}  // namespace
