// The ladder component's daily play cycle: the plays left and the day's
// data from the backend, the refresh countdown, the start and end of a
// match, the rank reward and the prize wheel.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "GameData/ActivityComponent.h"
#include "GameData/ActivityData.h"
#include "GameData/GameData.h"
#include "GameData/GameData_Codes.h"
#include "GameData/LadderComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/talkData.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "object/RefPtr.h"
#include "platform/UserDefault.h"

namespace {

constexpr int kWaitSeconds = 10;
constexpr int kRollTop = 100;

eng::Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }

}  // namespace

// ---- requests ----

void LadderComponent::getLadderNum() {
    rapidjson::Document& body = newRequest();
    auto& allocator = body.GetAllocator();
    body.AddMember("userName", rapidjson::Value(getUserName().c_str(), allocator), allocator);
    body.AddMember("isActivity", 0, allocator);
    eng::RefPtr<LadderComponent> self(this);
    httpSend("getLadderNum", JsonGetString(body),
             [self](bool ok, const std::string& reply) { self->NET_getLadderNum(ok, reply); });
}

void LadderComponent::NET_getLadderNum(bool ok, const std::string& body) {
    removeWaitDlg();
    if (!ok) {
        return;
    }
    rapidjson::Document reply;
    Vesk_Helper::json_readFromString(body, reply);
    m_nLadderNum = Vesk_Helper::json_readInt(reply, "ladderNum", m_nLadderNum);
    postNotify("notify_ladder_num", std::to_string(m_nLadderNum), true);
}

void LadderComponent::getLadderData() {
    rapidjson::Document& body = newRequest();
    auto& allocator = body.GetAllocator();
    body.AddMember("userName", rapidjson::Value(getUserName().c_str(), allocator), allocator);
    body.AddMember("isActivity", 0, allocator);
    const std::string text = JsonGetString(body);
    // Shown before the send: a request without a backend is answered before
    // the send returns, and its reply removes the dialog.
    showWaitDlg(kWaitSeconds);
    eng::RefPtr<LadderComponent> self(this);
    httpSend("getLadderData", text, [self](bool ok, const std::string& reply) { self->NET_getLadderData(ok, reply); });
}

void LadderComponent::NET_getLadderData(bool ok, const std::string& body) {
    removeWaitDlg();
    // A failed call hands back the request, which names the player: only
    // a reply is logged whole.
    ENG_LOG("NET_getLadderData----%s", ok ? body.c_str() : "(failed)");
    bool taken = false;
    int lastTime = 0;
    rapidjson::Document reply;
    const rapidjson::Value* ladderData = nullptr;
    if (ok) {
        Vesk_Helper::json_readFromString(body, reply);
        ladderData = findMember(reply, "ladderData");
    }
    if (ladderData != nullptr && ladderData->IsArray()) {
        m_nLadderNum = Vesk_Helper::json_readInt(reply, "ladderNum", m_nLadderNum);
        if (Vesk_Helper::json_readBool(reply, "isNewDay", false)) {
            m_nLadderScore = 0;
            GameData::getInstance()->saveUserDataLocal();
        }
        if (findMember(reply, "lastTime") != nullptr) {
            // Seconds to the refresh below none are none: the countdown asks
            // again a second later.
            lastTime = std::max(Vesk_Helper::json_readInt(reply, "lastTime", 0), 0);
            m_nJJCTime = lastTime;
            startCountdown();
        }
        const auto stored = static_cast<time_t>(eng::UserDefault::getInstance()->getIntegerForKey("dataTime", 0));
        const auto now = static_cast<time_t>(Vesk_Helper::time_now());
        // A store that is damaged throughout reads as no opponents: the day
        // then gets new ones rather than an empty ranking.
        if (!Vesk_Helper::time_isSameDay(&stored, &now) || !loadRankConfig() || m_vRankConfig.empty()) {
            initRankConfig(*ladderData);
        }
        updateRankData();
        taken = true;
    }
    postNotify("notify_ladder_data", std::string(taken ? "1" : "0") + "_" + std::to_string(lastTime), true);
}

// ---- the refresh countdown ----

