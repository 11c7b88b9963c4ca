#pragma once
// The HUD widgets drawn offscreen by the desktop backend: the frame is read
// back pixel by pixel and kept as a PNG under the build folder
// ("screenshots/<name>.png") for a person to look at.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "HudWidgetFixture.h"
#include "backend_sdl/SdlView.h"
#include "render/Image.h"

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline bool near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

class HudScreenshotTest : public HudWidgetTest {
protected:
    static constexpr int kSide = 1280;

    eng::GLView* makeView() override {
        m_view = eng::SdlView::createOffscreen("hud screenshot", kSide, kSide);
        return m_view;
    }

    // Draws a frame, reads it back and writes it as screenshots/<name>.png.
    void shoot(const std::string& name) {
        step();
        int width = 0;
        int height = 0;
        m_pixels.clear();
        ASSERT_TRUE(m_view->readPixels(&width, &height, &m_pixels));
        ASSERT_EQ(width, kSide);
        ASSERT_EQ(height, kSide);
        const std::filesystem::path folder = std::filesystem::path(ORBIS_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        auto* image = new eng::Image();
        ASSERT_TRUE(image->initWithRawData(m_pixels.data(), m_pixels.size(), width, height));
        EXPECT_TRUE(image->saveToFile((folder / (name + ".png")).string()));
        image->release();
    }

    // The pixel at design point (x, y) of the last shot, origin bottom-left.
    Rgb pixelAt(float x, float y) const {
        const int px = static_cast<int>(x);
        const int py = kSide - 1 - static_cast<int>(y);
        if (px < 0 || py < 0 || px >= kSide || py >= kSide || m_pixels.empty()) {
            return Rgb{-1, -1, -1};
        }
        const size_t index = (static_cast<size_t>(py) * kSide + static_cast<size_t>(px)) * 4;
        return Rgb{m_pixels[index], m_pixels[index + 1], m_pixels[index + 2]};
    }

    eng::SdlView* m_view = nullptr;
    std::vector<uint8_t> m_pixels;
};
