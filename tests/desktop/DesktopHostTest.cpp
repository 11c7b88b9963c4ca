// The host run in-process: a registered view opened with --view is what
// the offscreen screenshot shows, and scripted taps reach its widgets.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "DesktopHost.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/LayerColor.h"
#include "render/Image.h"
#include "ui/Widget.h"

#include <fstream>
#include <vector>

namespace orbis {
namespace {

// A view filled with the colour its parameter names ("r,g,b").
class SwatchView : public Abs_Vesk_UI_View {
public:
    explicit SwatchView(const std::string& parameter) {
        std::sscanf(parameter.c_str(), "%d,%d,%d", &m_r, &m_g, &m_b);
    }
    bool init() override {
        if (!Abs_Vesk_UI_View::init()) return false;
        auto* fill = eng::LayerColor::create(
            eng::Color4B(static_cast<uint8_t>(m_r), static_cast<uint8_t>(m_g), static_cast<uint8_t>(m_b), 255), 8000, 8000);
        fill->setPosition(eng::Vec2(-4000, -4000));
        addChild(fill);
        return true;
    }

private:
    int m_r = 0, m_g = 0, m_b = 0;
};

// A view that is one touch-enabled widget over the whole screen; its
// touch events go to a list.
std::vector<eng::ui::Widget::TouchEventType>& touchLog() {
    static std::vector<eng::ui::Widget::TouchEventType> log;
    return log;
}

class TapTargetView : public Abs_Vesk_UI_View {
public:
    explicit TapTargetView(const std::string& /*parameter*/) {}
    bool init() override {
        if (!Abs_Vesk_UI_View::init()) return false;
        auto* target = eng::ui::Widget::create();
        target->setAnchorPoint(eng::Vec2::ZERO);
        target->setPosition(eng::Vec2(-4000, -4000));
        target->setContentSize(eng::Size(8000, 8000));
        target->setTouchEnabled(true);
        target->addTouchEventListener([](eng::Ref*, eng::ui::Widget::TouchEventType t) { touchLog().push_back(t); });
        addChild(target);
        return true;
    }
};

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("orbis_host_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        options.headless = true;
        options.frames = 8;
        options.frameWidth = 180;
        options.frameHeight = 320;
        options.writable = (m_dir / "data").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path m_dir;
    HostOptions options;
};

TEST_F(DesktopHostTest, AScriptedTapReachesTheWidgetOfTheOpenView) {
    Vesk_Mgr_DynamicView::create("TapTarget", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return Vesk_Mgr_DynamicView::createMeFor<TapTargetView>("TapTarget", parameter);
    });
    options.inputFile = (m_dir / "tap.txt").string();
    std::ofstream(options.inputFile) << "0.05 tap 90 160\n";
    options.viewName = "TapTarget";
    touchLog().clear();
    ASSERT_EQ(DesktopHost(options).run(), 0);
    using Type = eng::ui::Widget::TouchEventType;
    EXPECT_EQ(touchLog(), (std::vector<Type>{Type::BEGAN, Type::ENDED}));
}

TEST_F(DesktopHostTest, TheViewOptionOpensARegisteredViewAndTheScreenshotShowsIt) {
    Vesk_Mgr_DynamicView::create("Swatch", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return Vesk_Mgr_DynamicView::createMeFor<SwatchView>("Swatch", parameter);
    });
    options.screenshot = (m_dir / "swatch.png").string();
    options.viewName = "Swatch";
    options.viewParameter = "200,30,90";
    ASSERT_EQ(DesktopHost(options).run(), 0);

    auto* image = new eng::Image();
    ASSERT_TRUE(image->initWithImageFile(options.screenshot));
    EXPECT_EQ(image->getWidth(), 180);
    EXPECT_EQ(image->getHeight(), 320);
    const size_t centre = (160u * 180u + 90u) * 4u;
    const auto& px = image->getData();
    EXPECT_EQ(px[centre], 200);
    EXPECT_EQ(px[centre + 1], 30);
    EXPECT_EQ(px[centre + 2], 90);
    image->release();
}

}  // namespace
}  // namespace orbis
