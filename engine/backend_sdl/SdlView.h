#pragma once
// The GL view of the SDL backend, in one of two modes:
// - window: a resizable window titled with the view's name, its size the
//   frame size. A resize sets the frame size and calls the application's
//   screen-size change; losing focus or minimising calls its background,
//   regaining it its foreground. The left mouse button is touch 0; Escape
//   and the Android back key are the back key (code 6).
// - offscreen: SDL's software renderer on a surface of the frame size; no
//   display needed. It paints only when pixels are asked for.
// While a view lives, the engine's screen captures read its pixels.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GLView.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace eng {

class SdlPainter;

class SdlView : public GLView {
public:
    enum class Mode { Window, Offscreen };

    // Null + a log line when there is no display or the window fails.
    static SdlView* createWindow(const std::string& viewName, int width, int height);
    static SdlView* createOffscreen(const std::string& viewName, int width, int height);

    Mode getMode() const { return m_mode; }

    void setFrameSize(float width, float height) override;
    bool isOpenGLReady() const override { return m_renderer != nullptr; }
    // Window: handles the pending window, mouse and key events, then runs
    // the per-frame callback. Offscreen: only the callback.
    void pollEvents() override;
    // Window: paints the last frame (with the frame rate when the director
    // shows stats) and shows it. Offscreen: nothing.
    void swapBuffers() override;
    bool windowShouldClose() const override { return m_shouldClose; }
    void end() override { m_shouldClose = true; }
    bool isHeadless() const override { return m_mode == Mode::Offscreen; }

    // Runs once in every pollEvents, after the events (hosts count frames
    // and feed scripted input here).
    void setFrameCallback(std::function<void()> callback) { m_frameCallback = std::move(callback); }

    // Paints the display list of the renderer's last frame, once per frame.
    void paintLastFrame();
    // The last frame's pixels, RGBA rows from the top, opaque.
    bool readPixels(int* width, int* height, std::vector<uint8_t>* rgba);
    // Writes the last frame as PNG; false + a log line on failure.
    bool saveScreenshot(const std::string& path);

    bool isInBackground() const { return m_background; }
    // Handles one SDL event as the window would (tests feed events here).
    void handleEvent(const SDL_Event& event);

protected:
    SdlView() = default;
    ~SdlView() override;

private:
    static SdlView* create(Mode mode, const std::string& viewName, int width, int height);
    bool initWindow(const std::string& viewName, int width, int height);
    bool initOffscreen(const std::string& viewName, int width, int height);
    bool makeOffscreenTarget(int width, int height);
    void releaseTarget();
    void enterBackground();
    void enterForeground();
    void frameResized(int width, int height);

    Mode m_mode = Mode::Offscreen;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlPainter> m_painter;
    std::function<void()> m_frameCallback;
    uint64_t m_paintedRender = UINT64_MAX;
    bool m_shouldClose = false;
    bool m_background = false;
    bool m_mouseDown = false;
    // The frame-rate overlay (window mode, when the director shows stats).
    uint64_t m_statsSince = 0;
    int m_statsFrames = 0;
    double m_fps = 0.0;
};

}  // namespace eng
