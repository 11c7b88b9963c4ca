#include <gtest/gtest.h>

#include "Vesk/Vesk_Helper.h"
#include "base/Clock.h"
#include "support/TestSupport.h"

namespace {

using H = Vesk_Helper;

class HelperTime : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        eng::Clock::setTimeZone("UTC");
    }
    void TearDown() override { orbis::test::TestSupport::endTest(); }
};

TEST_F(HelperTime, NowAndMillisecondsFollowTheEngineClock) {
    eng::Clock::setNow(1700000000.9);
    EXPECT_EQ(H::time_now(), 1700000000);
    // 1700000000900 ms wrapped to 32 bits.
    EXPECT_EQ(H::time_getCurrentTime(), static_cast<int>(static_cast<uint32_t>(1700000000900ull)));
    eng::Clock::advance(0.055);
    EXPECT_EQ(static_cast<uint32_t>(H::time_getCurrentTime()), static_cast<uint32_t>(1700000000955ull));
}

TEST_F(HelperTime, Differences) {
    time_t a = 100;
    time_t b = 40;
    EXPECT_EQ(H::time_diff(&a, &b), -60);
    EXPECT_EQ(H::time_diff(&b, &a), 60);
    EXPECT_EQ(H::time_diff(nullptr, &a), 0);
    EXPECT_EQ(H::time_diff(&a, nullptr), 0);
}

TEST_F(HelperTime, SameDayNeedsLessThanADayAndTheSameLocalDate) {
    eng::Clock::setTimeZone("CST-8");  // UTC+8, no daylight saving
    // 2024-03-10 23:59:59 and 2024-03-11 00:00:00 local.
    time_t beforeMidnight = 1710086399;
    time_t afterMidnight = beforeMidnight + 1;
    time_t morning = 1710028800;  // 2024-03-10 08:00:00 local
    time_t later = morning + 86399;
    time_t dayLater = morning + 86400;
    EXPECT_TRUE(H::time_isSameDay(&morning, &morning));
    EXPECT_FALSE(H::time_isSameDay(&beforeMidnight, &afterMidnight));
    EXPECT_TRUE(H::time_isSameDay(&morning, &beforeMidnight));
    EXPECT_FALSE(H::time_isSameDay(&morning, &later));  // 07:59:59 the next day
    EXPECT_FALSE(H::time_isSameDay(&morning, &dayLater));
    EXPECT_FALSE(H::time_isSameDay(&morning, nullptr));
    // A year apart but on the same day of the year: more than a day apart.
    time_t nextYear = morning + 365 * 86400;
    EXPECT_FALSE(H::time_isSameDay(&morning, &nextYear));
}

TEST_F(HelperTime, TextFormReadsBackInEveryZone) {
    eng::Clock::setTimeZone("UTC");
    EXPECT_EQ(H::time_ttos(nullptr), "");
    time_t zero = 0;
    EXPECT_EQ(H::time_ttos(&zero), "1970-01-01 00:00:00");
    // Times inside and outside daylight saving, and the doubled hour.
    const time_t times[] = {0, 1710028800, 1720000000, 1730000000, 1729990800, 2000000000};
    for (const char* zone : {"UTC", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0"}) {
        eng::Clock::setTimeZone(zone);
        for (time_t t : times) {
            std::string text = H::time_ttos(&t);
            time_t back = -1;
            H::time_stot(text, &back);
            // In the hour that repeats when clocks go back, both readings
            // name the same text; the library picks one of them.
            EXPECT_TRUE(back == t || H::time_ttos(&back) == text) << zone << " " << text;
            EXPECT_EQ(H::time_ttos(&back), text) << zone;
        }
    }
    eng::Clock::setTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
    time_t summer = 1720000000;  // July: daylight saving in force
    time_t back = 0;
    H::time_stot(H::time_ttos(&summer), &back);
    EXPECT_EQ(back, summer);
    H::time_stot("2024-07-03 11:46:40", nullptr);
}

TEST_F(HelperTime, ReadsTheLongFormatWithOutOfRangeFields) {
    time_t t = 0;
    H::time_stot("1970-01-02 00:00:00", &t);
    EXPECT_EQ(t, 86400);
    H::time_stot("1970-01-01 00:00:90", &t);  // normalised
    EXPECT_EQ(t, 90);
    H::time_stot(" 1970-01-02\t00:01:00", &t);  // white space before a number
    EXPECT_EQ(t, 86460);
}

TEST_F(HelperTime, ShortAndAbsurdTextsStayDefinedAndDeterministic) {
    struct Case {
        const char* text;
        time_t expected;
    } cases[] = {
        {"", 0},                    // every field at its default
        {"1970-01-03", 2 * 86400},  // the time of day defaults to midnight
        {"1970-01-01 00:02", 120},
        {"1970/05/05 10:00:00", 0},  // a wrong separator ends the reading
        {"x1970-01-02 00:00:00", 0},
    };
    for (const Case& c : cases) {
        time_t t = -7;
        H::time_stot(c.text, &t);
        EXPECT_EQ(t, c.expected) << c.text;
    }
    // Numbers beyond any calendar (a damaged save file) are held within a
    // billion instead of overflowing: they read like the held values.
    const char* huge[][2] = {
        {"1970-01-01 00:00:99999999999999999999", "1970-01-01 00:00:1000000000"},
        {"-2147483648-01-01 00:00:00", "-1000000000-01-01 00:00:00"},
        {"1970-2147483647-01 00:00:00", "1970-1000000000-01 00:00:00"},
    };
    for (const auto& pair : huge) {
        time_t a = 1;
        time_t b = 2;
        H::time_stot(pair[0], &a);
        H::time_stot(pair[1], &b);
        EXPECT_EQ(a, b) << pair[0];
    }
}

}  // namespace
