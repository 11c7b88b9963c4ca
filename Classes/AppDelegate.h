#pragma once
// The game's application delegate: answers the engine's life-cycle calls
// (launch, background, foreground, screen-size change) and keeps no state
// of its own. Its construction creates the application object.

#include "core/Application.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationScreenSizeChanged(int width, int height) override;

    // Registers every view of the game under its name. Called once, by the
    // constructor, before the launch; each screen's registration function
    // is listed here.
    static void registerViews();
};

// Creates the process's application delegate on the first call and returns
// it; later calls return the same one. It lives until the process ends. The
// Android library's app-init entry calls this.
AppDelegate* createAppDelegate();
