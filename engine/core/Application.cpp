/*
 * Registers the one live application, launches it and runs the real-time frame loop. Each pass of
 * run polls the view, measures the time since the previous pass, steps the director, swaps buffers
 * and sleeps until the next frame is due. The loop works without a view, in which case only the
 * director can end it. The language table and the simulate calls let a host or test set the device
 * state and trigger life-cycle callbacks by hand.
 */
#include "core/Application.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/Check.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"

namespace eng {

namespace {

Application* s_application = nullptr;

// The longest frame time the real-time loop hands out (after a stop or a
// stall, time does not jump).
constexpr double kMaxFrameSeconds = 0.25;

struct LanguageEntry {
    const char* code;
    LanguageType value;
};

constexpr LanguageEntry kLanguages[] = {
    {"en", LanguageType::ENGLISH},  {"zh", LanguageType::CHINESE},   {"fr", LanguageType::FRENCH},
    {"it", LanguageType::ITALIAN},  {"de", LanguageType::GERMAN},    {"es", LanguageType::SPANISH},
    {"nl", LanguageType::DUTCH},    {"ru", LanguageType::RUSSIAN},   {"ko", LanguageType::KOREAN},
    {"ja", LanguageType::JAPANESE}, {"hu", LanguageType::HUNGARIAN}, {"pt", LanguageType::PORTUGUESE},
    {"ar", LanguageType::ARABIC},   {"nb", LanguageType::NORWEGIAN}, {"pl", LanguageType::POLISH},
};

}  // namespace

Application::Application() {
    ENG_CHECK(s_application == nullptr, "a second application object replaces the first");
    s_application = this;
}

Application::~Application() {
    // An application that was replaced by a later one must not clear the later one's registration.
    if (s_application == this) {
        s_application = nullptr;
    }
}

Application* Application::getInstance() { return s_application; }

void Application::applicationScreenSizeChanged(int /*width*/, int /*height*/) {}

bool Application::launch() {
    if (!m_launched) {
        // Set before the callback, so a nested launch call does not run it again; such a call gets
        // false, the result not being known yet.
        m_launched = true;
        m_launchResult = applicationDidFinishLaunching();
        if (!m_launchResult) {
            ENG_LOG_ERROR("applicationDidFinishLaunching failed");
        }
    }
    return m_launchResult;
}

int Application::run() {
    if (!launch()) {
        return 1;
    }
    using clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    // Taken after the launch, so that loading time does not count in the first frame's delta.
    auto last = clock::now();
    while (!director->isEndRequested()) {
        GLView* view = director->getOpenGLView();
        if (view) {
            view->pollEvents();
            if (view->windowShouldClose()) {
                break;
            }
        }
        const auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // After a stall of 2 s the frame gets 0.25 s, and the remainder is dropped, not caught up
        // later.
        dt = std::min(std::max(dt, 0.0), kMaxFrameSeconds);
        director->step(static_cast<float>(dt));
        if (view) {
            view->swapBuffers();
        }
        // Counted from the frame's start, so its work is part of the interval: at 0.016 s with
        // 0.005 s of work, the sleep is about 0.011 s. When the time has already passed, the next
        // frame starts at once.
        const auto next = now + std::chrono::duration_cast<clock::duration>(
                                    std::chrono::duration<double>(director->getAnimationInterval()));
        std::this_thread::sleep_until(next);
    }
    return 0;
}

bool Application::languageForCode(const std::string& code, LanguageType* out) {
    for (const auto& entry : kLanguages) {
        if (code == entry.code) {
            // A null out just asks whether the code is known. For an unknown code, out is left
            // untouched.
            if (out) {
                *out = entry.value;
            }
            return true;
        }
    }
    return false;
}

void Application::setCurrentLanguageCode(const std::string& code) {
    m_languageCode = code;
    // The code is kept even when the table lacks it: "sv" stays readable as the code while the
    // language value becomes ENGLISH.
    if (!languageForCode(code, &m_language)) {
        m_language = LanguageType::ENGLISH;
    }
}

void Application::simulateBackground() { applicationDidEnterBackground(); }

void Application::simulateForeground() { applicationWillEnterForeground(); }

void Application::simulateResize(int width, int height) {
    // Without a view only the callback runs. With one, the frame size is set first, so the
    // callback can read the new size.
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    }
    applicationScreenSizeChanged(width, height);
}

}  // namespace eng
