// GameData: the waiting dialog, the rating reward, the extra time of a timed
// level, the 3-hour gift countdown and the map's pet suggestions.

#include <algorithm>
#include <utility>

#include "GameData/GameData.h"
#include "GameData/PetComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/talkData.h"
#include "base/Clock.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "platform/UserDefault.h"

namespace {

// Lower bound in seconds for the dialog: a request for 3 is shown as 10, one for 25 stays 25.
constexpr float kShortestWait = 10.0f;
// The end time lives in the settings under this key, apart from the player record.
const char* const kWatchKey = "watchTime";
const char* const kWatchTimer = "GameData_watch";
// Three hours: 3 * 3600 seconds.
constexpr int kWatchSeconds = 10800;
constexpr int kGiftMacaron1 = 5;
constexpr int kGiftMacaron2 = 2;

// Extra-time options 1 to 3: gold price and analytics item.
struct CountdownOption {
    int price;
    int item;
};
constexpr CountdownOption kCountdownOptions[] = {{2, 102}, {3, 103}, {4, 104}};
constexpr int kOtherOptionItem = 102;

// A function-local static is built on first use, so a host can be set at any point of start-up;
// until then both callbacks are empty and the dialog calls do nothing.
GameData::WaitDialogHost& waitDialogHost() {
    static GameData::WaitDialogHost s_host;
    return s_host;
}

int s_now() { return static_cast<int>(eng::Clock::now()); }

eng::Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }

// Options count from 1 and the table from 0: option 2 is entry 1, price 3 and item 103. The upper
// bound must follow the table's size.
const CountdownOption* countdownOption(int option) {
    return option >= 1 && option <= 3 ? &kCountdownOptions[option - 1] : nullptr;
}

}  // namespace

// ---- waiting dialog ----

void GameData::setWaitDialogHost(WaitDialogHost host) { waitDialogHost() = std::move(host); }

void GameData::showWaitDlg(float seconds) {
    if (waitDialogHost().show) {
        waitDialogHost().show(std::max(seconds, kShortestWait));
    }
}

void GameData::removeWaitDlg() {
    if (waitDialogHost().remove) {
        waitDialogHost().remove();
    }
}

// ---- rating reward and extra time ----

bool GameData::getCommentReward() {
    // Checked before anything is paid, so a repeated call grants no second reward.
    if (m_bCommentRewardTaken) {
        return false;
    }
    m_pResComponent->AddMoney(kCommentRewardGold);
    talkData::getInstance()->createItem("金币", "评论奖励", std::to_string(kCommentRewardGold));
    m_bCommentRewardTaken = true;
    // Only queues the write for the end of the frame, after the gold has been added.
    saveUserDataLocal();
    return true;
}

int GameData::getCountdownValue(int option) {
    const CountdownOption* found = countdownOption(option);
    return found != nullptr ? found->price : -1;
}

bool GameData::buyCountdown(int option) {
    const CountdownOption* found = countdownOption(option);
    const int price = found != nullptr ? found->price : 0;
    const int item = found != nullptr ? found->item : kOtherOptionItem;
    // Declared before the charge so that it spans the spending, and ends on either return.
    SaveStep step;
    // A refused charge leaves here, so the analytics below count only purchases that went through.
    if (!m_pResComponent->ReduceMoney(static_cast<unsigned int>(price))) {
        return false;
    }
    talkData* analytics = talkData::getInstance();
    analytics->useItem("金币", "购买时间", std::to_string(price));
    analytics->onPurchase(item, 1, price);
    analytics->onUseItem(item, 1);
    return true;
}

// ---- gift countdown ----

void GameData::initWatch() {
    // Any earlier tick ends first; otherwise it would keep running when the stored value calls for
    // none.
    stopWatchSchedule();
    // The stored value has three states: -1 for no countdown, 0 for one that has run out with its
    // gift waiting, and a positive number for the end time.
    m_nWatchEndTime = eng::UserDefault::getInstance()->getIntegerForKey(kWatchKey, -1);
    // An end time that passed while the game was closed stays as it is.
    if (m_nWatchEndTime > 0 && m_nWatchEndTime > s_now()) {
        m_nWatchSecondsLeft = m_nWatchEndTime - s_now();
        startWatchSchedule();
    }
}

// Keeps memory and settings in step, and flushes at once so that the end time survives the game
// closing.
void GameData::watchStore(int endTime) {
    m_nWatchEndTime = endTime;
    eng::UserDefault::getInstance()->setIntegerForKey(kWatchKey, endTime);
    eng::UserDefault::getInstance()->flush();
}

