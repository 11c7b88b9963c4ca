#include "DesktopHost.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "BoardPreview.h"
#include "GameLogic/GameLogic.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_PlatformRand.h"
#include "Vesk/Vesk_Rand48.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "Vesk/Vesk_RandomStream.h"
#include "backend_sdl/SdlAudioBackend.h"
#include "backend_sdl/SdlRuntime.h"
#include "backend_sdl/SdlView.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "core/Director.h"
#include "net/FakeJavaSide.h"
#include "platform/FileUtils.h"
#include "render/AudioEngine.h"
#include "render/TextureCache.h"

namespace orbis {

namespace {

// The view's name, which titles the window.
constexpr const char* kViewName = "My Game";

// The title screen's message to the logic: its checks are done, load.
constexpr int kTitleReadyMessage = 1;
// The title screen; with a parameter it is in loading mode.
constexpr const char* kTitleView = "GameView_MainMenu";

// How many frames a view asked for may wait for the loading step (a
// minute of frames).
constexpr int kLoadingTimeoutFrames = 3600;
// The clock of a seeded headless run (a Tuesday, 14:13:20 UTC).
constexpr double kSeededEpoch = 1700000000.0;
// How long a headless frame waits for the work handed to workers (longer
// than an HTTP transfer's time-outs).
constexpr double kWorkWaitSeconds = 120.0;

// Frames a view asked for has to open once loading has ended.
constexpr int kViewOpenFrames = 30;

// A window's frame never advances the game by more than this.
constexpr double kMaxFrameSeconds = 0.25;

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string executableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return "";
    const std::string exe(buffer, static_cast<size_t>(n));
    const size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash + 1);
}

}  // namespace

std::string DesktopHost::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return eng::FileUtils::withTrailingSlash(xdg) + "orbisfall/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return eng::FileUtils::withTrailingSlash(home) + ".local/share/orbisfall/";
    return "/tmp/orbisfall-" + std::to_string(::getuid()) + "/";
}

std::string DesktopHost::defaultResourcePath() {
    const std::string built = ORBIS_GENERATED_RESOURCES;
    if (isDirectory(built)) return eng::FileUtils::withTrailingSlash(built);
    return executableFolder() + "../Resources/";
}

bool DesktopHost::setUpFiles() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string writable =
        eng::FileUtils::withTrailingSlash(m_options.writable.empty() ? defaultWritablePath() : m_options.writable);
    if (!eng::FileUtils::createDirectories(writable)) {
        ENG_LOG("cannot make the writable directory [%s]", writable.c_str());
        return false;
    }
    files->setWritablePath(writable);
    std::vector<std::string> roots;
    if (!m_options.resources.empty()) {
        if (!isDirectory(m_options.resources)) {
            ENG_LOG("no resource folder [%s]", m_options.resources.c_str());
            return false;
        }
        roots.push_back(eng::FileUtils::withTrailingSlash(m_options.resources));
    } else {
        // The generated pack, then the packaged tables and texts beside the
        // sources.
        roots.push_back(defaultResourcePath());
        if (isDirectory(ORBIS_PACKAGED_RESOURCES))
            roots.push_back(eng::FileUtils::withTrailingSlash(ORBIS_PACKAGED_RESOURCES));
    }
    files->setResourceRoots(roots);
    return true;
}

bool DesktopHost::isTitleLoading() const {
    return m_options.viewName == kTitleView && !m_options.viewParameter.empty();
}

void DesktopHost::seedRandom() const {
    if (!m_options.seedGiven) return;
    // The board's streams, then the screens' and the game state's.
    Vesk_Helper::rndSeed(static_cast<int>(m_options.seed));
    Vesk_Rand48::seed(m_options.seed);
    Vesk_DefaultEngine::seed(static_cast<Vesk_DefaultEngine::Engine::result_type>(m_options.seed));
    Vesk_RandomStream::screens().seed(static_cast<int>(m_options.seed));
    Vesk_RandomStream::gameState().seed(static_cast<int>(m_options.seed));
    Vesk_Rand48Stream::gameState().seed(m_options.seed);
    Vesk_PlatformRand::seed(static_cast<unsigned int>(m_options.seed));
}

