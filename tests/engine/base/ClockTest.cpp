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
    EXPECT_LT(diff < 0 ? -diff : diff, 5.0);
}

TEST_F(ClockTest, TimeZoneChangesLocalTime) {
    Clock::setTimeZone("UTC");
    std::time_t t = 0;
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_hour, 0);
    Clock::setTimeZone("XST-8");
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_hour, 8);
    Clock::setTimeZone("UTC");
}
