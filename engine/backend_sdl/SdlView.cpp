/*
 * Connects the engine to SDL: events go in through pollEvents and handleEvent, pictures come out
 * through swapBuffers or readPixels. Both outputs call paintLastFrame, which has m_painter draw
 * the renderer's latest draw records and notes the render count in m_paintedRender, so that one
 * frame is not painted twice without need. Setting that field to UINT64_MAX forces the next call
 * to paint. A window view draws into its SDL window; an offscreen view draws into m_surface, which
 * is rebuilt when the frame size changes.
 */
#include "backend_sdl/SdlView.h"

#include <SDL.h>

#include <cstdio>

#include "backend_sdl/SdlPainter.h"
#include "backend_sdl/SdlRuntime.h"
#include "base/Log.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/EventKeyboard.h"
#include "core/InputInjector.h"
#include "core/Renderer.h"
#include "render/Image.h"
#include "render/ScreenCapture.h"

namespace eng {

namespace {

// The view whose pixels screen captures read.
SdlView* g_captureView = nullptr;

// There is one capture view at a time: the view initialised last takes over from an earlier one.
// The lambda captures nothing and reads the global on each call, so it yields false once the
// global is null.
void installCaptureSource(SdlView* view) {
    g_captureView = view;
    ScreenCapture::setFrameSource([](int* width, int* height, std::vector<uint8_t>* rgba) {
        return g_captureView && g_captureView->readPixels(width, height, rgba);
    });
}

}  // namespace

// A failed init may leave a window or renderer behind; release lets the destructor free them. On
// success the view is autoreleased, so the caller gets no reference of its own.
SdlView* SdlView::create(Mode mode, const std::string& viewName, int width, int height) {
    auto* view = new SdlView();
    const bool ok =
        mode == Mode::Window ? view->initWindow(viewName, width, height) : view->initOffscreen(viewName, width, height);
    if (!ok) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

SdlView* SdlView::createWindow(const std::string& viewName, int width, int height) {
    return create(Mode::Window, viewName, width, height);
}

SdlView* SdlView::createOffscreen(const std::string& viewName, int width, int height) {
    return create(Mode::Offscreen, viewName, width, height);
}

SdlView::~SdlView() {
    // A view that is not the current capture view must leave the source alone, as it belongs to
    // another one.
    if (g_captureView == this) {
        g_captureView = nullptr;
        ScreenCapture::setFrameSource(nullptr);
    }
    releaseTarget();
    if (m_window) SDL_DestroyWindow(m_window);
}

// The order matters: the painter was built on the renderer, and an offscreen renderer draws into
// the surface, so each goes before what it uses. The pointers are cleared because
// makeOffscreenTarget calls this on a live view and the destructor calls it again later. A new
// target holds no painted frame, hence the reset count.
void SdlView::releaseTarget() {
    m_painter.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    m_renderer = nullptr;
    m_surface = nullptr;
    m_paintedRender = UINT64_MAX;
}

bool SdlView::initWindow(const std::string& viewName, int width, int height) {
    m_mode = Mode::Window;
    if (!initWithFrameSize(viewName, static_cast<float>(width), static_cast<float>(height))) return false;
    if (!SdlRuntime::hasDisplay()) {
        ENG_LOG_WARN("SDL: no display for a window");
        return false;
    }
    m_window = SDL_CreateWindow(viewName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE);
    if (!m_window) {
        ENG_LOG_ERROR("SDL: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        return false;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_TARGETTEXTURE);
    // Without a renderer that can draw to textures, SDL's software renderer is tried before giving
    // up.
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        ENG_LOG_ERROR("SDL: no renderer for the window: %s", SDL_GetError());
        return false;
    }
    m_painter = std::make_unique<SdlPainter>(m_renderer);
    installCaptureSource(this);
    return true;
}

bool SdlView::initOffscreen(const std::string& viewName, int width, int height) {
    m_mode = Mode::Offscreen;
    if (!initWithFrameSize(viewName, static_cast<float>(width), static_cast<float>(height))) return false;
    // The core has to be started before the software renderer is made. The capture source is
    // installed after both steps succeed, so a failed view does not become the capture view.
    if (!SdlRuntime::initCore() || !makeOffscreenTarget(width, height)) return false;
    installCaptureSource(this);
    return true;
}

bool SdlView::makeOffscreenTarget(int width, int height) {
    releaseTarget();
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    // releaseTarget left m_renderer null, so this one test covers a failed surface as well as a
    // failed renderer.
    if (!m_renderer) {
        ENG_LOG_ERROR("SDL: no %dx%d offscreen target: %s", width, height, SDL_GetError());
        releaseTarget();
        return false;
    }
    m_painter = std::make_unique<SdlPainter>(m_renderer);
    return true;
}

void SdlView::setFrameSize(float width, float height) {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // The sizes are tested after the cut to int, so a width of 0.5 counts as 0 and is refused.
    if (w <= 0 || h <= 0) {
        GLView::setFrameSize(width, height);  // logs the bad size
        return;
    }
    if (m_mode == Mode::Window && m_window) {
        // The window answers with a size event, which updates the frame.
        SDL_SetWindowSize(m_window, w, h);
        GLView::setFrameSize(width, height);
        return;
    }
    GLView::setFrameSize(width, height);
    // Rebuilds the target just when its pixel size differs; otherwise the frame already painted on
    // it stays valid.
    if (m_mode == Mode::Offscreen && m_surface && (m_surface->w != w || m_surface->h != h)) makeOffscreenTarget(w, h);
}

void SdlView::frameResized(int width, int height) {
    const Size old = getFrameSize();
    // A repeated size stops here, so the application is not told again about a size the frame
    // already has.
    if (static_cast<int>(old.width) == width && static_cast<int>(old.height) == height) return;
    // Calls the base directly: the override would ask SDL to resize the window that has just
    // reported its new size.
    GLView::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (m_mode == Mode::Offscreen) {
        makeOffscreenTarget(width, height);
    } else if (m_painter) {
        m_painter->outputResized();
    }
    m_paintedRender = UINT64_MAX;
    // Told last, so the application already sees the new frame size when it reacts.
    if (Application* app = Application::getInstance()) app->applicationScreenSizeChanged(width, height);
}

void SdlView::enterBackground() {
    // Minimising a window can bring a focus loss as well as a minimise event; the flag lets one of
    // them through. It changes before the application is called, so isInBackground already gives
    // the new state there.
    if (m_background) return;
    m_background = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void SdlView::enterForeground() {
    if (!m_background) return;
    m_background = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void SdlView::handleEvent(const SDL_Event& event) {
    InputInjector* input = Director::getInstance()->getInputInjector();
    switch (event.type) {
    case SDL_QUIT:
        m_shouldClose = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            frameResized(event.window.data1, event.window.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            enterForeground();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // m_mouseDown pairs each began with one ended: a second press while down, a move without a
        // press and a release without a press are all ignored.
        if (event.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
            m_mouseDown = true;
            input->injectTouchBegan(0, static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                    Coords::Frame);
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_mouseDown) {
            input->injectTouchMoved(0, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                                    Coords::Frame);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
            m_mouseDown = false;
            input->injectTouchEnded(0, static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                    Coords::Frame);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Key repeats are dropped, so holding Escape gives one press and one release.
        if (event.key.repeat == 0 && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
            if (event.type == SDL_KEYDOWN) {
                input->injectKeyPressed(EventKeyboard::KeyCode::KEY_BACK);
            } else {
                input->injectKeyReleased(EventKeyboard::KeyCode::KEY_BACK);
            }
        }
        break;
    default:
        break;
    }
}

void SdlView::pollEvents() {
    if (m_mode == Mode::Window) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleEvent(event);
    }
    // Runs after the queue is drained, so input the callback injects follows the real events of
    // this frame.
    if (m_frameCallback) m_frameCallback();
}

void SdlView::paintLastFrame() {
    if (!m_painter) return;
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    // An unchanged count means the target already holds this frame. In offscreen mode two reads in
    // a row therefore paint once.
    if (renderer->getRenderCount() == m_paintedRender) return;
    m_paintedRender = renderer->getRenderCount();
    m_painter->paint(renderer->getDrawRecords(), *this, director->getTotalTime());
}

void SdlView::swapBuffers() {
    if (m_mode != Mode::Window || !m_renderer) return;
    // Painted before the overlay, so the frame rate lies on top of the picture.
    paintLastFrame();
    if (Director::getInstance()->isDisplayStats()) {
        // Frames shown per second, over half-second windows.
        ++m_statsFrames;
        const uint64_t now = SDL_GetTicks64();
        // Zero means that counting has not begun; the first frame starts the clock.
        if (m_statsSince == 0) m_statsSince = now;
        if (now - m_statsSince >= 500) {
            // The divisor is at least 500 here. 31 frames in 520 ms give 59.6 fps; until the next
            // window ends, the same number stays on show.
            m_fps = static_cast<double>(m_statsFrames) * 1000.0 / static_cast<double>(now - m_statsSince);
            m_statsFrames = 0;
            m_statsSince = now;
        }
        char text[32];
        std::snprintf(text, sizeof(text), "%.1f fps", m_fps);
        m_painter->paintStats(text);
    }
    SDL_RenderPresent(m_renderer);
    // The shown buffer's pixels are gone: a read paints again.
    m_paintedRender = UINT64_MAX;
}

bool SdlView::readPixels(int* width, int* height, std::vector<uint8_t>* rgba) {
    if (!m_renderer) return false;
    // Brings the target up to date first, since an offscreen view is not painted by swapBuffers.
    paintLastFrame();
    int w = 0, h = 0;
    // The size comes from the renderer's output and not the frame size, because the buffer must
    // match what SDL writes. On failure width and height are left untouched.
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    rgba->assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba->data(), w * 4) != 0) {
        ENG_LOG_ERROR("SDL: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    // Byte 3 of each pixel is alpha. It is set to opaque so that what blending left there does not
    // make the picture see-through.
    for (size_t i = 3; i < rgba->size(); i += 4) (*rgba)[i] = 255;
    *width = w;
    *height = h;
    return true;
}

bool SdlView::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!readPixels(&w, &h, &rgba)) return false;
    Image* image = new Image();
    // The file is written just when the image took the pixels; the image is released on both
    // outcomes.
    const bool ok = image->initWithRawData(rgba.data(), rgba.size(), w, h) && image->saveToFile(path);
    image->release();
    if (!ok) ENG_LOG_ERROR("SDL: cannot write the screenshot [%s]", path.c_str());
    return ok;
}

}  // namespace eng