void LadderComponent::startCountdown() {
    // Scheduling the running countdown again keeps the one timer (its
    // second starts anew).
    scheduler()->schedule(ENG_SCHEDULE_SELECTOR(LadderComponent::updateTime), this, kCountdownInterval, false);
}

void LadderComponent::stopCountdown() {
    // Also when the engine has gone (the end of the program).
    if (eng::Director* director = eng::Director::peekInstance()) {
        director->getScheduler()->unschedule(ENG_SCHEDULE_SELECTOR(LadderComponent::updateTime), this);
    }
}

void LadderComponent::updateTime(float /*elapsed*/) {
    // Counted without going below the lowest value a reply can set.
    if (m_nJJCTime > 1) {
        --m_nJJCTime;
        return;
    }
    m_nJJCTime = 0;
    // Stopped before the request, whose reply may start it again.
    stopCountdown();
    getLadderData();
}

// ---- matches ----

int LadderComponent::getLadderPlayPrice(int playsLeft) {
    const int64_t exponent = std::min<int64_t>(std::llabs(static_cast<int64_t>(playsLeft) - 1), kMaxPriceExponent);
    return static_cast<int>(std::pow(2.0, static_cast<double>(exponent)));
}

bool LadderComponent::startLadderLevel(int type) {
    if (m_nLadderNum < 1 && type == 1 && m_pResComponent->getMoney() < getLadderPlayPrice(m_nLadderNum)) {
        return false;
    }
    rapidjson::Document& body = newRequest();
    auto& allocator = body.GetAllocator();
    body.AddMember("userName", rapidjson::Value(getUserName().c_str(), allocator), allocator);
    const std::string text = JsonGetString(body);
    showWaitDlg(kWaitSeconds);
    eng::RefPtr<LadderComponent> self(this);
    httpSend("startLadder", text, [self](bool ok, const std::string& reply) { self->NET_startLadderLevel(ok, reply); });
    return true;
}

void LadderComponent::NET_startLadderLevel(bool ok, const std::string& body) {
    ENG_LOG("NET_startLadderLevel--data:%s", ok ? body.c_str() : "(failed)");
    removeWaitDlg();
    if (!ok) {
        postNotify("notify_ladder_start", "0", true);
        return;
    }
    rapidjson::Document reply;
    Vesk_Helper::json_readFromString(body, reply);
    const rapidjson::Value* plays = findMember(reply, "ladderNum");
    const int playsBefore = m_nLadderNum;
    if (plays != nullptr) {
        m_nLadderNum = Vesk_Helper::json_getInt(*plays, m_nLadderNum);
    }
    if (playsBefore < 1) {
        // A paid play is charged at the reply; the gold may have gone since
        // the request.
        SaveStep step;
        const int price = getLadderPlayPrice(playsBefore);
        if (!m_pResComponent->ReduceMoney(static_cast<unsigned int>(price))) {
            ENG_LOG("ladder play of %d gold not paid: %d gold left, the match does not start", price,
                    m_pResComponent->getMoney());
            postNotify("notify_ladder_start", "0", true);
            return;
        }
        talkData::getInstance()->useItem("金币", "竞技场-购买play次数", std::to_string(price));
    }
    postNotify("notify_task_judge", taskEventCode(TASK_LADDER_STARTED, 0, 1), false);
    postNotify("notify_achieve_target", "25_1", true);
    talkData::getInstance()->onEventParam("竞技场-进入战斗次数");
    postNotify("notify_ladder_start", "1", true);
}

bool LadderComponent::endLadderLevel(int score) {
    m_nLadderScore =
        static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(m_nLadderScore) + score, INT_MIN, INT_MAX));
    GameData::getInstance()->saveUserDataLocal();
    const int change = updateRankData();
    const int place = getRank();
    const LadderConfigData* row = getLadderConfig(place);
    if (row != nullptr && change > 0) {
        postNotify("notify_task_judge", taskEventCode(TASK_LADDER_RANK, place, 1), false);
        m_bLadderReward = true;
        if (row->m_bTurntable) {
            m_nTurntableNum = 1;
        }
        storeSettings();
    }
    return m_bLadderReward;
}

// ---- rewards and the wheel ----

