/*
 * Tests the device clock through the FreshDevice fixture by running ticks and checking hour,
 * minute, two-second count, day count and weekday. The cases cover a clock that stands still until
 * set, a set clock, midnight, daylight saving on and off, the minute of 58 seconds every 19 hours,
 * and the hourly and quarter-hour work the clock task starts.
 */
#include <gtest/gtest.h>

#include "clock/calendar.h"
#include "clock/clock.h"
#include "config/parameters.h"
#include "config/store.h"
#include "support/device_fixture.h"

namespace {

class Clock : public FreshDevice {
protected:
    // Runs the ticks up to and including the next n runs of the clock task.
    void RunClockSteps(int n) {
        for (int i = 0; i < n; ++i) Tick(static_cast<int>(TaskCount(dev, Task::ClockTask)));
    }
};

// twoSeconds counts two-second units, so 28 is 56 seconds.
int SecondsOfDay(const Device& dev) {
    return dev.clock.hour * 3600 + dev.clock.minute * 60 + dev.clock.twoSeconds * 2;
}

TEST_F(Clock, FreshDeviceStandsStillOnSunday15June2008At1300) {
    EXPECT_EQ(dev.clock.dayCount, 2722);
    EXPECT_EQ(dev.clock.weekday, 6);
    EXPECT_EQ(dev.clock.hour, 13);
    EXPECT_EQ(dev.clock.minute, 0);
    EXPECT_EQ(dev.clock.twoSeconds, 0);
    EXPECT_EQ(dev.clock.notSet, 1);
    EXPECT_EQ(GetParameter(dev, param::Century), 20);
    EXPECT_EQ(GetParameter(dev, param::Year), 8);
    EXPECT_EQ(GetParameter(dev, param::Month), 6);
    EXPECT_EQ(GetParameter(dev, param::DayOfMonth), 15);
    // An unset clock stays at 13:00:00 however many ticks run.
    Tick(400);
    EXPECT_EQ(SecondsOfDay(dev), 13 * 3600);
}

TEST_F(Clock, SetTimeStartsTheClockTwoSecondsEveryFourTicks) {
    // 57 seconds is stored as 28 units of two seconds, so odd seconds are dropped.
    SetTime(dev, 12, 34, 57);
    EXPECT_EQ(dev.clock.twoSeconds, 28);
    EXPECT_EQ(dev.clock.notSet, 0);
    const int start = SecondsOfDay(dev);
    // 120 ticks is 30 clock steps of two seconds, exactly one minute.
    Tick(4 * 30);
    EXPECT_EQ(SecondsOfDay(dev), start + 60);
    for (int i = 0; i < 4; ++i) {  // one step of two seconds in every four ticks
        const int before = SecondsOfDay(dev);
        Tick(4);
        EXPECT_EQ(SecondsOfDay(dev), before + 2);
    }
}

TEST_F(Clock, MidnightAdvancesTheDayAndWeekday) {
    SetTime(dev, 23, 59, 58);
    RunClockSteps(1);
    EXPECT_EQ(dev.clock.hour, 0);
    EXPECT_EQ(dev.clock.dayCount, 2723);
    EXPECT_EQ(dev.clock.weekday, 0);
    EXPECT_TRUE(DayCountValid(dev));
}

TEST_F(Clock, DaylightSaving2008StartsInAprilAndEndsInOctober) {
    ASSERT_EQ(GetParameter(dev, param::DaylightSaving), 1);
    SetDayCount(dev, DateToDayCount(5, 4, 20, 8));  // Saturday 5 April 2008
    SetTime(dev, 23, 59, 58);
    EXPECT_EQ(dev.clock.daylightSaving, 0);
    // One step reaches 00:00:00 on Sunday, then 3599 steps of 2 s (7198 s) reach 01:59:58.
    RunClockSteps(1 + 2 * 60 * 30 - 1);  // to 01:59:58 on Sunday 6 April
    EXPECT_EQ(dev.clock.hour, 1);
    RunClockSteps(1);
    EXPECT_EQ(dev.clock.hour, 3);  // 02:00 never happens
    EXPECT_EQ(dev.clock.minute, 0);
    EXPECT_EQ(dev.clock.daylightSaving, 1);

    SetDayCount(dev, DateToDayCount(25, 10, 20, 8));  // Saturday 25 October 2008
    SetTime(dev, 23, 59, 58);
    EXPECT_EQ(dev.clock.daylightSaving, 1);
    // One step to midnight plus 3600 steps (7200 s) reaches 02:00, which is turned back to 01:00.
    RunClockSteps(1 + 2 * 60 * 30);  // to 02:00 on Sunday 26 October
    EXPECT_EQ(dev.clock.hour, 1);    // back to 01:00
    EXPECT_EQ(dev.clock.minute, 0);
    EXPECT_EQ(dev.clock.daylightSaving, 0);
    // 1800 steps is 3600 s, so the clock reaches 02:00 a second time with no further jump.
    RunClockSteps(60 * 30);  // the following 02:00 passes without another jump
    EXPECT_EQ(dev.clock.hour, 2);
    EXPECT_EQ(dev.clock.minute, 0);
    EXPECT_EQ(dev.clock.daylightSaving, 0);
}

TEST_F(Clock, NoDaylightSavingWithRuleZero) {
    ASSERT_EQ(SetParameter(dev, param::DaylightSaving, 0), kParamOk);
    SetDayCount(dev, DateToDayCount(6, 4, 20, 8));
    SetTime(dev, 1, 59, 58);
    RunClockSteps(1);
    EXPECT_EQ(dev.clock.hour, 2);
    EXPECT_EQ(dev.clock.daylightSaving, 0);
}

TEST_F(Clock, OneMinuteInEveryNineteenHoursLasts58Seconds) {
    SetTime(dev, 4, 0, 0);
    // 19 hours of 1800 steps each takes 04:00 to 23:00.
    RunClockSteps(30 * 60 * 19);  // 19 hours of 60-second minutes
    EXPECT_EQ(dev.clock.hour, 23);
    EXPECT_EQ(dev.clock.minute, 0);
    EXPECT_EQ(dev.clock.twoSeconds, 0);
    // After 30 more steps the clock shows 23:01:02 instead of 23:01:00, because this minute was
    // two seconds short.
    RunClockSteps(30);  // the next minute is two seconds short
    EXPECT_EQ(dev.clock.minute, 1);
    EXPECT_EQ(dev.clock.twoSeconds, 1);
    RunClockSteps(30 * 60);  // and the following hour runs true again
    EXPECT_EQ(dev.clock.hour, 0);
    EXPECT_EQ(dev.clock.minute, 1);
    EXPECT_EQ(dev.clock.twoSeconds, 1);
}

// The handlers are plain functions, so they count into globals; each test that uses a count resets
// it after installing its handler.
int g_storeChecks = 0;
int g_evaluations = 0;
void CountStoreCheck(Device&) { ++g_storeChecks; }
void CountEvaluation(Device&) { ++g_evaluations; }

TEST_F(Clock, TheHourlyWorkChecksTheStoreAndMeasuresTheReference) {
    UseHandler(Task::StoreCheckTask, CountStoreCheck);
    UseHandler(Task::ScheduleTask, CountEvaluation);
    g_storeChecks = g_evaluations = 0;
    SetTime(dev, 7, 59, 58);
    Tick(static_cast<int>(TaskCount(dev, Task::ClockTask)));
    ASSERT_EQ(dev.clock.hour, 8);
    EXPECT_EQ(g_storeChecks, 1);
    EXPECT_EQ(g_evaluations, 1);
    EXPECT_NE(TaskCount(dev, Task::RelaySettleTimer), 0u);  // refreshed every minute
    // The reference measurement waits for the relays to settle, retrying every 2 s.
    EXPECT_EQ(dev.sensing.referenceReading, NoValue);
    int waited = 0;
    // Capped at 40 ticks so a reading that never comes fails the checks below instead of looping
    // forever.
    while (dev.sensing.referenceReading == NoValue && waited < 40) {
        Tick();
        ++waited;
    }
    EXPECT_EQ(dev.sensing.referenceReading, -0x02D0);
    EXPECT_GE(waited, 20);
    EXPECT_LE(waited, 24);
}

TEST_F(Clock, QuarterHoursEvaluateTheSchedule) {
    UseHandler(Task::ScheduleTask, CountEvaluation);
    SetTime(dev, 9, 14, 0);
    RunClockSteps(1);
    g_evaluations = 0;
    // From 09:14:02, 28 steps reach 09:14:58 without an evaluation, and the next step reaches
    // 09:15:00.
    RunClockSteps(28);
    EXPECT_EQ(g_evaluations, 0);
    RunClockSteps(1);  // 09:15
    EXPECT_EQ(g_evaluations, 1);
    RunClockSteps(30);  // 09:16
    EXPECT_EQ(g_evaluations, 1);
}

}  // namespace
