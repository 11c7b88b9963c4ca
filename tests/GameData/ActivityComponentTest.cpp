// The built-in activities and their open days by the local date, and the
// countdown that ends the tool discount.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "GameData/ActivityComponent.h"
#include "GameStateFixture.h"
#include "base/Clock.h"
#include "core/Director.h"
#include "core/Scheduler.h"

namespace {

class ActivityComponentTest : public GameStateFixture {
protected:
    void TearDown() override {
        eng::Director::destroyInstance();
        GameStateFixture::TearDown();
    }

    static ActivityComponent* activities() { return ActivityComponent::getInstance(); }

    // Local midnight of a day in November 2023 (1 Nov 2023 is a Wednesday;
    // the tests run in UTC), plus a time of day.
    static void setDay(int day, int hours = 0, int minutes = 0, int seconds = 0) {
        std::tm date{};
        date.tm_year = 2023 - 1900;
        date.tm_mon = 10;
        date.tm_mday = day;
        date.tm_hour = hours;
        date.tm_min = minutes;
        date.tm_sec = seconds;
        date.tm_isdst = -1;
        eng::Clock::setNow(static_cast<double>(std::mktime(&date)));
    }

    static std::vector<int> openIds() {
        std::vector<ActivityData*> list;
        activities()->getActivityList(list);
        std::vector<int> ids;
        for (const ActivityData* activity : list) {
            if (activity->m_bOpen) {
                ids.push_back(activity->m_nId);
            }
        }
        return ids;
    }
};

TEST_F(ActivityComponentTest, BuiltInActivitiesOpenOnTheirDays) {
    const struct {
        int day;
        std::vector<int> open;
    } cases[] = {
        {1, {1, 2}},     // Wednesday the 1st
        {3, {1, 2}},     // Friday the 3rd
        {4, {1, 2, 3}},  // Saturday the 4th
        {5, {1, 2, 3}},  // Sunday the 5th
        {6, {1}},        // Monday the 6th
        {11, {1, 3}},    // Saturday the 11th
        {30, {1}},
    };
    for (const auto& c : cases) {
        setDay(c.day, 23, 59, 59);
        EXPECT_EQ(openIds(), c.open) << c.day;
    }
    const ActivityData* discount = activities()->getActivity(2);
    ASSERT_NE(discount, nullptr);
    EXPECT_EQ(discount->m_vMonthDay, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(discount->m_bDated);
    EXPECT_EQ(discount->m_nDays, 5);
    EXPECT_EQ(activities()->getActivity(3)->m_vWeekDay, (std::vector<int32_t>{0, 6}));
    EXPECT_EQ(activities()->getActivity(4), nullptr);

    // An activity that is not dated is closed, except the first-purchase one.
    ActivityData undated(9, false, {30}, {}, 0);
    EXPECT_FALSE(activities()->isActivityOpen(undated));
    ActivityData first(1, false, {}, {}, 0);
    EXPECT_TRUE(activities()->isActivityOpen(first));
}

TEST_F(ActivityComponentTest, TheListIsAppendedToNotCleared) {
    std::vector<ActivityData*> list;
    activities()->getActivityList(list);
    activities()->getActivityList(list);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], list[3]);
    EXPECT_EQ(list[2]->m_nId, 3);
}

// On the 4th at 10:00:00 with the discount open on days 1 to 5 it has
// 2 x 86400 - 36000 seconds left; a 1 s timer counts them down.
TEST_F(ActivityComponentTest, DiscountCountdownRunsToMidnightAfterItsLastDay) {
    setDay(4, 10, 0, 0);
    openIds();
    activities()->startToolActivityCountdown();
    EXPECT_EQ(activities()->getToolActivityCountdown(), 136800);
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    const auto step = ENG_SCHEDULE_SELECTOR(ActivityComponent::updateToolActivityTime);
    EXPECT_TRUE(scheduler->isScheduled(step, activities()));
    activities()->startToolActivityCountdown();  // still one timer
    for (int i = 0; i < 3; ++i) {
        scheduler->update(1.0f);
    }
    EXPECT_EQ(activities()->getToolActivityCountdown(), 136800 - 3);

    // At the end the open flags are recomputed and the timer stops.
    setDay(6, 0, 0, 1);
    for (int i = 0; i < 136797; ++i) {
        activities()->updateToolActivityTime(1.0f);
    }
    EXPECT_EQ(activities()->getToolActivityCountdown(), 0);
    EXPECT_FALSE(activities()->getActivity(2)->m_bOpen);
    EXPECT_FALSE(scheduler->isScheduled(step, activities()));

    // A closed discount starts no countdown.
    activities()->startToolActivityCountdown();
    EXPECT_EQ(activities()->getToolActivityCountdown(), 0);
    EXPECT_FALSE(scheduler->isScheduled(step, activities()));
}

}  // namespace
