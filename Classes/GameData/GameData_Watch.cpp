// GameData: the gift countdown.

#include "GameData/GameData.h"

#include "base/Clock.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "platform/UserDefault.h"

namespace {

const char* const kWatchKey = "watchTime";
const char* const kWatchTimer = "GameData_watch";
constexpr int kWatchSeconds = 10800;

int s_now() { return static_cast<int>(eng::Clock::now()); }

eng::Scheduler* s_scheduler() {
    eng::Director* director = eng::Director::peekInstance();
    return director != nullptr ? director->getScheduler() : nullptr;
}

}  // namespace

void GameData::watchRestore() {
    if (m_bWatchRestored) {
        return;
    }
    // Raised before anything is read, so the stored value is loaded once and later calls cannot
    // start the timer again from here.
    m_bWatchRestored = true;
    m_nWatchEndTime = eng::UserDefault::getInstance()->getIntegerForKey(kWatchKey, -1);
    // An end time that passed while the game was closed stays as it is.
    if (m_nWatchEndTime > 0 && m_nWatchEndTime > s_now()) {
        m_nWatchSecondsLeft = m_nWatchEndTime - s_now();
        watchStartTick();
    }
}

// The end time has three forms: positive is a clock time in seconds, 0 means watchTick counted
// down to the end, and -1 means no countdown, which is also what watchRestore reads when the key
// is absent.
void GameData::watchStore(int endTime) {
    m_nWatchEndTime = endTime;
    eng::UserDefault::getInstance()->setIntegerForKey(kWatchKey, endTime);
    eng::UserDefault::getInstance()->flush();
}

// Counts calls, not clock time: after WATCH_startTime the 10800th tick brings the counter to 0,
// stores 0 and stops the timer. WATCH_getTime works from the clock instead.
void GameData::watchTick() {
    --m_nWatchSecondsLeft;
    if (m_nWatchSecondsLeft < 1) {
        watchStore(0);
        watchStopTick();
    }
}

void GameData::watchStartTick() {
    eng::Scheduler* scheduler = s_scheduler();
    if (scheduler != nullptr) {
        scheduler->schedule([this](float) { watchTick(); }, this, 1.0f, false, kWatchTimer);
    }
}

// Target and key must match those given in watchStartTick, or the timer keeps running.
void GameData::watchStopTick() {
    eng::Scheduler* scheduler = s_scheduler();
    if (scheduler != nullptr) {
        scheduler->unschedule(kWatchTimer, this);
    }
}

void GameData::WATCH_startTime() {
    watchRestore();
    m_nWatchSecondsLeft = kWatchSeconds;
    watchStore(s_now() + kWatchSeconds);
    watchStartTick();
}

int GameData::WATCH_getTime() {
    watchRestore();
    if (m_nWatchEndTime >= 1) {
        return m_nWatchEndTime - s_now();
    }
    return m_nWatchEndTime == 0 ? 0 : -1;
}

void GameData::WATCH_collect() {
    watchRestore();
    watchStopTick();
    watchStore(-1);
}
