#include "support/GameTestSupport.h"

#include "GameData/ActivityComponent.h"
#include "GameData/GameData.h"
#include "GameData/ShopComponent.h"
#include "GameData/LadderComponent.h"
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
    ActivityComponent::getInstance()->reset();
    ShopComponent::getInstance()->reset();
    // The ladder as at a new start (its countdown stopped).
    LadderComponent::getInstance()->reload();
    GameData::getInstance()->resetRunFlags();
    // The version check's values as a new start has them.
    GameData* data = GameData::getInstance();
    data->m_nRateOpen = 0;
    data->m_nShopOpen = 1;
    data->m_sGameVersion.clear();
    data->m_nForceUpdate = 0;
    JavaTestSupport::resetJavaSide();
}

}  // namespace orbis::test
