#include "support/GameTestSupport.h"

#include "GameData/ActivityComponent.h"
#include "GameData/DataComponent.h"
#include "GameData/DreamComponent.h"
#include "GameData/FBComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/PetComponent.h"
#include "GameData/GameData.h"
#include "GameData/GiftComponet.h"
#include "GameData/MallComponet.h"
#include "GameData/ResComponent.h"
#include "GameData/LadderComponent.h"
#include "GameData/LevelComponent.h"
#include "GameData/ShopComponent.h"
#include "GameData/TaskComponent.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_UI_Mgr_SpriteFrameSet.h"
#include "support/JavaTestSupport.h"
#include "support/RandomStreams.h"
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
    // No store, payment backend or waiting dialog from an earlier test;
    // purchases, gift packs and mall items as read at a start.
    ResComponent::setStoreHooks({});
    DataComponent::setCustomNetSender(nullptr);
    GameData::setWaitDialogHost({});
    ResComponent::getInstance()->reloadPurchases();
    GiftComponet::getInstance()->reloadConfig();
    MallComponet::getInstance()->reloadConfig();
    // No social platform or language strings; the social state as at a
    // new start.
    FBComponent::setSocialPlatform({});
    FBComponent::getInstance()->reset();
    DataComponent::setLanguageStringSource(nullptr);
    FriendComponent::getInstance()->reload();
    // The ladder as at a new start (its countdown stopped).
    LadderComponent::getInstance()->reload();
    GameData::getInstance()->resetRunFlags();
    GameData::getInstance()->stopWatchSchedule();
    TaskComponent::getInstance()->disposeTaskData();
    PetComponent::getInstance()->clearCurrentPet();
    DreamComponent* dream = DreamComponent::getInstance();
    dream->finishDreamBattle();
    // The scene a test set up: scene 1 at its first level, whatever the day.
    dream->m_nSceneId = 1;
    dream->m_nSceneLevel = 1;
    dream->m_vCurBlocks.clear();
    dream->m_nDreamNum = 0;
    // The version check's values as a new start has them.
    GameData* data = GameData::getInstance();
    data->m_nRateOpen = 0;
    data->m_nShopOpen = 1;
    data->m_sGameVersion.clear();
    data->m_nForceUpdate = 0;
    // No player record read yet: no head icon, the map not placed, the
    // buy-lives switch on, no award text and empty balances.
    data->m_nHeadIcon = 0;
    data->m_fMapOffset = 0.0f;
    data->m_bMapPositioned = false;
    data->m_bLifeFullNotify = true;
    data->setAwardInfo("");
    ResComponent::getInstance()->init(0, 0, 0, 0, 0);
    LevelComponent::getInstance()->clearUnlockPending();
    // No level under way: the map opens at its start, as on a first start.
    LevelComponent::getInstance()->setCurUnderwayLevelId(0);
    // Every random stream from the start of its sequence, as in a new
    // process: the board's, the screens' and the game state's.
    resetRandomStreams();
    JavaTestSupport::resetJavaSide();
}

}  // namespace orbis::test
