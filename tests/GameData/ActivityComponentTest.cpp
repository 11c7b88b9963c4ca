// The activities: the built-in ones and their open days by the local date,
// the backend's activity list from the login reply, the countdown that ends
// the tool discount, and the discount state kept in "activityState".
// The tests run eight hours east of UTC, so a date taken in UTC would be
// another day in the evening.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GameData/ActivityComponent.h"
#include "GameData/GameData.h"
#include "GameStateFixture.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Clock.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "platform/UserDefault.h"

namespace {

class ActivityComponentTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        const char* zone = std::getenv("TZ");
        m_sZone = zone != nullptr ? zone : "";
        eng::Clock::setTimeZone("CST-8");
        setDay(15, 12);
        activities()->reset();
    }
    void TearDown() override {
        activities()->reset();
        eng::Director::destroyInstance();
        eng::Clock::setTimeZone(m_sZone.empty() ? nullptr : m_sZone.c_str());
        GameStateFixture::TearDown();
    }

    static ActivityComponent* activities() { return ActivityComponent::getInstance(); }
    static eng::Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }
    static bool countdownRuns() {
        return scheduler()->isScheduled(ENG_SCHEDULE_SELECTOR(ActivityComponent::updateToolActivityTime), activities());
    }

    static void setDay(int day, int hours = 0, int minutes = 0, int seconds = 0) {
        setNovemberDay(day, hours, minutes, seconds);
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

    // The login reply's "activityData" value.
    static void reply(const char* json) {
        rapidjson::Document document;
        document.Parse(json);
        ASSERT_FALSE(document.HasParseError()) << json;
        activities()->updateActivityServer(document);
    }

    static std::string stored() { return eng::UserDefault::getInstance()->getStringForKey("activityState"); }
    // A start of the game with this stored file text (empty: none).
    static void startWith(const std::string& text) {
        if (text.empty()) {
            eng::UserDefault::getInstance()->deleteValueForKey("activityState");
        } else {
            eng::UserDefault::getInstance()->setStringForKey("activityState", text);
        }
        eng::UserDefault::getInstance()->flush();
        activities()->reset();
    }
    static int now() { return Vesk_Helper::time_now(); }

private:
    std::string m_sZone;
};

TEST_F(ActivityComponentTest, BuiltInActivitiesOpenOnTheirLocalDays) {
    const struct {
        int day, hours;
        std::vector<int> open;
    } cases[] = {
        {1, 7, {1, 2}},      // Wednesday the 1st (Tuesday the 31st in UTC)
        {3, 12, {1, 2}},     // Friday the 3rd
        {4, 23, {1, 2, 3}},  // Saturday the 4th
        {5, 12, {1, 2, 3}},  // Sunday the 5th
        {6, 7, {1}},         // Monday the 6th (Sunday the 5th in UTC)
        {11, 12, {1, 3}},    // Saturday the 11th
        {30, 23, {1}},
    };
    for (const auto& c : cases) {
        setDay(c.day, c.hours);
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
    EXPECT_FALSE(activities()->isActivityOpen(ActivityData(9, false, {30}, {}, 0)));
    EXPECT_TRUE(activities()->isActivityOpen(ActivityData(1, false, {}, {}, 0)));
}

TEST_F(ActivityComponentTest, TheStoredOpenFlagKeepsItsValueUntilRecomputed) {
    setDay(5, 23, 59, 0);
    activities()->reset();
    EXPECT_TRUE(activities()->getActivity(2)->m_bOpen);
    setDay(6, 9);
    EXPECT_TRUE(activities()->getActivity(2)->m_bOpen) << "across midnight";
    EXPECT_EQ(openIds(), (std::vector<int>{1}));
    EXPECT_FALSE(activities()->getActivity(2)->m_bOpen);
}

TEST_F(ActivityComponentTest, TheListIsAppendedToNotCleared) {
    std::vector<ActivityData*> list;
    activities()->getActivityList(list);
    activities()->getActivityList(list);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], list[3]);
    EXPECT_EQ(list[2]->m_nId, 3);
    std::vector<ActivityData*> viaFacade{nullptr};
    GameData::getInstance()->getActivityList(viaFacade);
    EXPECT_EQ(viaFacade.size(), 4u);
}

