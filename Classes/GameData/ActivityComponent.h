#pragma once
// The activities and the days they are open: 1 the first-purchase offer
// (always), 2 the tool discount (days 1 to 5 of every month), 3 the ladder
// bonus (Saturday and Sunday), by the device's local date; and the 1 s
// countdown that ends the tool discount. One instance for the whole program.

#include <memory>
#include <vector>

#include "GameData/ActivityData.h"
#include "GameData/DataComponent.h"

class ActivityComponent : public DataComponent {
public:
    // Created on first use with the built-in activities, never released.
    static ActivityComponent* getInstance();

    static constexpr int kToolDiscount = 2;

    // The first record of an id; null without one.
    ActivityData* getActivity(int id);
    // Activity 1 is always open; another one that is not dated never; a
    // dated one when today's day of the month or of the week is listed.
    // The flag is not stored.
    bool isActivityOpen(const ActivityData& activity) const;
    // Recomputes every open flag, then appends every record (the list is
    // not cleared).
    void getActivityList(std::vector<ActivityData*>& list);

    // The badge flag: an activity is open that the player has not looked at.
    bool getIsNewActivity() const { return m_bNewActivity; }
    void setIsNewActivity(bool isNew) { m_bNewActivity = isNew; }

    // Seconds left of the tool discount (0 or less once over).
    int getToolActivityCountdown() const { return m_nToolCountdown; }
    // When the tool discount is open: the seconds until midnight after the
    // last day of its month-day list, counted down by a 1 s timer (one
    // timer however often this runs). Nothing when it is closed.
    void startToolActivityCountdown();
    // The countdown step: one second less; below 1 the open flags are
    // recomputed and the timer stops.
    void updateToolActivityTime(float dt);

private:
    ActivityComponent();
    void initActivityList();
    void refreshOpenFlags();

    bool m_bNewActivity = false;
    std::vector<std::unique_ptr<ActivityData>> m_vActivities;  // in order of creation
    int m_nToolCountdown = 0;
};
