// The desktop host: parses the options, sets up the view and runs the
// application, headless for now.

#include "HostApp.h"
#include "HostOptions.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/HeadlessApp.h"

namespace {

// A phone held upright.
constexpr float kFrameWidth = 720.0f;
constexpr float kFrameHeight = 1280.0f;

}  // namespace

int main(int argc, char** argv) {
    orbis::HostOptions options;
    if (!orbis::HostOptions::parse(argc, argv, &options)) {
        return 2;
    }
    if (!options.headless) {
        ENG_LOG("no window backend yet: running headless");
    }

    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = eng::GLView::createWithFrameSize("My Game", kFrameWidth, kFrameHeight);
    if (!view) {
        return 1;
    }
    director->setOpenGLView(view);

    int result = 0;
    {
        orbis::HostApp app;
        result = eng::HeadlessApp::run(app, options.frames);
        if (result == 0) {
            ENG_LOG("ran %llu frames", static_cast<unsigned long long>(director->getTotalFrames()));
        }
        eng::Director::destroyInstance();
    }
    return result;
}
