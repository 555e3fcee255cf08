/*
 * Exercises the temporary-override and holiday hold logic on the ScheduleFixture device. Each test
 * sets the override limit, the clock and sometimes period starts, setpoints or cancellations. It
 * then calls the prepare, step, restart, apply or resume functions on dev.ui.holdEdit and checks
 * the edit record, the stored hold fields and the UI timeout task count. The edit is prepared
 * before it is applied, as the UI does; CommitOverride follows that order. Two tests then run the
 * clock task until the hold expires through the normal schedule evaluation, so the schedule, not a
 * direct call, ends the hold.
 */
#include <gtest/gtest.h>

#include "config/parameters.h"
#include "config/user_settings.h"
#include "occupancy/holds.h"
#include "schedule/evaluation.h"
#include "support/schedule_fixture.h"

namespace {

// Every helper reads or writes the shared dev, so cases looped inside one test carry state from
// one case to the next unless they reset it or set every input again.
class Holds : public ScheduleFixture {
protected:
    // Writes the raw hours into the parameter table; 0 is the no-limit case, in which
    // stepUntilTime wraps past midnight and prepareOverride ends the override at the next period
    // start.
    void SetOverrideLimit(uint8_t hours) { dev.config.parameters[param::OverrideLimit] = hours; }
    // Commits a temporary override of the edit setpoints until untilTime, as "Done" does.
    void CommitOverride() {
        SetHoldUntilTime(dev, dev.ui.holdEdit.untilTime);
        applyHold(dev, dev.ui.holdEdit, kHoldTemporary);
        // The ticks let the scheduled work run so dev.schedule.active follows the committed hold,
        // which AnOverrideEndsThroughTheClock checks right after committing.
        Tick(2);
    }
    // Each step ticks for the ClockTask's current count; the tests count 30 steps to a minute,
    // e.g. 59 * 30 steps take 12:30 to 13:29.
    void RunClockSteps(int n) {
        for (int i = 0; i < n; ++i) Tick(static_cast<int>(TaskCount(dev, Task::ClockTask)));
    }
    const UiRecord& ui() const { return dev.ui; }
};

// Shorthand so the case tables read as clock times; TimeWordHour and TimeWordMinute split a value
// back when a loop sets the clock.
constexpr int16_t T(int hour, int minute) { return MakeTimeWord(hour, minute); }

TEST_F(Holds, StepUntilTime) {
    struct Case {
        const char* what;
        uint8_t limit;
        int16_t now, holdStart, from;
        int8_t step;
        int16_t want;
    };
    // With limit 3 and now 10:07 the limit is 13:07 rounded down to 13:00, so 12:45 + 15 lands on
    // 13:00 and 13:00 + 15 stays there; downward steps stop at 10:15, the first quarter hour after
    // 10:07. At 23:50 with limit 1 the limit is 00:50 rounded down to 00:45, and midnight is the
    // lower bound. Step 0 without a limit only rounds 12:10 down to 12:00.
    const Case cases[] = {
        {"up within the limit", 3, T(10, 7), T(10, 7), T(11, 0), 15, T(11, 15)},
        {"up to the limit", 3, T(10, 7), T(10, 7), T(12, 45), 15, T(13, 0)},
        {"stays at the limit", 3, T(10, 7), T(10, 7), T(13, 0), 15, T(13, 0)},
        {"down", 3, T(10, 7), T(10, 7), T(11, 0), -15, T(10, 45)},
        {"down to the next quarter hour", 3, T(10, 7), T(10, 7), T(10, 30), -15, T(10, 15)},
        {"stays at the next quarter hour", 3, T(10, 7), T(10, 7), T(10, 15), -15, T(10, 15)},
        {"an hour from now, rounded down", 3, T(10, 7), T(10, 7), T(10, 7), 60, T(11, 0)},
        {"no limit: wraps up past midnight", 0, T(10, 7), T(10, 7), T(23, 45), 15, T(0, 0)},
        {"no limit: wraps down past midnight", 0, T(10, 7), T(10, 7), T(0, 0), -15, T(23, 45)},
        {"no limit: rounds to a quarter hour", 0, T(10, 7), T(10, 7), T(12, 10), 0, T(12, 0)},
        {"no limit: far from now", 0, T(10, 7), T(10, 7), T(9, 0), -15, T(8, 45)},
        // Late in the evening the allowed window runs past midnight.
        {"limit past midnight: up", 1, T(23, 50), T(23, 50), T(0, 30), 15, T(0, 45)},
        {"limit past midnight: stays at the limit", 1, T(23, 50), T(23, 50), T(0, 45), 15, T(0, 45)},
        {"limit past midnight: down to midnight", 1, T(23, 50), T(23, 50), T(0, 15), -15, T(0, 0)},
        {"limit past midnight: stays at midnight", 1, T(23, 50), T(23, 50), T(0, 0), -15, T(0, 0)},
        {"an hour before midnight", 1, T(23, 50), T(23, 50), T(23, 50), 60, T(0, 45)},
    };
    // dev is not reset between cases, so each case sets every input stepUntilTime reads: the
    // limit, the clock, the hold start and the edit's until time.
    for (const Case& c : cases) {
        SetOverrideLimit(c.limit);
        dev.clock.hour = TimeWordHour(c.now);
        dev.clock.minute = TimeWordMinute(c.now);
        SetHoldStartTime(dev, c.holdStart);
        dev.ui.holdEdit.untilTime = c.from;
        stepUntilTime(dev, dev.ui.holdEdit, c.step);
        EXPECT_EQ(ui().holdEdit.untilTime, c.want) << c.what;
    }
}

TEST_F(Holds, OverrideStartsFromTheScheduledOccupiedSetpoints) {
    SetOverrideLimit(3);
    SetClock(DayOfWeek(2), 10, 7);  // Wednesday, in "Occupied1"
    dev.ui.holdEdit.editHeat = F(64);  // a running override with other setpoints
    dev.ui.holdEdit.editCool = F(80);
    SetHoldFanMode(dev, 1);
    CommitOverride();
    // prepareOverride copies this side into editSide, which is checked below.
    dev.control.loop.displayedSide = 1;

    // Although a 64/80 override is running, the edit is reloaded with the scheduled Occupied1
    // setpoints 70/75. The fan mode goes back to 0 and the hold start is taken from the clock. The
    // until time is an hour on, 11:07, rounded down to 11:00.
    prepareOverride(dev, dev.ui.holdEdit);
    EXPECT_EQ(ui().holdEdit.editHeat, F(70));  // the schedule's, not the active 64/80
    EXPECT_EQ(ui().holdEdit.editCool, F(75));
    EXPECT_EQ(HoldFanMode(dev), 0);
    EXPECT_EQ(HoldStartTime(dev), T(10, 7));
    EXPECT_EQ(ui().holdEdit.untilTime, T(11, 0));
    EXPECT_EQ(ui().holdEdit.editSide, 1);
    // Preparing arms the UI timeout task with a count of 24; applyHold clears it to 0.
    EXPECT_EQ(TaskCount(dev, Task::UiTimeoutTask), 24u);

    // The keep-setpoints variant leaves the edit's 64/80 in place but still sets the until time.
    prepareOverrideKeepSetpoints(dev, dev.ui.holdEdit);
    EXPECT_EQ(ui().holdEdit.editHeat, F(64));
    EXPECT_EQ(ui().holdEdit.editCool, F(80));
    EXPECT_EQ(ui().holdEdit.untilTime, T(11, 0));
}

TEST_F(Holds, WithoutALimitAnOverrideLastsUntilTheNextPeriod) {
    SetOverrideLimit(0);
    SetStart(3, 2, 12, 10);  // Wednesday's "Unocc2" at 12:10
    SetClock(DayOfWeek(2), 10, 7);
    prepareOverride(dev, dev.ui.holdEdit);
    // Without a limit the end is the next period start, 12:10, rounded down to the quarter hour
    // 12:00.
    EXPECT_EQ(ui().holdEdit.untilTime, T(12, 0));
}

TEST_F(Holds, OverrideFromAnUnoccupiedPeriodTakesTheNextOccupiedOne) {
    // At 12:30 the current period is unoccupied, so prepareOverride takes the setpoints of the
    // next occupied one, whose values are set here to 68/74.
    SetSetpoints(2, 2, F(68), F(74));
    SetClock(DayOfWeek(2), 12, 30);  // Wednesday, in "Unocc2"
    SetHoldFanMode(dev, 1);
    prepareOverride(dev, dev.ui.holdEdit);
    EXPECT_EQ(ui().holdEdit.editHeat, F(68));
    EXPECT_EQ(ui().holdEdit.editCool, F(74));
    EXPECT_EQ(HoldFanMode(dev), 0);

    // No occupied period anywhere: Monday's "Occupied1", cancelled or not.
    SetSetpoints(0, 0, F(66), F(79));
    // Cancelling periods 0 and 2 on every day leaves no occupied period; the fallback still reads
    // Monday's Occupied1, so the 66/79 set above must come back.
    for (uint8_t d = 0; d < kDaysPerWeek; ++d) {
        Cancel(0, d);
        Cancel(2, d);
    }
    // A tick runs the scheduled work after the cancellations before prepareOverride searches
    // again.
    Tick(1);
    prepareOverride(dev, dev.ui.holdEdit);
    EXPECT_EQ(ui().holdEdit.editHeat, F(66));
    EXPECT_EQ(ui().holdEdit.editCool, F(79));
}

TEST_F(Holds, RestartUntilTimeKeepsTheActiveSetpoints) {
    SetOverrideLimit(2);
    SetClock(DayOfWeek(2), 14, 20);
    // At 14:20 an hour on is 15:20, rounded down to 15:15, inside the 2-hour limit of 16:15;
    // unlike prepareOverride, the edit takes the setpoints that are active now.
    restartUntilTime(dev, dev.ui.holdEdit);
    EXPECT_EQ(HoldStartTime(dev), T(14, 20));
    EXPECT_EQ(ui().holdEdit.untilTime, T(15, 15));
    EXPECT_EQ(ui().holdEdit.editHeat, dev.schedule.active.activeHeat);
    EXPECT_EQ(ui().holdEdit.editCool, dev.schedule.active.activeCool);
    EXPECT_EQ(TaskCount(dev, Task::UiTimeoutTask), 24u);
}

TEST_F(Holds, ApplyHoldCommitsTheEditAndEndsTheEditTimeout) {
    SetClock(DayOfWeek(2), 14, 20);
    // Loading the active setpoints first means only heat and cool differ from what is running.
    loadActiveSetpoints(dev, dev.ui.holdEdit);
    dev.ui.holdEdit.editHeat = F(67);
    dev.ui.holdEdit.editCool = F(77);
    applyHold(dev, dev.ui.holdEdit, kHoldTemporary);
    EXPECT_EQ(HoldHeat(dev), F(67));
    EXPECT_EQ(HoldCool(dev), F(77));
    EXPECT_EQ(HoldType(dev), kHoldTemporary);
    EXPECT_EQ(TaskCount(dev, Task::UiTimeoutTask), 0u);
    // The active setpoints follow the hold only after a tick.
    Tick(1);
    EXPECT_EQ(dev.schedule.active.activeHeat, F(67));
}

// The override as the home screen makes it: prepared, committed, over at its end.
TEST_F(Holds, AnOverrideEndsThroughTheClock) {
    SetOverrideLimit(3);
    SetClock(DayOfWeek(2), 12, 30);
    // With limit 3 at 12:30 the default end is an hour on, 13:30, as the assertion below confirms
    // before the clock runs.
    prepareOverride(dev, dev.ui.holdEdit);
    dev.ui.holdEdit.editHeat = F(72);
    CommitOverride();
    ASSERT_EQ(ui().holdEdit.untilTime, T(13, 30));
    EXPECT_EQ(dev.schedule.active.activeHeat, F(72));
    EXPECT_EQ(occupancy(dev), 1);
    RunClockSteps(59 * 30);  // to 13:29:xx
    EXPECT_EQ(HoldType(dev), kHoldTemporary);
    // The last 30 steps reach 13:30, where the hold ends and the current period's setpoints apply
    // again.
    RunClockSteps(30);
    EXPECT_EQ(HoldType(dev), kHoldNone);
    EXPECT_EQ(dev.schedule.active.activeHeat, F(70));  // "Occupied2" since 13:00
}

TEST_F(Holds, HolidayStartsFromUnoccupiedSetpoints) {
    struct Case {
        const char* what;
        int hour;
        int16_t heat, cool;
    };
    // At 10:00 the day is occupied, so prepareHoliday takes the next unoccupied period, Unocc2 at
    // 12:00; at 23:00 it is already in Unocc1 from 22:00 and takes that one. Both cases also set
    // fan mode 1 and reset editDays from 9 to 1.
    SetSetpoints(3, 2, F(58), F(82));  // Wednesday's "Unocc2" at 12:00
    SetSetpoints(1, 2, F(56), F(84));  // Wednesday's "Unocc1" at 22:00
    const Case cases[] = {
        {"occupied: the next unoccupied period", 10, F(58), F(82)},
        {"unoccupied: the current period", 23, F(56), F(84)},
    };
    for (const Case& c : cases) {
        SetClock(DayOfWeek(2), c.hour, 0);
        SetHoldFanMode(dev, 0);
        dev.ui.holdEdit.editDays = 9;
        prepareHoliday(dev, dev.ui.holdEdit);
        EXPECT_EQ(ui().holdEdit.editHeat, c.heat) << c.what;
        EXPECT_EQ(ui().holdEdit.editCool, c.cool) << c.what;
        EXPECT_EQ(HoldFanMode(dev), 1) << c.what;
        EXPECT_EQ(ui().holdEdit.editDays, 1) << c.what;
    }

    // No unoccupied period anywhere: Monday's "Unocc1".
    SetSetpoints(1, 0, F(50), F(90));
    // Cancelling periods 1 and 3 on every day leaves no unoccupied period, so the fallback is
    // Monday's Unocc1, set to 50/90 just above.
    for (uint8_t d = 0; d < kDaysPerWeek; ++d) {
        Cancel(1, d);
        Cancel(3, d);
    }
    SetClock(DayOfWeek(2), 10, 0);
    prepareHoliday(dev, dev.ui.holdEdit);
    EXPECT_EQ(ui().holdEdit.editHeat, F(50));
    EXPECT_EQ(ui().holdEdit.editCool, F(90));
}

TEST_F(Holds, HolidayEndsAtTheFirstOccupiedPeriodOfTheReturnDay) {
    struct Case {
        const char* what;
        uint16_t editDays;
        bool occupiedPeriods;      // false: every occupied period cancelled
        int tuesdayOccupied2Hour;  // Tuesday's "Occupied2", 13 by default
        uint16_t wantDay;
        int16_t wantTime;
    };
    // Monday plus editDays gives the return day, and the hold ends at that day's first occupied
    // start. Moving Tuesday's Occupied2 to hour 25 puts it at Wednesday 01:00, which becomes the
    // end; at hour 23 it stays on Tuesday, so Wednesday's 08:00 wins. With no occupied period the
    // end is now, 10:07, rounded to 10:00. Zero days keeps the user's 18:45 on Monday.
    const Case cases[] = {
        {"two days: Wednesday's Occupied1", 2, true, 13, DayOfWeek(2), T(8, 0)},
        {"one day: Tuesday's Occupied1", 1, true, 13, DayOfWeek(1), T(8, 0)},
        {"a period at 01:00 of the return day", 2, true, 25, DayOfWeek(2), T(1, 0)},
        {"a late period the evening before", 2, true, 23, DayOfWeek(2), T(8, 0)},
        {"no occupied period: now, to a quarter hour", 2, false, 13, DayOfWeek(2), T(10, 0)},
        {"zero days: today at the user's time", 0, true, 13, DayOfWeek(0), T(18, 45)},
    };
    for (const Case& c : cases) {
        // A fresh device per case keeps one case's SetStart and cancellations out of the next.
        PowerOnReset(dev);
        FirmwareStart(dev);
        SetStart(2, 1, c.tuesdayOccupied2Hour, 0);
        if (!c.occupiedPeriods) {
            for (uint8_t d = 0; d < kDaysPerWeek; ++d) {
                Cancel(0, d);
                Cancel(2, d);
            }
        }
        SetClock(DayOfWeek(0), 10, 7);  // Monday
        prepareHoliday(dev, dev.ui.holdEdit);
        // These are set after prepareHoliday, which resets editDays to 1; the 18:45 survives only
        // in the zero-day case.
        dev.ui.holdEdit.editDays = c.editDays;
        dev.ui.holdEdit.untilTime = T(18, 45);
        applyHoliday(dev, dev.ui.holdEdit);
        EXPECT_EQ(HoldType(dev), kHoldHoliday) << c.what;
        EXPECT_EQ(HoldUntilDay(dev), c.wantDay) << c.what;
        EXPECT_EQ(HoldUntilTime(dev), c.wantTime) << c.what;
        // Every case expects the heat of 55 that prepareHoliday loaded from the fixture's
        // schedule.
        EXPECT_EQ(HoldHeat(dev), F(55)) << c.what;
    }
}

TEST_F(Holds, AHolidayRunsToItsEndThroughTheClock) {
    SetClock(DayOfWeek(0), 10, 7);
    prepareHoliday(dev, dev.ui.holdEdit);
    applyHoliday(dev, dev.ui.holdEdit);  // one day: until Tuesday 08:00
    Tick(2);
    EXPECT_EQ(occupancy(dev), 2);
    EXPECT_EQ(dev.schedule.active.activeHeat, F(55));

    // Resuming the edit the next morning: no day left, ending at 08:00.
    RunClockSteps((14 * 60 + 23) * 30);  // Monday 10:07 to Tuesday 00:30
    ASSERT_EQ(dev.clock.dayCount, DayOfWeek(1));
    // At Tuesday 00:30 the return day is today, so no day is left and the edit shows the stored
    // 08:00 end.
    resumeHolidayEdit(dev, dev.ui.holdEdit);
    EXPECT_EQ(ui().holdEdit.editDays, 0);
    EXPECT_EQ(ui().holdEdit.untilTime, T(8, 0));
    EXPECT_EQ(ui().holdEdit.editHeat, F(55));

    // 7 h 29 min more reaches 07:59, still on holiday; the next minute reaches 08:00, where the
    // hold ends and Occupied1's 70 applies.
    RunClockSteps((7 * 60 + 29) * 30);  // to 07:59
    EXPECT_EQ(HoldType(dev), kHoldHoliday);
    RunClockSteps(30);
    EXPECT_EQ(HoldType(dev), kHoldNone);
    EXPECT_EQ(dev.schedule.active.activeHeat, F(70));
}

TEST_F(Holds, ResumingAHolidayEditShowsTheDaysLeft) {
    SetClock(DayOfWeek(0), 10, 7);
    prepareHoliday(dev, dev.ui.holdEdit);
    dev.ui.holdEdit.editDays = 5;
    applyHoliday(dev, dev.ui.holdEdit);
    Tick(2);
    SetClock(DayOfWeek(2), 9, 0);
    // Zeroing editDays first means the 3 can only come from resumeHolidayEdit.
    dev.ui.holdEdit.editDays = 0;
    resumeHolidayEdit(dev, dev.ui.holdEdit);
    // Five days from Monday return on Saturday; resumed on Wednesday, that leaves 3, and the edit
    // reloads the stored 55/85 and the 08:00 end.
    EXPECT_EQ(ui().holdEdit.editDays, 3);
    EXPECT_EQ(ui().holdEdit.untilTime, T(8, 0));
    EXPECT_EQ(ui().holdEdit.editHeat, F(55));
    EXPECT_EQ(ui().holdEdit.editCool, F(85));

    // Not a holiday: no days left.
    applyHold(dev, dev.ui.holdEdit, kHoldTemporary);
    resumeHolidayEdit(dev, dev.ui.holdEdit);
    EXPECT_EQ(ui().holdEdit.editDays, 0);
}

}  // namespace