bool DesktopHost::waitingForView() {
    if (m_options.viewName.empty() || m_viewOpen) {
        return false;
    }
    eng::Director* director = eng::Director::getInstance();
    if (Vesk_Mgr_DynamicView::getViewWithViewType(m_options.viewName) != nullptr) {
        m_viewOpen = true;
        m_viewOpenedAt = director->getTotalTime();
        return false;
    }
    // Asked for once loading ended, a view that is not open a few frames
    // later failed its initialisation (its own log line says why).
    if (m_viewRequested && ++m_framesSinceRequest > kViewOpenFrames) {
        ENG_LOG("the view [%s] failed to open", m_options.viewName.c_str());
        m_viewFailed = true;
        director->getOpenGLView()->end();
        return true;
    }
    if (++m_framesWaited > kLoadingTimeoutFrames) {
        ENG_LOG("the view [%s] did not open within %d frames of loading", m_options.viewName.c_str(),
                kLoadingTimeoutFrames);
        m_viewFailed = true;
        director->getOpenGLView()->end();
        return true;
    }
    return true;
}

void DesktopHost::onFrame() {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (waitingForView()) {
        eng::FakeJavaSide::instance().onFrame();
        return;
    }
    const bool limited = m_options.headless || m_options.framesGiven;
    if (limited && m_framesStarted >= m_options.frames) {
        view->end();
        return;
    }
    ++m_framesStarted;
    logOpenedViews();
    m_script.feed(director->getTotalTime() - m_viewOpenedAt, director->getInputInjector());
    eng::FakeJavaSide::instance().onFrame();
}

void DesktopHost::logOpenedViews() {
    Vesk_GameLayer* root = Vesk_App::getInstance()->getGameLayer();
    eng::Node* content = root != nullptr ? root->getContentLayer() : nullptr;
    std::vector<const void*> shown;
    if (content != nullptr) {
        for (eng::Node* child : content->getChildren()) {
            const auto* view = dynamic_cast<const Abs_Vesk_UI_View*>(child);
            if (view == nullptr) continue;
            shown.push_back(view);
            if (std::find(m_shownViews.begin(), m_shownViews.end(), view) == m_shownViews.end()) {
                ENG_LOG("view opened: [%s] with [%s]", view->getViewType().c_str(), view->getParameter().c_str());
            }
        }
    }
    m_shownViews = std::move(shown);
}

int DesktopHost::run() {
    if (start() == 0) {
        while (step()) {
        }
    }
    return finish();
}

int DesktopHost::start() {
    if (m_started) return m_result;
    m_started = true;
    m_result = 0;
    if (!setUpFiles()) return m_result = 1;
    if (!m_options.inputFile.empty() && !InputScript::load(m_options.inputFile, &m_script)) return m_result = 2;

    eng::Director* director = eng::Director::getInstance();
    if (!m_options.headless) {
        m_view = eng::SdlView::createWindow(kViewName, m_options.frameWidth, m_options.frameHeight);
        if (!m_view) {
            ENG_LOG("no window: running headless");
            m_options.headless = true;
        }
    }
    if (!m_view) m_view = eng::SdlView::createOffscreen(kViewName, m_options.frameWidth, m_options.frameHeight);
    if (!m_view) return m_result = 1;
    director->setOpenGLView(m_view);
    // The director hands out the render library's shared texture cache,
    // made on first use (again after a purge).
    eng::Director::setTextureCacheFactory([] { return eng::TextureCache::getInstance(); });
    director->getTextureCache();
    m_view->setFrameCallback([this] { onFrame(); });
    // Headless runs stay silent (the audio engine still records).
    if (!m_options.headless) eng::SdlAudioBackend::install();

    if (m_options.headless) {
        // Frame-driven end to end: the work handed to workers comes back on
        // the frame after it was begun, and the clock follows the frames
        // (from the seeded epoch, or from now without a seed).
        eng::MainThreadQueue::instance().setLockstep(true);
        m_clockWasManual = eng::Clock::isManual();
        eng::Clock::setNow(isSeededHeadless() ? kSeededEpoch : eng::Clock::now());
        eng::Clock::advanceWithFrames(m_options.viewName.empty() || isTitleLoading());
    }
    // The delegate brings up the framework, which seeds its generator
    // from the clock: the seed asked for replaces it before the launch.
    m_app = std::make_unique<AppDelegate>();
    // The host's own views (never registered by the game).
    Vesk_Mgr_DynamicView::registerType<BoardPreview>();
    seedRandom();
    // The Java side answers as on a device (the application's
    // information, the device id, the backend host lookup ...).
    eng::FakeJavaSide::instance().installDefaultScript();
    eng::FakeJavaSide::instance().start();
    if (isTitleLoading()) {
        // The title in loading mode is a normal start: it sends its
        // message to the logic itself once its checks are done.
        Vesk_App::getInstance()->setFirstViewOverride(m_options.viewName, m_options.viewParameter);
    } else if (!m_options.viewName.empty()) {
        // The view asked for opens once the game has loaded, in place of
        // the title screen: the host sends the title's message itself.
        if (!Vesk_Mgr_DynamicView::isRegistered(m_options.viewName)) {
            ENG_LOG("no view named [%s] is registered", m_options.viewName.c_str());
            m_viewFailed = true;
            return m_result = 2;
        }
        // Loading draws from the game state's streams (today's tasks on a
        // first start, for instance): every stream is seeded again just
        // before the view opens, so the view starts from the seed alone.
        GameLogic::setViewAfterLoading(m_options.viewName, m_options.viewParameter, [this] {
            seedRandom();
            if (m_options.headless) eng::Clock::advanceWithFrames(true);
            m_viewRequested = true;
        });
        Vesk_Message* loaded = Vesk_Message::create();
        loaded->setID(kTitleReadyMessage, 0);
        Vesk_App::getInstance()->postMsg(loaded);
    }
    if (!m_app->launch()) return m_result = 1;
    m_lastFrame = std::chrono::steady_clock::now();
    m_running = true;
    return 0;
}

