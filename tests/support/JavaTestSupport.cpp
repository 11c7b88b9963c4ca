/*
 * Hands one reset to the base layer for both the start and the end of a test; it clears the Java
 * side, router and update manager before the scene layer's reset.
 */
#include "support/JavaTestSupport.h"

#include "net/FakeJavaSide.h"
#include "net/JavaMessageRouter.h"
#include "net/ResourceUpdateManager.h"
#include "support/SceneTestSupport.h"
#include "support/TestSupport.h"

namespace orbis::test {

void JavaTestSupport::beginTest() { TestSupport::beginTest(&resetJavaSide); }

void JavaTestSupport::endTest() { TestSupport::endTest(&resetJavaSide); }

void JavaTestSupport::resetJavaSide() {
    eng::FakeJavaSide::instance().reset();
    eng::JavaMessageRouter::setHandler(nullptr);
    eng::ResourceUpdateManager::destroyInstance();
    SceneTestSupport::resetScene();
}

}  // namespace orbis::test
