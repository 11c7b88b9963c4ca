/*
 * Takes down the scene tree, then the art and layout caches, then the audio, as one reset handed
 * to the base layer for both ends of a test. The Java layer ends its own reset with resetScene, so
 * a step added here reaches its tests too.
 */
#include "support/SceneTestSupport.h"

#include "core/Director.h"
#include "render/ArmatureDataManager.h"
#include "render/AudioEngine.h"
#include "render/BMFontConfiguration.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "support/TestSupport.h"
#include "ui/GUIReader.h"

namespace orbis::test {

void SceneTestSupport::beginTest() { TestSupport::beginTest(&resetScene); }

void SceneTestSupport::endTest() { TestSupport::endTest(&resetScene); }

void SceneTestSupport::resetScene() {
    // The scene tree first, while the caches it draws from are still whole.
    eng::Director::destroyInstance();
    eng::ArmatureDataManager::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    eng::BMFontConfiguration::purgeCache();
    eng::ui::GUIReader::destroyInstance();
    eng::AudioEngine::end();
    eng::AudioEngine::resetRecorder();
}

}  // namespace orbis::test