bool DesktopHost::step() {
    if (!m_running) return false;
    eng::Director* director = eng::Director::getInstance();
    if (director->isEndRequested()) {
        m_running = false;
        return false;
    }
    m_view->pollEvents();
    if (m_view->windowShouldClose()) {
        m_running = false;
        return false;
    }
    if (m_options.headless) {
        eng::MainThreadQueue::instance().waitForWork(kWorkWaitSeconds);
        director->step(static_cast<float>(director->getAnimationInterval()));
        return true;
    }
    // A window goes in real time, one frame per animation interval.
    const auto now = std::chrono::steady_clock::now();
    const double dt =
        std::min(std::max(std::chrono::duration<double>(now - m_lastFrame).count(), 0.0), kMaxFrameSeconds);
    m_lastFrame = now;
    director->step(static_cast<float>(dt));
    m_view->swapBuffers();
    std::this_thread::sleep_until(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                            std::chrono::duration<double>(director->getAnimationInterval())));
    return true;
}

int DesktopHost::finish() {
    if (!m_started || m_finished) return m_result;
    m_finished = true;
    m_running = false;
    eng::Director* director = eng::Director::getInstance();
    if (m_result == 0 && m_viewFailed) {
        m_result = 1;  // the view never opened
    }
    if (m_result == 0 && !m_options.screenshot.empty()) {
        if (m_view->saveScreenshot(m_options.screenshot)) {
            ENG_LOG("screenshot written to %s", m_options.screenshot.c_str());
        } else {
            m_result = 1;
        }
    }
    if (m_result == 0) {
        ENG_LOG("ran %llu frames", static_cast<unsigned long long>(director->getTotalFrames()));
    }
    if (m_view != nullptr) {
        m_view->setFrameCallback(nullptr);
        GameLogic::setViewAfterLoading("", "");
        eng::Director::destroyInstance();
        eng::Director::setTextureCacheFactory(nullptr);
    }
    m_app.reset();
    m_view = nullptr;
    if (m_options.headless) {
        eng::Clock::advanceWithFrames(false);
        if (!m_clockWasManual) eng::Clock::useSystem();
        eng::MainThreadQueue::instance().setLockstep(false);
    }
    eng::AudioEngine::end();
    eng::SdlRuntime::shutdown();
    return m_result;
}

DesktopHost::DesktopHost(const HostOptions& options) : m_options(options) {}

DesktopHost::~DesktopHost() { finish(); }

}  // namespace orbis
