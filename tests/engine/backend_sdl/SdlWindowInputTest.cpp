// The SDL window on a real X display: pointer and key input made by the X
// server itself (its XTest extension) reaches the engine as touch 0 and the
// back key. Skipped without a display; scripts/test runs it under Xvfb.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "InputRecorder.h"
#include "backend_sdl/SdlView.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "object/PoolManager.h"
#include "support/SceneTestSupport.h"

// Last: the X headers define macros (None, Bool, True, ...) that other
// headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace eng::test {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
const char* const kTitle = "window input test";

// The top-level window with this title, searched from the root down.
Window findWindow(Display* display, Window under, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) != 0 && name != nullptr) {
        const bool match = title == name;
        XFree(name);
        if (match) return under;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; ++i) found = findWindow(display, children[i], title);
        if (children != nullptr) XFree(children);
    }
    return found;
}

class SdlWindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::SceneTestSupport::beginTest();
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || name[0] == '\0') GTEST_SKIP() << "no display";
        x = XOpenDisplay(nullptr);
        ASSERT_NE(x, nullptr) << "DISPLAY is set but the X server does not answer";
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(x, &event, &error, &major, &minor)) << "the X server has no XTest";

        director = Director::getInstance();
        view = SdlView::createWindow(kTitle, kWidth, kHeight);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->getMode(), SdlView::Mode::Window);
        director->setOpenGLView(view);
        director->runWithScene(Scene::create());
        PoolManager::getInstance()->drain();

        ASSERT_TRUE(pumpUntil([&] { return windowIsViewable(); })) << "the window was never shown";
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &rootX, &rootY, &child);
        origin = {rootX, rootY};
    }

    void TearDown() override {
        orbis::test::SceneTestSupport::endTest();
        if (x != nullptr) XCloseDisplay(x);
    }

    bool windowIsViewable() {
        if (window == 0) window = findWindow(x, DefaultRootWindow(x), kTitle);
        if (window == 0) return false;
        XWindowAttributes attributes{};
        return XGetWindowAttributes(x, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    // Runs frames (window events first) until done() or five seconds pass.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            view->pollEvents();
            director->step(1.0f / 60.0f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Moves the X pointer to a pixel of the window's frame.
    void pointerTo(int px, int py) {
        XTestFakeMotionEvent(x, -1, origin.first + px, origin.second + py, CurrentTime);
        XSync(x, False);
    }

    Display* x = nullptr;
    Window window = 0;
    std::pair<int, int> origin;
    Director* director = nullptr;
    SdlView* view = nullptr;
};

TEST_F(SdlWindowInputTest, TheLeftButtonDragsTouchZeroInFramePixels) {
    TouchLog seen;
    recordTouches(director, &seen);

    pointerTo(10, 20);
    XTestFakeButtonEvent(x, Button3, True, CurrentTime);  // not the finger
    XTestFakeButtonEvent(x, Button3, False, CurrentTime);
    XTestFakeButtonEvent(x, Button1, True, CurrentTime);
    XSync(x, False);
    pointerTo(30, 40);
    XTestFakeButtonEvent(x, Button1, False, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(pumpUntil([&] { return !seen.empty() && seen.back().first == "ended"; }));

    // The frame is 120 pixels high: pixel row 20 is design y 100.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "began 0");
    EXPECT_EQ(seen[0].second, Vec2(10, 100));
    EXPECT_EQ(seen[1].first, "moved");
    EXPECT_EQ(seen[1].second, Vec2(30, 80));
    EXPECT_EQ(seen[2].second, Vec2(30, 80));
}

TEST_F(SdlWindowInputTest, EscapeIsTheBackKey) {
    std::vector<std::string> seen;
    recordKeys(director, &seen);

    pointerTo(kWidth / 2, kHeight / 2);
    XSetInputFocus(x, window, RevertToPointerRoot, CurrentTime);
    const KeyCode escape = XKeysymToKeycode(x, XK_Escape);
    const KeyCode letter = XKeysymToKeycode(x, XK_a);
    XTestFakeKeyEvent(x, letter, True, CurrentTime);  // not the back key
    XTestFakeKeyEvent(x, letter, False, CurrentTime);
    XTestFakeKeyEvent(x, escape, True, CurrentTime);
    XTestFakeKeyEvent(x, escape, False, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(pumpUntil([&] { return seen.size() >= 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"down 6", "up 6"}));
}

}  // namespace
}  // namespace eng::test
