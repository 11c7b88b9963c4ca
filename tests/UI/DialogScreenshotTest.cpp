#include <gmock/gmock.h>

#include <cstdlib>
#include <vector>

#include "UI/GameDialog.h"
#include "UI/Shader.h"
#include "UIKitFixture.h"
#include "backend_sdl/SdlView.h"
#include "core/LayerColor.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// A simple dialog over a dimmed screen, drawn offscreen by the desktop
// backend and read back pixel by pixel.
class DialogScreenshotTest : public UIKitTest {
protected:
    eng::GLView* makeView() override {
        m_view = eng::SdlView::createOffscreen("dialog screenshot", 1280, 1280);
        return m_view;
    }

    // The pixel at design point (x, y), origin bottom-left.
    Rgb pixelAt(int x, int y) {
        if (m_pixels.empty()) {
            int width = 0;
            int height = 0;
            EXPECT_TRUE(m_view->readPixels(&width, &height, &m_pixels));
            EXPECT_EQ(width, 1280);
            EXPECT_EQ(height, 1280);
        }
        const size_t index = (static_cast<size_t>(1279 - y) * 1280 + static_cast<size_t>(x)) * 4;
        if (index + 2 >= m_pixels.size()) {
            return Rgb{-1, -1, -1};
        }
        return Rgb{m_pixels[index], m_pixels[index + 1], m_pixels[index + 2]};
    }

    static bool near(const Rgb& a, const Rgb& b) {
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    }

    eng::SdlView* m_view = nullptr;
    std::vector<uint8_t> m_pixels;
};

TEST_F(DialogScreenshotTest, DialogStandsOverTheDimmedScreen) {
    // A white screen, dimmed by black at alpha 130.
    scene()->addChild(eng::LayerColor::create(eng::Color4B(255, 255, 255, 255), 1280, 1280), -2);
    Shader* shader = Shader::create(eng::Color4B(0, 0, 0, 130));
    ASSERT_NE(shader, nullptr);
    shader->setContentSize(eng::Size(1280, 1280));
    shader->setPosition(640, 640);
    scene()->addChild(shader, -1);

    GameDialog* dialog = GameDialog::createWithColor(eng::Color4B(0, 0, 0, 0));
    ASSERT_NE(dialog, nullptr);
    dialog->setContentSize(eng::Size(1280, 1280));
    dialog->setBG9("dialog_bg.png", eng::Size(600, 300));
    dialog->addButton("button_100.png", "button_100.png", "OK", 1);
    dialog->addButton("button_100.png", "button_100.png", "NO", 2);
    scene()->addChild(dialog, 1);
    advance(0.5);  // past the pop-in

    // The container is centred 100 above the middle: x 340..940, y 590..890;
    // the two buttons sit at x 440..540 and 740..840, y 610..650.
    const Rgb dimmed{125, 125, 125};
    const Rgb panel{200, 120, 40};
    const Rgb button{100, 200, 100};
    struct Probe {
        int x, y;
        Rgb expected;
        const char* what;
    };
    const Probe probes[] = {
        {10, 10, dimmed, "corner of the screen"}, {640, 400, dimmed, "below the dialog"},
        {330, 740, dimmed, "left of the dialog"}, {345, 880, panel, "inside the top-left of the panel"},
        {640, 760, panel, "middle of the panel"}, {935, 595, panel, "inside the bottom-right of the panel"},
        {445, 615, button, "first button"},       {745, 615, button, "second button"},
        {600, 630, panel, "between the buttons"},
    };
    // UIKIT_SCREENSHOT=<file.png> keeps the picture for a look.
    if (const char* out = std::getenv("UIKIT_SCREENSHOT")) {
        m_view->saveScreenshot(out);
    }
    for (const Probe& p : probes) {
        const Rgb got = pixelAt(p.x, p.y);
        EXPECT_TRUE(near(got, p.expected)) << p.what << ": " << got << " instead of " << p.expected;
    }
}

}  // namespace
