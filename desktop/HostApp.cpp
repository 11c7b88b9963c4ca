/*
 * Gives the director one empty scene to run at launch, and stops or restarts its animation as the
 * application goes to the background or returns.
 */
#include "HostApp.h"

#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Scene.h"

namespace orbis {

bool HostApp::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // A view set before the launch is kept.
    if (!director->getOpenGLView()) {
        director->setOpenGLView(eng::GLView::create("My Game"));
    }
    eng::Scene* scene = eng::Scene::create();
    if (!scene) {
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void HostApp::applicationDidEnterBackground() { eng::Director::getInstance()->stopAnimation(); }

void HostApp::applicationWillEnterForeground() { eng::Director::getInstance()->startAnimation(); }

}  // namespace orbis