// On the 4th at 10:00:00 with the discount open on days 1 to 5 it has
// 2 x 86400 - 36000 seconds left; a 1 s timer counts them down, one timer
// however many replies come.
TEST_F(ActivityComponentTest, ALoginReplyStartsTheDiscountCountdownOnOneTimer) {
    setDay(4, 10, 0, 0);
    activities()->reset();  // the game started that day
    EXPECT_FALSE(activities()->getIsNewActivity());
    reply(R"({"a": {"activityId": 3, "work": true}})");
    EXPECT_EQ(activities()->getToolActivityCountdown(), 136800);
    EXPECT_TRUE(countdownRuns());
    EXPECT_TRUE(activities()->getIsNewActivity());
    for (int i = 0; i < 3; ++i) {
        scheduler()->update(1.0f);
    }
    EXPECT_EQ(activities()->getToolActivityCountdown(), 136797);

    // A second reply five seconds later sets the count again; still one timer.
    setDay(4, 10, 0, 5);
    reply("{}");
    EXPECT_EQ(activities()->getToolActivityCountdown(), 136795);
    for (int i = 0; i < 4; ++i) {
        scheduler()->update(1.0f);
    }
    EXPECT_EQ(activities()->getToolActivityCountdown(), 136791);
    EXPECT_EQ(GameData::getInstance()->getToolActivityCountdown(), 136791);
}

TEST_F(ActivityComponentTest, TheCountdownEndsTheDiscountAtMidnightAfterItsLastDay) {
    setDay(5, 23, 59, 58);
    activities()->reset();
    reply("{}");
    EXPECT_EQ(activities()->getToolActivityCountdown(), 2);
    scheduler()->update(1.0f);
    EXPECT_TRUE(activities()->getActivity(2)->m_bOpen);
    setDay(6, 0, 0, 0);
    scheduler()->update(1.0f);
    EXPECT_EQ(activities()->getToolActivityCountdown(), 0);
    EXPECT_FALSE(activities()->getActivity(2)->m_bOpen);
    EXPECT_FALSE(countdownRuns());

    // A reply while the discount is closed starts nothing.
    reply("{}");
    EXPECT_EQ(activities()->getToolActivityCountdown(), 0);
    EXPECT_FALSE(countdownRuns());
}

TEST_F(ActivityComponentTest, TheBackendMovesAndAddsActivities) {
    // Activity 2 moves to the 10th and 11th; its week days stay empty.
    setDay(10, 0, 0, 0);
    reply(R"({"x": {"activityId": 2, "work": true, "monthDay": [10, 11], "weekDay": []},
              "y": {"activityId": 7, "work": true, "monthDay": [], "weekDay": []}})");
    const ActivityData* discount = activities()->getActivity(2);
    EXPECT_EQ(discount->m_vMonthDay, (std::vector<int32_t>{10, 11}));
    EXPECT_TRUE(discount->m_vWeekDay.empty());
    EXPECT_TRUE(discount->m_bOpen);
    EXPECT_EQ(activities()->getToolActivityCountdown(), 2 * 86400) << "to midnight after the 11th";

    // Activity 7 is added last, dated, with no days: never open.
    std::vector<ActivityData*> list;
    activities()->getActivityList(list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3]->m_nId, 7);
    EXPECT_TRUE(list[3]->m_bDated);
    EXPECT_TRUE(list[3]->m_vMonthDay.empty());
    EXPECT_TRUE(list[3]->m_vWeekDay.empty());
    EXPECT_EQ(list[3]->m_nDays, 0);
    EXPECT_FALSE(list[3]->m_bOpen);
}

TEST_F(ActivityComponentTest, MembersThatDoNotApplyChangeNothing) {
    const char* const replies[] = {
        R"({"a": {"activityId": 2, "work": false, "monthDay": [20], "weekDay": [3]}})",
        R"({"a": {"work": true, "monthDay": [20], "weekDay": [3]}})",
        R"({"a": {"activityId": 2, "monthDay": [20], "weekDay": [3]}})",
        R"({"a": {"activityId": "2", "work": true, "monthDay": [20], "weekDay": [3]}})",
        R"({"a": {"activityId": 2, "work": 1, "monthDay": [20], "weekDay": [3]}})",
        R"({"a": [2, true]})",
        R"([{"activityId": 2, "work": true, "monthDay": [20], "weekDay": [3]}])",
    };
    for (const char* json : replies) {
        activities()->reset();
        reply(json);
        const ActivityData* discount = activities()->getActivity(2);
        EXPECT_EQ(discount->m_vMonthDay, (std::vector<int32_t>{1, 2, 3, 4, 5})) << json;
        EXPECT_TRUE(discount->m_vWeekDay.empty()) << json;
        std::vector<ActivityData*> list;
        activities()->getActivityList(list);
        EXPECT_EQ(list.size(), 3u) << json;
    }
    // Not an object: not even the badge.
    EXPECT_FALSE(activities()->getIsNewActivity());
}

