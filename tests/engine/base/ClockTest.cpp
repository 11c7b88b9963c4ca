/*
 * Checks the static Clock in its manual and system modes, and its local-time arithmetic under
 * different time zones. The mode, the current time and the zone are shared by the whole process,
 * so the fixture brackets each test with beginTest and endTest. Tests that choose a zone also set
 * UTC again as their last step.
 */
#include "base/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "support/TestSupport.h"

using eng::Clock;

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }
};

TEST_F(ClockTest, ManualClockStandsStillUntilAdvanced) {
    Clock::setNow(1700000000.0);
    EXPECT_DOUBLE_EQ(Clock::now(), 1700000000.0);
    EXPECT_EQ(Clock::nowMillis(), 1700000000000LL);
    Clock::advance(1.5);
    EXPECT_DOUBLE_EQ(Clock::now(), 1700000001.5);
}

TEST_F(ClockTest, FramesAdvanceTheClockOnlyWhenLinked) {
    Clock::setNow(100.0);
    // Not linked yet, so this frame must leave the time at 100.0; the same call after linking adds
    // its 0.25.
    Clock::onFrame(0.25);
    EXPECT_DOUBLE_EQ(Clock::now(), 100.0);
    Clock::advanceWithFrames(true);
    Clock::onFrame(0.25);
    EXPECT_DOUBLE_EQ(Clock::now(), 100.25);
}

TEST_F(ClockTest, SystemClockIsNearTime) {
    Clock::useSystem();
    EXPECT_FALSE(Clock::isManual());
    double diff = Clock::now() - static_cast<double>(std::time(nullptr));
    // std::time drops the fraction of a second and is read separately, so the two can only be
    // close, not equal.
    EXPECT_LT(diff < 0 ? -diff : diff, 5.0);
}

TEST_F(ClockTest, TimeZoneChangesLocalTime) {
    Clock::setTimeZone("UTC");
    std::time_t t = 0;
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_hour, 0);
    // POSIX zone strings count hours west of Greenwich, so XST-8 lies eight hours ahead of UTC and
    // time 0 reads as 08:00.
    Clock::setTimeZone("XST-8");
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_hour, 8);
    Clock::setTimeZone("UTC");
}

TEST_F(ClockTest, LocalTimesAndTheNextMidnightFollowTheTimeZone) {
    Clock::setTimeZone("XST-8");
    // 2023-11-14 10:00:00 at UTC+8 is 02:00:00 UTC.
    EXPECT_DOUBLE_EQ(Clock::localTime(2023, 11, 14, 10, 0, 0), 1699927200.0);
    // Also switches the clock to manual, which keeps the two now() calls below equal and the
    // difference exactly one second.
    Clock::setLocalNow(2023, 11, 14, 23, 59, 59);
    EXPECT_TRUE(Clock::isManual());
    EXPECT_DOUBLE_EQ(Clock::nextLocalMidnight(Clock::now()) - Clock::now(), 1.0);
    // Midnight itself starts a day: the next midnight is a whole day on.
    const double midnight = Clock::localTime(2023, 11, 15, 0, 0, 0);
    EXPECT_DOUBLE_EQ(Clock::nextLocalMidnight(midnight), midnight + 86400.0);
    EXPECT_DOUBLE_EQ(Clock::nextLocalMidnight(midnight - 0.5), midnight);
    // The last day of a month and of a year carry over.
    EXPECT_DOUBLE_EQ(Clock::nextLocalMidnight(Clock::localTime(2023, 12, 31, 12, 0, 0)),
                     Clock::localTime(2024, 1, 1, 0, 0, 0));
    Clock::setTimeZone("UTC");
}

TEST_F(ClockTest, TheNextMidnightOfADaylightSavingDayIsOneDayOnTheCalendar) {
    // Central Europe: summer time from the last Sunday of March, 02:00 -> 03:00,
    // to the last Sunday of October, 03:00 -> 02:00.
    Clock::setTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        int month, day;
        double hours;
    };
    // On 31 March the hour from 02:00 is skipped, leaving 23 hours; on 27 October an hour is
    // repeated, making 25. 1 June is the ordinary day. Adding a fixed 86400 seconds to midnight
    // would fail the first two.
    const Case cases[] = {{3, 31, 23.0}, {10, 27, 25.0}, {6, 1, 24.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        const double start = Clock::localTime(2024, c.month, c.day, 0, 0, 0);
        EXPECT_DOUBLE_EQ(Clock::nextLocalMidnight(start + 3600.0) - start, c.hours * 3600.0);
    }
    Clock::setTimeZone("UTC");
}
