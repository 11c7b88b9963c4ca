/*
 * Stacks the platform layer's reset on the game layer's: beginTest and endTest both hand
 * resetPlatform to the base layer, and it resets the game before it releases the four platform
 * singletons.
 */
#include "support/PlatformTestSupport.h"

#include "Platform/CustomNet.h"
#include "Platform/DeploymentSettings.h"
#include "Platform/NetManager.h"
#include "Platform/SDKManager.h"
#include "support/GameTestSupport.h"
#include "support/TestSupport.h"

namespace orbis::test {

void PlatformTestSupport::beginTest() { TestSupport::beginTest(&resetPlatform); }

void PlatformTestSupport::endTest() { TestSupport::endTest(&resetPlatform); }

void PlatformTestSupport::resetPlatform() {
    GameTestSupport::resetGame();
    DeploymentSettings::releaseInstance();
    NetManager::releaseInstance();
    CustomNet::releaseInstance();
    SDKManager::releaseInstance();
}

}  // namespace orbis::test
