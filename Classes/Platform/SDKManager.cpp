#include "Platform/SDKManager.h"

#include "GameData/GameData.h"
#include "Platform/PlatMsg.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Vesk_App.h"

namespace {

constexpr int kMinFullLifeSeconds = 30;
constexpr long kSleepTooLongSeconds = 86400;

std::string s_tip(const char* key) {
    Vesk_App* app = Vesk_App::getInstance();
    Abs_Vesk_GameModel* model = app != nullptr ? app->getModel() : nullptr;
    return model != nullptr ? model->getStringRes("tips", key, "") : std::string(key);
}

}  // namespace

SDKManager* SDKManager::getInstance() {
    static SDKManager* instance = new SDKManager();
    return instance;
}

void SDKManager::setGameStateQueries(std::function<bool()> localNotificationOn, std::function<int()> fullLifeTime) {
    m_fnLocalNotificationOn = std::move(localNotificationOn);
    m_fnFullLifeTime = std::move(fullLifeTime);
}

void SDKManager::addLocalNotification() {
    const bool allowed =
        m_fnLocalNotificationOn ? m_fnLocalNotificationOn() : GameData::getInstance()->isLocalNotificationOn();
    const int fullLifeTime = m_fnFullLifeTime ? m_fnFullLifeTime() : 0;
    if (allowed && fullLifeTime > kMinFullLifeSeconds) {
        plat_AddLocalNotification("applicationLifesAreFull", s_tip("push_notice_life_max"), fullLifeTime, "");
    }
    plat_AddLocalNotification("applicationSleepTooLong", s_tip("push_notice_time_max"), kSleepTooLongSeconds, "");
}

void SDKManager::removeLocalNofification() { plat_RemoveLocalNofification(); }
