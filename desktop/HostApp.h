#pragma once
// The host's application until the game's delegate exists: it runs one
// empty scene.

#include "core/Application.h"

namespace orbis {

class HostApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace orbis
