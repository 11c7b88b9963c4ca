/*
 * Keeps a life count and one timestamp, the moment the next refill is due, and works out the rest
 * by comparing that timestamp with the clock. During play gains pass through AddLife and losses
 * through ReduceLife, and resetLifeRecoverTime then moves, keeps or clears the timestamp. The tick
 * merely asks whether the timestamp has passed, so late or missed ticks cost the player nothing.
 * init sets both fields straight from the record and does its own catching up.
 */
#include "GameData/LifeComponent.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "GameData/GameData.h"
#include "GameData/GameData_Codes.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/talkData.h"
#include "Vesk/Vesk_Helper.h"
#include "core/Director.h"
#include "core/Scheduler.h"

namespace {

constexpr unsigned int kOneLifePrice = 3;
constexpr unsigned int kFiveLivesPrice = 9;
constexpr unsigned int kPrestigeLifePrice = 3;

eng::Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }

}  // namespace

LifeComponent* LifeComponent::getInstance() {
    static LifeComponent* s_instance = new LifeComponent();
    return s_instance;
}

bool LifeComponent::init(int lives, long nextLifeTime) {
    m_nLife = lives;
    m_nLifeRecoveryTime = static_cast<int>(nextLifeTime);
    if (m_nLifeRecoveryTime <= 0) {
        stopLifeSchedule();
        return true;
    }
    const int now = Vesk_Helper::time_now();
    // This clamp runs before the catch-up loop, so a clock that was set back cannot leave a wait
    // longer than one refill.
    if (m_nLifeRecoveryTime - now > kRefillSeconds && m_nLife < kRefillCeiling) {
        m_nLifeRecoveryTime = now + kRefillSeconds;
    }
    // With 1 life, a stored time of 8000 and a clock of 10000, the loop gives lives at 8000, 8900
    // and 9800 and stops with 4 lives and the next refill at 10700. Starting from 2 lives it would
    // reach 5 and clear the time instead.
    while (m_nLife < kRefillCeiling && now - m_nLifeRecoveryTime >= 1) {
        ++m_nLife;
        if (m_nLife >= kRefillCeiling) {
            m_nLifeRecoveryTime = 0;
            break;
        }
        m_nLifeRecoveryTime += kRefillSeconds;
    }
    if (m_nLifeRecoveryTime > 0) {
        startLifeSchedule();
    } else {
        stopLifeSchedule();
    }
    return true;
}

bool LifeComponent::AddLife(unsigned int n, int kind) {
    // Summed in 64 bits, because int plus unsigned int would wrap before the cap is applied.
    const int64_t wanted = static_cast<int64_t>(m_nLife) + n;
    if (kind == kRefill) {
        // Refills stop at 5; a count above 5 is never lowered by one.
        if (m_nLife >= kRefillCeiling) {
            return false;
        }
        m_nLife = static_cast<int>(std::min<int64_t>(wanted, kRefillCeiling));
        resetLifeRecoverTime();
    } else if (kind == kGranted) {
        if (m_nLife >= kMaxLives) {
            return false;
        }
        m_nLife = static_cast<int>(std::min<int64_t>(wanted, kMaxLives));
        // A grant that leaves fewer than 5 lives does not touch the pending refill, so its wait
        // runs on. Reaching 5 clears it and stops the tick.
        if (m_nLife >= kRefillCeiling) {
            resetLifeRecoverTime();
        }
    } else {
        return false;
    }
    GameData::getInstance()->saveUserDataLocal();
    postNotify("notify_life_change", std::to_string(m_nLife), true);
    return true;
}

bool LifeComponent::ReduceLife(unsigned int n) {
    if (static_cast<int64_t>(m_nLife) < static_cast<int64_t>(n)) {
        return false;
    }
    m_nLife = static_cast<int>(static_cast<int64_t>(m_nLife) - n);
    // Going from 5 to 4 finds the time at 0 and sets it to now + 900. Going from 7 to 6 starts
    // nothing.
    if (m_nLife < kRefillCeiling) {
        startLifeSchedule();
        resetLifeRecoverTime();
    }
    postNotify("notify_life_change", std::to_string(m_nLife), true);
    return true;
}

bool LifeComponent::useLife() {
    if (!ReduceLife(1)) {
        return false;
    }
    GameData::getInstance()->saveUserDataLocal();
    return true;
}

