#pragma once
// The wall clock the game reads (seconds and milliseconds since the epoch).
// It follows the system clock unless a test or the headless host fixes it;
// a fixed clock can be advanced by hand or by every engine frame.

#include <cstdint>

namespace eng {

class Clock {
public:
    // Seconds since the epoch, with fractions.
    static double now();
    // Milliseconds since the epoch.
    static int64_t nowMillis();

    // Fixes the clock at an epoch time (manual mode).
    static void setNow(double epochSeconds);
    // Moves a manual clock forward; no effect on the system clock.
    static void advance(double seconds);
    // Back to the system clock.
    static void useSystem();
    static bool isManual();

    // When on (and the clock is manual), every engine frame advances the
    // clock by its delta time.
    static void advanceWithFrames(bool on);
    // Called by the director once per frame.
    static void onFrame(double dt);

    // Sets the process time zone ("UTC", "Asia/Shanghai", "CET-1CEST,M3.5.0,M10.5.0/3").
    static void setTimeZone(const char* tz);

    // The epoch second of a local date and time (month 1 to 12) in the
    // process time zone; fields out of range carry over as the C calendar
    // does (day 32 of January is the 1st of February). A time a daylight
    // saving change skips comes out after the gap.
    static double localTime(int year, int month, int day, int hour, int minute, int second);
    // Fixes the clock at that local time (manual mode).
    static void setLocalNow(int year, int month, int day, int hour, int minute, int second);
    // The first second of the local day after the one holding
    // `epochSeconds`: the next local midnight, whatever the day's length.
    static double nextLocalMidnight(double epochSeconds);
};

}  // namespace eng
