#pragma once
// The activities and the days they are open: 1 the first-purchase offer
// (always), 2 the tool discount (days 1 to 5 of every month), 3 the ladder
// bonus (Saturday and Sunday), by the device's local date, and those the
// backend's login reply adds or moves; the 1 s countdown that ends the tool
// discount; which discount packs were bought, kept in the stored setting
// "activityState" as "<time>_<state>". One instance for the whole program.

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GameData/ActivityData.h"
#include "GameData/DataComponent.h"

class ActivityComponent : public DataComponent {
public:
    // Created on first use with the built-in activities and the stored
    // discount state, never released.
    static ActivityComponent* getInstance();

    static constexpr int kFirstPurchase = 1;
    static constexpr int kToolDiscount = 2;
    static constexpr int kLadderBonus = 3;
    // The discount state with no pack bought: (pack, used) three times.
    static const char* const kFreshDiscountState;
    // A stored discount state at least this old is reset at start-up.
    static constexpr int kDiscountStateLifetime = 432000;

    // The first record of an id; null without one.
    ActivityData* getActivity(int id);
    // Activity 1 is always open; another one that is not dated never; a
    // dated one when today's day of the month or of the week is listed.
    // The flag is not stored.
    bool isActivityOpen(const ActivityData& activity) const;
    // Recomputes every open flag, then appends every record (the list is
    // not cleared).
    void getActivityList(std::vector<ActivityData*>& list);

    // Applies the login reply's "activityData" object: each member with
    // "activityId" and "work" true is dated and takes the member's day lists
    // (only when both "monthDay" and "weekDay" are there); an unknown id is
    // added. Then the badge flag is set when an activity is open, and the
    // discount countdown starts when the tool discount is open. A value that
    // is not an object changes nothing.
    void updateActivityServer(const rapidjson::Value& value);
    // Replaces the activity's month days and week days with the integers of
    // each array that has at least one element (other elements skipped);
    // an empty array or another value keeps the list.
    void setActivityTime(ActivityData* activity, const rapidjson::Value& monthDay, const rapidjson::Value& weekDay);

    // The badge flag: an activity is open that the player has not looked at.
    bool getIsNewActivity() const { return m_bNewActivity; }
    void setIsNewActivity(bool isNew) { m_bNewActivity = isNew; }

    // Seconds left of the tool discount (0 or less once over).
    int getToolActivityCountdown() const { return m_nToolCountdown; }
    // The countdown step: one second less; below 1 the open flags are
    // recomputed and the timer stops.
    void updateToolActivityTime(float dt);

    // Which discount packs were bought: "1|0|2|0|3|0" with the used flags.
    std::string getDiscountActivityState() const { return m_sDiscountState; }
    // Marks the pack's discount as used and stores the state; nothing for a
    // pack the state does not name or a state of another form.
    void setDiscountActivityState(int pack);
    // Stores "activityState" with the current time, flushed.
    void saveActivityState();

    // Back to a first start: the built-in activities and the stored state
    // read again, no countdown, no badge (tests).
    void reset();

private:
    ActivityComponent();
    void initActivityList();
    // Reads "activityState" (storing a fresh one when it is missing or has
    // no state part) and resets a state five days old.
    void loadActivityState();
    void refreshOpenFlags();
    // Step of the login reply: the seconds until midnight after the
    // discount's last month day, counted down by one 1 s timer.
    void startToolActivityCountdown();
    void storeState();

    bool m_bNewActivity = false;
    std::vector<std::unique_ptr<ActivityData>> m_vActivities;  // in order of creation
    int m_nToolCountdown = 0;
    int m_nStateTime = 0;
    std::string m_sDiscountState;
};
