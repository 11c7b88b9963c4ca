#include "GameData/ActivityComponent.h"

#include <algorithm>
#include <ctime>

#include "Vesk/Vesk_Helper.h"
#include "core/Director.h"
#include "core/Scheduler.h"

namespace {

constexpr int kFirstPurchase = 1;
constexpr int kLadderBonus = 3;
constexpr int kSecondsPerDay = 86400;
constexpr float kCountdownInterval = 1.0f;

// The current time as the device's local calendar date and clock.
std::tm localNow() {
    const auto now = static_cast<time_t>(Vesk_Helper::time_now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

bool listed(const std::vector<int32_t>& days, int day) {
    return std::find(days.begin(), days.end(), day) != days.end();
}

}  // namespace

ActivityComponent* ActivityComponent::getInstance() {
    static ActivityComponent* s_instance = new ActivityComponent();
    return s_instance;
}

ActivityComponent::ActivityComponent() { initActivityList(); }

void ActivityComponent::initActivityList() {
    auto add = [this](ActivityData activity, bool computeOpen) {
        auto record = std::make_unique<ActivityData>(std::move(activity));
        record->m_bOpen = !computeOpen || isActivityOpen(*record);
        m_vActivities.push_back(std::move(record));
    };
    add(ActivityData(kFirstPurchase, false, {}, {}, 0), false);
    add(ActivityData(kToolDiscount, true, {1, 2, 3, 4, 5}, {}, 5), true);
    add(ActivityData(kLadderBonus, true, {}, {0, 6}, 2), true);
}

ActivityData* ActivityComponent::getActivity(int id) {
    for (const auto& activity : m_vActivities) {
        if (activity->m_nId == id) {
            return activity.get();
        }
    }
    return nullptr;
}

bool ActivityComponent::isActivityOpen(const ActivityData& activity) const {
    if (activity.m_nId == kFirstPurchase) {
        return true;
    }
    if (!activity.m_bDated) {
        return false;
    }
    const std::tm today = localNow();
    return listed(activity.m_vMonthDay, today.tm_mday) || listed(activity.m_vWeekDay, today.tm_wday);
}

void ActivityComponent::refreshOpenFlags() {
    for (const auto& activity : m_vActivities) {
        activity->m_bOpen = isActivityOpen(*activity);
    }
}

void ActivityComponent::getActivityList(std::vector<ActivityData*>& list) {
    refreshOpenFlags();
    for (const auto& activity : m_vActivities) {
        list.push_back(activity.get());
    }
}

void ActivityComponent::startToolActivityCountdown() {
    const ActivityData* discount = getActivity(kToolDiscount);
    if (discount == nullptr || !discount->m_bOpen) {
        return;
    }
    const std::tm now = localNow();
    // Open by its week day alone, the discount ends with today.
    const int lastDay = discount->m_vMonthDay.empty() ? now.tm_mday : discount->m_vMonthDay.back();
    m_nToolCountdown = lastDay * kSecondsPerDay - (now.tm_mday * kSecondsPerDay + now.tm_hour * 3600 + now.tm_min * 60 +
                                                   now.tm_sec - kSecondsPerDay);
    eng::Director::getInstance()->getScheduler()->schedule(
        ENG_SCHEDULE_SELECTOR(ActivityComponent::updateToolActivityTime), this, kCountdownInterval, false);
}

void ActivityComponent::updateToolActivityTime(float /*dt*/) {
    --m_nToolCountdown;
    if (m_nToolCountdown < 1) {
        refreshOpenFlags();
        eng::Director::getInstance()->getScheduler()->unschedule(
            ENG_SCHEDULE_SELECTOR(ActivityComponent::updateToolActivityTime), this);
    }
}
