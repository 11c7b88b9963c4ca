// The window's events, fed to the view as SDL would deliver them.

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "InputRecorder.h"
#include "SdlTestScene.h"
#include "core/Application.h"

namespace eng::test {
namespace {

// Callbacks append to calls in arrival order, so a test can compare the whole sequence at once,
// and a missing, extra or swapped call fails alike.
class RecordingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationScreenSizeChanged(int w, int h) override {
        calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    }
    std::vector<std::string> calls;
};

// For a size change a and b are the new width and height; the other window events here leave them
// at 0.
SDL_Event windowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// SDL_Event is a union, so motion coordinates have to go into e.motion and press or release
// coordinates into e.button. A motion event ignores the button argument. The y coordinate counts
// down from the top of the window.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// A non-zero repeat marks a key-down made by a held key rather than by a new press.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

class SdlViewEventsTest : public SdlSceneTest {
protected:
    // Built with the fixture, so it exists before SetUp creates the view and outlives TearDown.
    RecordingApp app;
};

TEST_F(SdlViewEventsTest, AResizeSetsTheFrameAndTellsTheApplicationOnce) {
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 100));
    // The same size a second time must not add a second call.
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 100));
    EXPECT_EQ(app.calls, std::vector<std::string>{"size 200x100"});
    EXPECT_EQ(view->getFrameSize().width, 200);
    EXPECT_EQ(view->getFrameSize().height, 100);
    director->step(1.0f / 60.0f);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // The pixels read back must have the new size, not the 160x120 the fixture started with.
    ASSERT_TRUE(view->readPixels(&w, &h, &rgba));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
}

TEST_F(SdlViewEventsTest, FocusAndMinimisingSendTheApplicationToTheBackgroundAndBack) {
    // Five events make three calls: losing focus goes to the background, minimising while already
    // there adds nothing, restoring comes back, gaining focus adds nothing, and the last minimise
    // goes to the background again.
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                       SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED}) {
        view->handleEvent(windowEvent(what));
    }
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground", "background"}));
    EXPECT_TRUE(view->isInBackground());
}

TEST_F(SdlViewEventsTest, TheLeftMouseButtonIsTouchZeroInFramePixels) {
    TouchLog seen;
    recordTouches(director, &seen);

    view->handleEvent(mouse(SDL_MOUSEMOTION, 5, 5));  // no button held
    view->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
    view->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    view->handleEvent(mouse(SDL_MOUSEMOTION, 30, 40));
    // Releasing the right button while the left is held must not end the touch.
    view->handleEvent(mouse(SDL_MOUSEBUTTONUP, 30, 40, SDL_BUTTON_RIGHT));
    view->handleEvent(mouse(SDL_MOUSEBUTTONUP, 31, 41));
    director->step(1.0f / 60.0f);

    // The frame is 120 pixels high: pixel row 20 is design y 100.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "began 0");
    EXPECT_EQ(seen[0].second, Vec2(10, 100));
    EXPECT_EQ(seen[1].first, "moved");
    EXPECT_EQ(seen[1].second, Vec2(30, 80));
    EXPECT_EQ(seen[2].first, "ended");
    // The release carries its own position: row 41 becomes 120 - 41 = 79, not the 80 of the last
    // move.
    EXPECT_EQ(seen[2].second, Vec2(31, 79));
}

TEST_F(SdlViewEventsTest, EscapeAndTheBackKeyAreKeyCodeSix) {
    std::vector<std::string> seen;
    recordKeys(director, &seen);

    view->handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
    view->handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE, 1));  // held: repeats are not presses
    view->handleEvent(key(SDL_KEYUP, SDLK_ESCAPE));
    // A key without a mapping leaves no record, so the four expected entries come from the two
    // back keys alone.
    view->handleEvent(key(SDL_KEYDOWN, SDLK_a));
    view->handleEvent(key(SDL_KEYDOWN, SDLK_AC_BACK));
    view->handleEvent(key(SDL_KEYUP, SDLK_AC_BACK));
    director->step(1.0f / 60.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 6", "up 6", "down 6", "up 6"}));
}

TEST_F(SdlViewEventsTest, QuittingClosesTheView) {
    EXPECT_FALSE(view->windowShouldClose());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    view->handleEvent(quit);
    // The event alone sets the flag; no step is needed in between.
    EXPECT_TRUE(view->windowShouldClose());
}

}  // namespace
}  // namespace eng::test