void LadderComponent::storeSettings() {
    auto* settings = eng::UserDefault::getInstance();
    settings->setBoolForKey("ladderReward", m_bLadderReward);
    settings->setIntegerForKey("turntableNum", m_nTurntableNum);
    settings->setBoolForKey("turntableReward", m_bTurntableReward);
    settings->setIntegerForKey("turntableIndex", m_nTurntableIndex);
    settings->flush();
}

unsigned int LadderComponent::prizeAmount(int amount) const {
    const ActivityData* weekend = m_pActivityComponent->getActivity(kLadderActivity);
    const int64_t paid = static_cast<int64_t>(amount) * (weekend != nullptr && weekend->m_bOpen ? 2 : 1);
    return static_cast<unsigned int>(std::max<int64_t>(paid, 0));
}

void LadderComponent::payMacarons(int macaron1, int macaron2) {
    const unsigned int first = prizeAmount(macaron1);
    const unsigned int second = prizeAmount(macaron2);
    m_pResComponent->AddMacaron1(first);
    m_pResComponent->AddMacaron2(second);
    talkData::getInstance()->createItem("马卡龙1", "竞技场奖励", std::to_string(first));
    talkData::getInstance()->createItem("马卡龙2", "竞技场奖励", std::to_string(second));
}

int LadderComponent::getLadderReward() {
    const LadderConfigData* row = getLadderConfig(getRank());
    if (row == nullptr) {
        return -1;
    }
    if (row->m_bTurntable && m_nTurntableNum > 0) {
        return 1;
    }
    if (m_bLadderReward && eng::UserDefault::getInstance()->getBoolForKey("ladderReward", false)) {
        // The macarons and the reward's stored flag are written together.
        SaveStep step;
        payMacarons(row->m_nMacaron1, row->m_nMacaron2);
        m_bLadderReward = false;
        storeSettings();
        return 0;
    }
    return -1;
}

int LadderComponent::getBuyTurntableMoney() const {
    const int64_t k = std::llabs(static_cast<int64_t>(m_nTurntableNum));
    return k < static_cast<int64_t>(m_nTurntableMoney.size()) ? m_nTurntableMoney[static_cast<size_t>(k)]
                                                              : m_nTurntableMoney.back();
}

int LadderComponent::startTurntable() {
    const int place = getRank();
    // The gold of a paid spin and the spin's stored state are written
    // together.
    SaveStep step;
    if (m_nTurntableNum >= 1) {
        --m_nTurntableNum;
    } else {
        const int price = getBuyTurntableMoney();
        if (!m_pResComponent->ReduceMoney(static_cast<unsigned int>(price))) {
            return -1;
        }
        talkData::getInstance()->useItem("金币", "竞技场-购买转盘次数", std::to_string(price));
        if (m_nTurntableNum > INT_MIN) {
            --m_nTurntableNum;
        }
    }
    m_nTurntableIndex = getTurntableIndex(place);
    m_bTurntableReward = true;
    storeSettings();
    return m_nTurntableIndex;
}

int LadderComponent::getTurntableIndex(int rank) {
    const LadderConfigData* row = getLadderConfig(rank);
    if (row == nullptr || !row->m_bTurntable) {
        return 0;
    }
    const int roll = getRandomInt(0, kRollTop);
    int64_t sum = 0;
    for (size_t i = 0; i < row->m_vTurntable.size(); ++i) {
        sum += row->m_vTurntable[i]->m_nWeight;
        if (sum >= roll) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

bool LadderComponent::getTurntableReward(int index) {
    const LadderConfigData* row = getLadderConfig(getRank());
    if (!m_bTurntableReward || row == nullptr || !row->m_bTurntable || index < 0 ||
        static_cast<size_t>(index) >= row->m_vTurntable.size()) {
        return false;
    }
    const TurntableData& sector = *row->m_vTurntable[static_cast<size_t>(index)];
    // The prize and the spin's stored state are written together.
    SaveStep step;
    payMacarons(sector.m_nMacaron1, sector.m_nMacaron2);
    m_nTurntableIndex = 0;
    m_bTurntableReward = false;
    m_bLadderReward = false;
    storeSettings();
    return true;
}
