// The facade's start-up sequence. It reaches the boss table of the board
// model, which itself builds on the game state, so this source is part of
// the logic library (logic.cmake) rather than the game state's own.

#include "GameData/GameData.h"

#include "GameData/ActivityComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/ShopComponent.h"
#include "GameData/LadderComponent.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"

void GameData::InitGameData() {
    ENG_LOG("开始加载玩家数据");
    if (ConfigData* bosses = ConfigData::getInstance()) {
        bosses->initConfig();
    }
    // After the player record is loaded and the login sent: the day's
    // sale-shop goods.
    ShopComponent::getInstance()->loadShopGoods();
    // Then the ladder plays left today.
    m_pLadderComponent->getLadderNum();
}

void GameData::NET_getServerUserData(bool ok, const std::string& body) {
    if (!ok) {
        return;
    }
    rapidjson::Document reply;
    if (!Vesk_Helper::json_readFromString(body, reply) || !reply.IsObject()) {
        return;
    }
    const auto activities = reply.FindMember("activityData");
    if (activities != reply.MemberEnd()) {
        ActivityComponent::getInstance()->updateActivityServer(activities->value);
    }
    // Once the login has named the player, the payment records of earlier
    // runs are reported.
    ResComponent::getInstance()->onUserNameKnown();
}