// Counts ticks of one second and ignores the real time passed. The tick that brings the counter
// from 1 to 0 stores the finished state and ends the schedule.
void GameData::scheduleUpdate(float /*dt*/) {
    --m_nWatchSecondsLeft;
    if (m_nWatchSecondsLeft < 1) {
        watchStore(0);
        stopWatchSchedule();
    }
}

void GameData::startWatchSchedule() {
    if (scheduler()->isScheduled(kWatchTimer, this)) {
        return;
    }
    // The callback captures this object, so it must be unscheduled before the object goes away.
    scheduler()->schedule([this](float dt) { scheduleUpdate(dt); }, this, 1.0f, false, kWatchTimer);
}

void GameData::stopWatchSchedule() {
    // Without an engine loop nothing runs the tick.
    eng::Director* director = eng::Director::peekInstance();
    if (director != nullptr && director->getScheduler()->isScheduled(kWatchTimer, this)) {
        director->getScheduler()->unschedule(kWatchTimer, this);
    }
}

// Sets the tick counter and the stored end time together; a call during a running countdown starts
// the full three hours again and keeps the existing tick.
void GameData::WATCH_startTime() {
    m_nWatchSecondsLeft = kWatchSeconds;
    watchStore(s_now() + kWatchSeconds);
    startWatchSchedule();
}

// Works from the clock, not from the tick counter: an end time of 5000 read at 4990 gives 10. The
// stored states 0 and -1 are returned as they are.
int GameData::WATCH_getTime() {
    if (m_nWatchEndTime >= 1) {
        return m_nWatchEndTime - s_now();
    }
    return m_nWatchEndTime == 0 ? 0 : -1;
}

void GameData::WATCH_collect() {
    // The last tick stores 0, but an end time that passed while the game was closed is still
    // positive, so both forms count as ready.
    const bool ready = m_nWatchEndTime == 0 || (m_nWatchEndTime > 0 && m_nWatchEndTime <= s_now());
    if (!ready) {
        return;
    }
    m_pResComponent->AddMacaron1(kGiftMacaron1);
    m_pResComponent->AddMacaron2(kGiftMacaron2);
    // The clock can reach the end before the last tick does. A tick left running would later store
    // 0 over the -1 below and make the gift ready again.
    stopWatchSchedule();
    watchStore(-1);
}

// ---- pet suggestions ----

int GameData::showPetUpPushBox() {
    std::vector<PetData*> owned;
    m_pPetComponent->getOwnPetList(owned);
    int candidate = 0;
    for (const PetData* pet : owned) {
        const PetConfigData* row = m_pPetComponent->getPetById(pet->m_nId);
        if (row == nullptr || pet->m_nLevel < 0 || static_cast<size_t>(pet->m_nLevel) >= row->m_vFeedCost.size()) {
            continue;
        }
        // The current level is the index of the next feeding: a pet at level 2 pays entry 2. A
        // level with no entry was skipped above.
        const Macaron& cost = row->m_vFeedCost[static_cast<size_t>(pet->m_nLevel)];
        if (getMacaron1() >= cost.m_nMacaron1 && getMacaron2() >= cost.m_nMacaron2) {
            // The loop goes on, so the last affordable pet in the list wins.
            candidate = pet->m_nId;
        }
    }
    return m_bPetUpPushShown ? 0 : candidate;
}

int GameData::showPetBuyPushBox() {
    std::vector<PetConfigData*> rows;
    m_pPetComponent->getAllPetList(rows);
    int candidate = 0;
    for (const PetConfigData* row : rows) {
        const Macaron& price = row->m_price;
        // Both prices must be above 0, so a pet priced in one macaron alone is not suggested.
        if (row->m_nKind == PetConfigData::kKindBuyable && price.m_nMacaron1 > 0 && price.m_nMacaron2 > 0 &&
            getMacaron1() >= price.m_nMacaron1 && getMacaron2() >= price.m_nMacaron2 &&
            m_pPetComponent->getPetData(row->m_nId) == nullptr) {
            // Unlike the feeding suggestion, the first match wins.
            candidate = row->m_nId;
            break;
        }
    }
    // The flag is only read here; once it is set, the answer is 0 whatever was found.
    return m_bPetBuyPushShown ? 0 : candidate;
}