TEST_F(ActivityComponentTest, DayListsNeedBothMembersAndSkipWhatIsNotAnInteger) {
    const struct {
        const char* json;
        std::vector<int32_t> monthDays, weekDays;
    } cases[] = {
        // Only one of the two lists: neither is taken, the activity is dated.
        {R"({"a": {"activityId": 3, "work": true, "weekDay": [2]}})", {}, {0, 6}},
        {R"({"a": {"activityId": 3, "work": true, "monthDay": [9], "weekDay": [3.5, "4", 5, null, 6]}})", {9}, {5, 6}},
        {R"({"a": {"activityId": 3, "work": true, "monthDay": 9, "weekDay": {"d": 1}}})", {}, {0, 6}},
        {R"({"a": {"activityId": 3, "work": true, "monthDay": [4294967296, 8], "weekDay": [1]}})", {8}, {1}},
    };
    for (const auto& c : cases) {
        activities()->reset();
        reply(c.json);
        const ActivityData* ladder = activities()->getActivity(3);
        EXPECT_EQ(ladder->m_vMonthDay, c.monthDays) << c.json;
        EXPECT_EQ(ladder->m_vWeekDay, c.weekDays) << c.json;
        EXPECT_TRUE(ladder->m_bDated) << c.json;
    }
    // An activity that was not dated becomes dated.
    reply(R"({"a": {"activityId": 1, "work": true}})");
    EXPECT_TRUE(activities()->getActivity(1)->m_bDated);
}

// Open by a week day alone (its month days replaced by a list without a
// number), the discount counts down to the end of today.
TEST_F(ActivityComponentTest, ADiscountOpenWithoutMonthDaysEndsWithTheDay) {
    setDay(11, 22, 0, 0);  // a Saturday
    reply(R"({"a": {"activityId": 2, "work": true, "monthDay": ["x"], "weekDay": [6]}})");
    EXPECT_TRUE(activities()->getActivity(2)->m_vMonthDay.empty());
    EXPECT_TRUE(activities()->getActivity(2)->m_bOpen);
    EXPECT_EQ(activities()->getToolActivityCountdown(), 7200);
    EXPECT_TRUE(countdownRuns());
}

TEST_F(ActivityComponentTest, TheStoredDiscountStateAtStart) {
    const int t = now();
    const struct {
        std::string stored;
        std::string state;
        std::string storedAfter;  // "now_" stands for the current time
    } cases[] = {
        {"", "1|0|2|0|3|0", "now_1|0|2|0|3|0"},  // a first start
        {"1000_1|1|2|1|3|1", "1|0|2|0|3|0", "1000_1|0|2|0|3|0"},
        {std::to_string(t - 432000) + "_1|1|2|1|3|1", "1|0|2|0|3|0", std::to_string(t - 432000) + "_1|0|2|0|3|0"},
        {std::to_string(t - 431999) + "_1|1|2|0|3|1", "1|1|2|0|3|1", std::to_string(t - 431999) + "_1|1|2|0|3|1"},
        {std::to_string(t + 500000) + "_1|1|2|1|3|0", "1|1|2|1|3|0", std::to_string(t + 500000) + "_1|1|2|1|3|0"},
        {"soon_1|1|2|0|3|0", "1|0|2|0|3|0", "0_1|0|2|0|3|0"},  // the time reads as 0
        // No state part: the fresh state with the stored time.
        {std::to_string(t - 60), "1|0|2|0|3|0", std::to_string(t - 60) + "_1|0|2|0|3|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        startWith(c.stored);
        EXPECT_EQ(activities()->getDiscountActivityState(), c.state);
        std::string expected = c.storedAfter;
        if (expected.rfind("now_", 0) == 0) {
            expected = std::to_string(t) + expected.substr(3);
        }
        EXPECT_EQ(stored(), expected);
        // Flushed: a restart reads it back from the file.
        eng::UserDefault::getInstance()->reload();
        EXPECT_EQ(stored(), expected);
    }
}

TEST_F(ActivityComponentTest, MarkingADiscountPackStoresTheStateWithTheTime) {
    startWith("1000_1|0|2|0|3|0");
    const std::string before = stored();
    activities()->setDiscountActivityState(4);
    EXPECT_EQ(activities()->getDiscountActivityState(), "1|0|2|0|3|0");
    EXPECT_EQ(stored(), before);

    GameData::getInstance()->setDiscountActivityState(2);
    EXPECT_EQ(GameData::getInstance()->getDiscountActivityState(), "1|0|2|1|3|0");
    eng::UserDefault::getInstance()->reload();
    EXPECT_EQ(stored(), std::to_string(now()) + "_1|0|2|1|3|0");
    activities()->setDiscountActivityState(3);
    EXPECT_EQ(activities()->getDiscountActivityState(), "1|0|2|1|3|1");

    // A state of another form is never marked.
    startWith(std::to_string(now()) + "_1|0|2|0");
    activities()->setDiscountActivityState(1);
    EXPECT_EQ(activities()->getDiscountActivityState(), "1|0|2|0");
}

}  // namespace
