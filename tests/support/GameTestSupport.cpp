#include "support/GameTestSupport.h"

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
    GameData::getInstance()->clearCheckpoints();
    GameData::getInstance()->setIsNewActivity(false);
    JavaTestSupport::resetJavaSide();
}

}  // namespace orbis::test