void LifeComponent::buyLifeUseMoney(int kind, const std::function<void(bool)>& callback) {
    const bool one = kind == 1;
    const unsigned int price = one ? kOneLifePrice : kFiveLivesPrice;
    const unsigned int lives = one ? 1 : 5;
    ResComponent* res = ResComponent::getInstance();
    bool bought = false;
    // The gold and the lives are written together.
    SaveStep step;
    // At 99 lives the lives are refused and nothing is spent: the purchase
    // did not happen.
    if (res->getMoney() >= static_cast<int>(price) && AddLife(lives, kGranted)) {
        res->ReduceMoney(price);
        const std::string count = std::to_string(lives);
        postNotify("notify_task_judge", taskEventCode(TASK_LIVES_BOUGHT, 0, lives), false);
        postNotify("notify_achieve_target", "22_" + count, true);
        // The cast keeps the unit price fractional: 9 gold for five lives is 1.8 each, where
        // integer division would give 1.
        talkData::getInstance()->onPurchase(0, static_cast<int>(lives), static_cast<double>(price) / lives);
        bought = true;
    }
    if (callback) {
        callback(bought);
    }
}

void LifeComponent::buyLifeUsePrestige(const std::function<void(bool)>& callback) {
    ResComponent* res = ResComponent::getInstance();
    bool bought = false;
    // The prestige and the life are written together.
    SaveStep step;
    if (res->getPrestige() >= static_cast<int>(kPrestigeLifePrice) && m_nLife < kMaxLives) {
        res->ReducePrestige(kPrestigeLifePrice);
        // The cap was tested above, so AddLife does not refuse here after the prestige has been
        // taken.
        bought = AddLife(1, kGranted);
        postNotify("notify_achieve_target", "22_1", true);
    }
    if (callback) {
        callback(bought);
    }
}

int LifeComponent::getFullLifeTime() const {
    const int64_t wait = std::max<int64_t>(static_cast<int64_t>(m_nLifeRecoveryTime) - Vesk_Helper::time_now(), 0);
    // With 2 lives and 300 s left on the pending refill, this is (5 - 1 - 2) * 900 = 1800, and the
    // total is 2100 s. From 5 lives on the product is negative and counts as 0.
    const int64_t further = std::max<int64_t>((static_cast<int64_t>(kRefillCeiling) - 1 - m_nLife) * kRefillSeconds, 0);
    return static_cast<int>(wait + further);
}

void LifeComponent::resetLifeRecoverTime() {
    if (m_nLife < kRefillCeiling) {
        const int now = Vesk_Helper::time_now();
        if (m_nLifeRecoveryTime - now < 1) {
            // A due time moves on from itself, not from now: due at 10000 and handled at 10003,
            // the next is 10900, so the delay is not lost. One call moves it one step.
            m_nLifeRecoveryTime =
                m_nLifeRecoveryTime == 0 ? now + kRefillSeconds : m_nLifeRecoveryTime + kRefillSeconds;
        }
        return;
    }
    m_nLifeRecoveryTime = 0;
    stopLifeSchedule();
}

void LifeComponent::recoverLife() { AddLife(5, kGranted); }

// A negative n becomes 0 first, since the cast would turn it into a huge count and fill the lives
// to 99.
void LifeComponent::addManyLife(int n) { AddLife(static_cast<unsigned int>(std::max(n, 0)), kGranted); }

bool LifeComponent::isCanAddLife(unsigned int n) const { return static_cast<int64_t>(m_nLife) + n <= kMaxLives; }

void LifeComponent::startLifeSchedule() {
    if (!scheduler()->isScheduled(ENG_SCHEDULE_SELECTOR(LifeComponent::scheduleUpdate), this)) {
        scheduler()->schedule(ENG_SCHEDULE_SELECTOR(LifeComponent::scheduleUpdate), this, kTickSeconds, false);
    }
}

void LifeComponent::stopLifeSchedule() {
    if (scheduler()->isScheduled(ENG_SCHEDULE_SELECTOR(LifeComponent::scheduleUpdate), this)) {
        scheduler()->unschedule(ENG_SCHEDULE_SELECTOR(LifeComponent::scheduleUpdate), this);
    }
}

void LifeComponent::scheduleUpdate(float /*dt*/) {
    // A loop, because several refills can fall due between two ticks. Each AddLife moves the time
    // on by 900 s or clears it at 5, which ends the loop. The test against 0 keeps "none pending"
    // from looking like a time long past.
    while (m_nLifeRecoveryTime > 0 && m_nLifeRecoveryTime < Vesk_Helper::time_now() && m_nLife < kRefillCeiling) {
        AddLife(1, kRefill);
    }
}
