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

void SDKManager::addLocalNotification() {
    GameData* state = GameData::getInstance();
    const int fullLifeTime = state->getFullLifeTime();
    if (state->m_bLifeFullNotify && fullLifeTime > kMinFullLifeSeconds) {
        plat_AddLocalNotification("applicationLifesAreFull", s_tip("push_notice_life_max"), fullLifeTime, "");
    }
    plat_AddLocalNotification("applicationSleepTooLong", s_tip("push_notice_time_max"), kSleepTooLongSeconds, "");
}

void SDKManager::removeLocalNofification() { plat_RemoveLocalNofification(); }
