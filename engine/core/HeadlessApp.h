#pragma once
// Runs an application without a window: launch, then a fixed number of
// frames of a fixed delta time, as fast as the machine allows.

namespace eng {

class Application;

class HeadlessApp {
public:
    // Launches the application (once) and steps `frames` frames of dt
    // seconds (dt < 0: the director's animation interval), stopping early
    // when the director ends. Returns 0, or 1 when there is no application
    // or its launch failed.
    static int run(int frames, float dt = -1.0f);
    static int run(Application& app, int frames, float dt = -1.0f);
};

}  // namespace eng
