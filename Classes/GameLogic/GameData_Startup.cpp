// GameData: the start-up sequence and the login. It reaches the boss table
// of the board model, which itself builds on the game state, so this source
// belongs to the logic library (Classes/GameLogic) rather than the game
// state's own. The backend client and the device identifier belong to the platform
// bridge above: the application delegate installs them.

#include <rapidjson/document.h>

#include "GameData/ActivityComponent.h"
#include "GameData/DataComponent.h"
#include "GameData/FBComponent.h"
#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "GameData/ShopComponent.h"
#include "GameData/LadderComponent.h"
#include "GameData/ShopComponent.h"
#include "GameData/TaskComponent.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"

void GameData::InitGameData() {
    ENG_LOG("开始加载玩家数据");
    if (ConfigData* bosses = ConfigData::getInstance()) {
        bosses->initConfig();
    }
    m_bLoginRepeated = false;
    userLogin();
    // After the player record is loaded and the login sent: the day's
    // sale-shop goods, then the ladder plays left today, then the tasks.
    m_pShopComponent->loadShopGoods();
    m_pLadderComponent->getLadderNum();
    m_pTaskComponent->init();
}

void GameData::userLogin() {
    loadLocalUserData();
    loginToServer();
}

void GameData::loginToServer() {
    m_requestDocument.SetObject();
    auto& allocator = m_requestDocument.GetAllocator();
    const std::string device = getDeviceId();
    m_requestDocument.AddMember(
        "userName",
        rapidjson::Value(m_sUserName.data(), static_cast<rapidjson::SizeType>(m_sUserName.size()), allocator),
        allocator);
    m_requestDocument.AddMember(
        "deviceNumber", rapidjson::Value(device.data(), static_cast<rapidjson::SizeType>(device.size()), allocator),
        allocator);
    // No waiting dialog: the player plays on while the login runs.
    DataComponent::httpSend("userLogin", JsonGetString(m_requestDocument),
                            [this](bool ok, const std::string& body) { NET_getServerUserData(ok, body); });
}

void GameData::NET_getServerUserData(bool ok, const std::string& body) {
    if (!ok) {
        ENG_LOG("==============================连接到服务器失败");
        return;
    }
    // The reply names the player's backend identity: only its length is
    // logged.
    ENG_LOG("==============================连接到服务器成功:%zu bytes", body.size());
    rapidjson::Document reply;
    if (!Vesk_Helper::json_readFromString(body, reply) || !reply.IsObject()) {
        ENG_LOG_WARN("the login reply is not a JSON object: playing on the local record");
        return;
    }
    const auto name = reply.FindMember("userName");
    if (name == reply.MemberEnd()) {
        m_sUserName.clear();
        if (m_bLoginRepeated) {
            ENG_LOG_WARN("the login reply names no user again: playing on the local record");
            return;
        }
        m_bLoginRepeated = true;
        loginToServer();
        return;
    }
    if (!name->value.IsString()) {
        ENG_LOG_WARN("the login reply's user name is not a text: playing on the local record");
        return;
    }
    if (m_sUserName.empty()) {
        m_sUserName.assign(name->value.GetString(), name->value.GetStringLength());
    }
    const auto activities = reply.FindMember("activityData");
    if (activities != reply.MemberEnd()) {
        ActivityComponent::getInstance()->updateActivityServer(activities->value);
    }
    // Once the login has named the player, the payment records of earlier
    // runs are reported.
    ResComponent::getInstance()->onUserNameKnown();
    // The backend social login again for the platform's user.
    m_pFBComponent->getFBServerData();
    saveUserDataLocal();
}
