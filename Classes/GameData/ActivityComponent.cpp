/*
 * Decides which activities are open today and remembers the state of the discount packs. It starts
 * from three built-in activities, which updateActivityServer can give new days or extend with
 * further ones; open flags come from comparing the device's local date with each activity's days.
 * When the tool discount is open after such an update, a timer counts the seconds to its end and
 * then refreshes the flags. The pack state is kept in the settings as "<time>_<state>" and falls
 * back to the fresh state when it is loaded too long after that time.
 */
#include "GameData/ActivityComponent.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "platform/UserDefault.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// The countdown takes off one per call, so it counts seconds only while this stays at one second.
constexpr float kCountdownInterval = 1.0f;
const char* const kStateKey = "activityState";

// The current time as the device's local calendar date and clock.
std::tm localNow() {
    const auto now = static_cast<time_t>(Vesk_Helper::time_now());
    std::tm local{};
    // Fills the caller's own structure, where plain localtime would share one buffer with the
    // whole process.
    localtime_r(&now, &local);
    return local;
}

bool listed(const std::vector<int32_t>& days, int day) {
    return std::find(days.begin(), days.end(), day) != days.end();
}

// The integers of a non-empty array, into `days`; anything else keeps the
// list. The backend's elements that are not integers are skipped.
void takeDays(const rapidjson::Value& source, std::vector<int32_t>& days) {
    if (!source.IsArray() || source.Empty()) {
        return;
    }
    // The array [1, "x", 3] gives the days 1 and 3. An array with no integer at all passes the
    // check above and leaves the list empty.
    days.clear();
    for (const rapidjson::Value& element : source.GetArray()) {
        if (element.IsInt()) {
            days.push_back(element.GetInt());
        }
    }
}

eng::Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }

}  // namespace

// Pairs of a pack and its mark: packs 1, 2 and 3, each at 0. setDiscountActivityState turns a
// pack's 0 into 1.
const char* const ActivityComponent::kFreshDiscountState = "1|0|2|0|3|0";

ActivityComponent* ActivityComponent::getInstance() {
    static ActivityComponent* s_instance = new ActivityComponent();
    return s_instance;
}

ActivityComponent::ActivityComponent() { initActivityList(); }

// Appends to the list, so reset empties it before calling this again. It also reads the stored
// pack state anew.
void ActivityComponent::initActivityList() {
    auto add = [this](ActivityData activity, bool computeOpen) {
        auto record = std::make_unique<ActivityData>(std::move(activity));
        // Without computeOpen the activity is open from the start, whatever the date.
        record->m_bOpen = !computeOpen || isActivityOpen(*record);
        m_vActivities.push_back(std::move(record));
    };
    add(ActivityData(kFirstPurchase, false, {}, {}, 0), false);
    // Month days 1 to 5 and no week days: open during the first five days of each month.
    add(ActivityData(kToolDiscount, true, {1, 2, 3, 4, 5}, {}, 5), true);
    // Week days are counted as in tm_wday, from 0 for Sunday, so 0 and 6 are the weekend.
    add(ActivityData(kLadderBonus, true, {}, {0, 6}, 2), true);
    loadActivityState();
}

void ActivityComponent::loadActivityState() {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    std::string stored = settings->getStringForKey(kStateKey, "");
    if (stored.empty()) {
        // With nothing stored, the lifetime of the fresh state begins now.
        stored = std::to_string(Vesk_Helper::time_now()) + "_" + kFreshDiscountState;
        settings->setStringForKey(kStateKey, stored);
        settings->flush();
    }
    std::vector<std::string> parts;
    Vesk_Helper::string_split(stored, parts, "_");
    m_nStateTime = Vesk_Helper::string_atoi(parts[0], 0);
    if (parts.size() < 2) {
        // A time without a state: the fresh state, stored with that time.
        m_sDiscountState = kFreshDiscountState;
        storeState();
    } else {
        m_sDiscountState = parts[1];
    }
    // A time in the future never resets.
    if (static_cast<int64_t>(Vesk_Helper::time_now()) - m_nStateTime >= kDiscountStateLifetime) {
        // The old time is stored again unchanged. Until a pack is marked, which sets a new time,
        // each later load ends here with the same fresh state.
        m_sDiscountState = kFreshDiscountState;
        storeState();
    }
}

// Writes the time as it stands, so a reset does not pass for a new marking; saveActivityState is
// the one that renews it. The flush writes the value at once.
void ActivityComponent::storeState() {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setStringForKey(kStateKey, std::to_string(m_nStateTime) + "_" + m_sDiscountState);
    settings->flush();
}

// The timer is stopped first, as it would otherwise go on counting down from the zeroed value.
// Without a director there is no timer to stop. The pack state survives, since it is read back
// from the settings, but pointers to activities become invalid.
void ActivityComponent::reset() {
    if (eng::Director* director = eng::Director::peekInstance()) {
        director->getScheduler()->unschedule(ENG_SCHEDULE_SELECTOR(ActivityComponent::updateToolActivityTime), this);
    }
    m_vActivities.clear();
    m_bNewActivity = false;
    m_nToolCountdown = 0;
    initActivityList();
}

ActivityData* ActivityComponent::getActivity(int id) {
    for (const auto& activity : m_vActivities) {
        if (activity->m_nId == id) {
            return activity.get();
        }
    }
    return nullptr;
}

// One matching list is enough: with month days 1 to 5 and no week days, the 3rd is open on any day
// of the week. The first purchase has to be tested first, because it carries no dates and would
// fail the next check.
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

