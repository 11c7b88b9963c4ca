/*
 * Drives the director's step loop directly once the application has launched, with no waiting
 * between frames.
 */
#include "core/HeadlessApp.h"

#include "base/Log.h"
#include "core/Application.h"
#include "core/Director.h"

namespace eng {

int HeadlessApp::run(int frames, float dt) {
    Application* app = Application::getInstance();
    if (!app) {
        ENG_LOG_ERROR("HeadlessApp: no application");
        return 1;
    }
    return run(*app, frames, dt);
}

int HeadlessApp::run(Application& app, int frames, float dt) {
    if (!app.launch()) {
        return 1;
    }
    Director* director = Director::getInstance();
    for (int i = 0; i < frames && !director->isEndRequested(); ++i) {
        // A negative dt reads the interval anew for each frame, so a change made while running
        // takes effect on the next step.
        director->step(dt < 0.0f ? static_cast<float>(director->getAnimationInterval()) : dt);
    }
    return 0;
}

}  // namespace eng
