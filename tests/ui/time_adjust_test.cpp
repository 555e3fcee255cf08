/*
 * Tests adjustTime, which moves a minute-and-hour pair in place by a signed number of minutes. A
 * step larger than one snaps to that step's grid first: 12:23 +10 gives 12:30, not 12:33. Clock
 * mode wraps around midnight within 00:00 to 23:59. Schedule mode keeps start times in a circle
 * from 02:15 to 26:00, so 26:00 +15 gives 02:15.
 */
#include <gtest/gtest.h>

#include "ui/time_adjust.h"

namespace {

TEST(AdjustTimeTest, StepsSnapsAndWraps) {
    struct Case {
        const char* what;
        int hour, minute, step;
        uint8_t mode;
        int wantHour, wantMinute;
    };
    const Case cases[] = {
        {"a minute up", 12, 23, 1, kClockMode, 12, 24},
        {"a minute up into the next hour", 12, 59, 1, kClockMode, 13, 0},
        {"a minute down into the hour before", 13, 0, -1, kClockMode, 12, 59},
        {"ten up snaps to the grid", 12, 23, 10, kClockMode, 12, 30},
        {"ten down snaps to the grid", 12, 23, -10, kClockMode, 12, 10},
        {"ten down past the hour", 12, 5, -10, kClockMode, 11, 50},
        {"ten up past the hour", 12, 55, 10, kClockMode, 13, 0},
        {"clock: midnight forward", 23, 59, 1, kClockMode, 0, 0},
        {"clock: midnight backward", 0, 0, -1, kClockMode, 23, 59},
        {"clock: a quarter back over midnight", 0, 0, -15, kClockMode, 23, 45},
        {"off the grid, up", 7, 7, 15, kScheduleMode, 7, 15},
        {"off the grid, down", 7, 7, -15, kScheduleMode, 6, 45},
        {"schedule: 26:00 up is 02:15", 26, 0, 15, kScheduleMode, 2, 15},
        {"schedule: 02:15 down is 26:00", 2, 15, -15, kScheduleMode, 26, 0},
        {"schedule: past midnight stays on the day", 23, 45, 15, kScheduleMode, 24, 0},
        {"schedule: 25:45 up", 25, 45, 15, kScheduleMode, 26, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The function works on int8_t references; the hours used here, up to 26, fit.
        int8_t hour = static_cast<int8_t>(c.hour);
        int8_t minute = static_cast<int8_t>(c.minute);
        adjustTime(minute, hour, static_cast<int8_t>(c.step), c.mode);
        EXPECT_EQ(hour, c.wantHour);
        EXPECT_EQ(minute, c.wantMinute);
    }
}

TEST(AdjustTimeTest, ScheduleStartTimesRunInACircleOfQuarterHours) {
    int8_t hour = 2;
    int8_t minute = 15;
    int steps = 0;
    do {
        adjustTime(minute, hour, 15, kScheduleMode);
        ++steps;
        // Schedule mode never produces 02:00 or any earlier time.
        ASSERT_TRUE(hour > 2 || (hour == 2 && minute >= 15)) << "02:00 is never shown";
        ASSERT_LE(hour, 26);
    } while (!(hour == 2 && minute == 15) && steps < 200);
    // 96 quarter-hours make 24 hours, so the circle closes after exactly one day; the 200-step
    // limit only stops a runaway loop.
    EXPECT_EQ(steps, 96);  // 02:15 .. 26:00
}

}  // namespace
