#include "support/GameTestSupport.h"

#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_UI_Mgr_SpriteFrameSet.h"
#include "support/JavaTestSupport.h"
#include "support/TestSupport.h"

namespace orbis::test {

void GameTestSupport::beginTest() { TestSupport::beginTest(&resetGame); }

void GameTestSupport::endTest() { TestSupport::endTest(&resetGame); }

void GameTestSupport::resetGame() {
    Vesk_App::releaseInstance();
    Vesk_UI_Mgr_SpriteFrameSet::releaseInstance();
    GameData::getInstance()->clearProgressState();
    GameData::getInstance()->clearGuideData();
    GameData::getInstance()->setIsNewActivity(false);
    // The dream run a test set up: back to scene 1, level 1 of a run.
    DreamComponent* dream = DreamComponent::getInstance();
    dream->m_nSceneId = 1;
    dream->m_nSceneLevel = 1;
    dream->m_nLevelNum = 1;
    dream->m_vCurBlocks.clear();
    JavaTestSupport::resetJavaSide();
}

}  // namespace orbis::test