// Appends without emptying the list. The flags are computed again here, so a date that has changed
// since the last look is taken into account.
void ActivityComponent::getActivityList(std::vector<ActivityData*>& list) {
    refreshOpenFlags();
    for (const auto& activity : m_vActivities) {
        list.push_back(activity.get());
    }
}

// Takes an object whose members each describe one activity; the member names are not used. An
// entry counts only with an integer "activityId" and "work" set to true. One with "work" false is
// skipped, which leaves a known activity with its present days instead of closing it.
void ActivityComponent::updateActivityServer(const rapidjson::Value& value) {
    if (!value.IsObject()) {
        ENG_LOG("activityData is not an object");
        return;
    }
    for (const auto& member : value.GetObject()) {
        const rapidjson::Value& entry = member.value;
        if (!entry.IsObject()) {
            continue;
        }
        const auto id = entry.FindMember("activityId");
        const auto work = entry.FindMember("work");
        if (id == entry.MemberEnd() || work == entry.MemberEnd() || !id->value.IsInt() || !work->value.IsBool() ||
            !work->value.GetBool()) {
            continue;
        }
        ActivityData* activity = getActivity(id->value.GetInt());
        if (activity == nullptr) {
            // An id not known yet starts without days, so it stays closed unless the entry brings
            // a matching one.
            m_vActivities.push_back(std::make_unique<ActivityData>(id->value.GetInt(), true, std::vector<int32_t>{},
                                                                   std::vector<int32_t>{}, 0));
            activity = m_vActivities.back().get();
        }
        // Without this mark isActivityOpen would ignore the days of any activity but the first
        // purchase.
        activity->m_bDated = true;
        const auto monthDay = entry.FindMember("monthDay");
        const auto weekDay = entry.FindMember("weekDay");
        // The days are taken only when both lists are present; with one of them absent, both old
        // lists stay.
        if (monthDay != entry.MemberEnd() && weekDay != entry.MemberEnd()) {
            setActivityTime(activity, monthDay->value, weekDay->value);
        }
        activity->m_bOpen = isActivityOpen(*activity);
    }
    for (const auto& activity : m_vActivities) {
        if (activity->m_bOpen) {
            m_bNewActivity = true;
            break;
        }
    }
    const ActivityData* discount = getActivity(kToolDiscount);
    // startToolActivityCountdown uses the activity without a null check and relies on this one.
    if (discount != nullptr && discount->m_bOpen) {
        startToolActivityCountdown();
    }
}

void ActivityComponent::setActivityTime(ActivityData* activity, const rapidjson::Value& monthDay,
                                        const rapidjson::Value& weekDay) {
    if (activity == nullptr) {
        return;
    }
    takeDays(monthDay, activity->m_vMonthDay);
    takeDays(weekDay, activity->m_vWeekDay);
}

// Counts to midnight after the last listed month day. On the 3rd at 10:00 with days 1 to 5, five
// days are 432000 seconds and 208800 have passed since the month began, which leaves 223200, or 62
// hours. The last entry is taken as the latest day, so the list must be ascending.
void ActivityComponent::startToolActivityCountdown() {
    const ActivityData* discount = getActivity(kToolDiscount);
    const std::tm now = localNow();
    // Open by its week day alone, the discount ends with today.
    const int64_t lastDay = discount->m_vMonthDay.empty() ? now.tm_mday : discount->m_vMonthDay.back();
    const int64_t sinceMonthStart =
        (now.tm_mday - 1) * kSecondsPerDay + now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec;
    // A backend's last day far out cannot run the count past 32 bits.
    const int64_t left = lastDay * kSecondsPerDay - sinceMonthStart;
    // A last day that has already passed gives a negative count, which the first timer call ends.
    m_nToolCountdown = static_cast<int>(std::max<int64_t>(std::min<int64_t>(left, INT32_MAX), INT32_MIN));
    scheduler()->schedule(ENG_SCHEDULE_SELECTOR(ActivityComponent::updateToolActivityTime), this, kCountdownInterval,
                          false);
}

// Stops on the call that brings the count to 0. The count only decides when to look again; whether
// the discount is still open comes from the clock.
void ActivityComponent::updateToolActivityTime(float /*dt*/) {
    --m_nToolCountdown;
    if (m_nToolCountdown < 1) {
        refreshOpenFlags();
        scheduler()->unschedule(ENG_SCHEDULE_SELECTOR(ActivityComponent::updateToolActivityTime), this);
    }
}

// Marking pack 2 turns "1|0|2|0|3|0" into "1|0|2|1|3|0". An unknown pack changes nothing and does
// not renew the stored time.
void ActivityComponent::setDiscountActivityState(int pack) {
    std::vector<std::string> fields;
    Vesk_Helper::string_split(m_sDiscountState, fields, "|");
    // Six fields are three whole pairs, so the mark at i + 1 exists for each pack read below.
    if (fields.size() != 6) {
        return;
    }
    const std::string packText = std::to_string(pack);
    // Steps by two to compare packs only; otherwise a mark of 1 could be taken for pack 1.
    for (size_t i = 0; i < fields.size(); i += 2) {
        if (fields[i] == packText) {
            fields[i + 1] = "1";
            m_sDiscountState = Vesk_Helper::string_join(fields, "|");
            saveActivityState();
            return;
        }
    }
}

// The new time restarts the lifetime, which therefore runs from the last marking and not from the
// first.
void ActivityComponent::saveActivityState() {
    m_nStateTime = Vesk_Helper::time_now();
    storeState();
}
