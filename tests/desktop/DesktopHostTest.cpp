// The host run in-process: a registered view opened with --view is what
// the offscreen screenshot shows.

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

TEST(DesktopHostTest, TheViewOptionOpensARegisteredViewAndTheScreenshotShowsIt) {
    Vesk_Mgr_DynamicView::create("Swatch", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return Vesk_Mgr_DynamicView::createMeFor<SwatchView>("Swatch", parameter);
    });
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orbis_host_view_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    HostOptions options;
    options.headless = true;
    options.frames = 5;
    options.frameWidth = 180;
    options.frameHeight = 320;
    options.writable = (dir / "data").string();
    options.screenshot = (dir / "swatch.png").string();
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
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orbis
