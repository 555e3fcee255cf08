/*
 * Fills a HoldEdit that the caller owns and commits it into the hold fields of the user settings.
 * The prepare operations take setpoints from the schedule periods or from the active setpoints,
 * set the hold start time and until time, and arm the 12 s edit timeout through touchSetpointEdit.
 * stepUntilTime reads the stored hold start time, so it must be set before the until time is
 * computed. applyHold and applyHoliday write the setpoints and the hold type, and rearm the
 * timeout task with 0 ticks.
 */
#include "occupancy/holds.h"

#include "clock/clock.h"
#include "config/parameters.h"
#include "config/user_settings.h"
#include "device.h"
#include "kernel/tasks.h"
#include "schedule/week_schedule.h"
#include "shared.h"

namespace {

constexpr uint32_t kEditTimeoutTicks = 24;  // 12 s
constexpr int kMinutesPerDay = 1440;

// Rounds the minute down to a quarter hour and leaves the hour as it is, so 10:52 gives 10:45.
int16_t QuarterHourOf(int16_t word) {
    const int minute = TimeWordMinute(word);
    return MakeTimeWord(TimeWordHour(word), minute - minute % 15);
}

// The setpoints and fan byte a hold starts from: the current period's when it is of the
// wanted kind, else those of the next such period, else the fallback record of Monday.
void LoadHoldSource(Device& dev, HoldEdit& edit, uint8_t filter, uint8_t fallbackPeriod) {
    const ScheduleStatus& status = dev.schedule.status;
    const bool currentOccupied = IsOccupiedPeriod(status.currentPeriod);
    int16_t heat = status.schedHeat;
    int16_t cool = status.schedCool;
    uint8_t fan = status.schedFan;
    // Runs only when the current period is not of the kind asked for; otherwise the current
    // period's setpoints and fan byte are kept.
    if (currentOccupied != (filter == kOccupiedPeriods)) {
        const PeriodHandle next = findPeriodFromNow(dev, filter, true);
        PeriodRecord source;
        if (next != kNoRecord)
            readPeriod(dev, schedPeriodOf(next), schedDayOf(next), source);
        else
            readPeriod(dev, fallbackPeriod, 0, source);
        heat = source.heatSetpoint;
        cool = source.coolSetpoint;
        fan = source.fanMode;
    }
    edit.editHeat = heat;
    edit.editCool = cool;
    // The fan byte goes straight into the hold fields now, not into the edit, so it is stored even
    // if the edit is never committed.
    SetHoldFanMode(dev, fan);
}

// The end of an override: an hour from now with a length limit, else the next period.
void InitialUntilTime(Device& dev, HoldEdit& edit) {
    if (GetParameter(dev, param::OverrideLimit) != 0) {
        edit.untilTime = ClockTimeWord(dev);
        // With a limit the end starts an hour from now; at 10:52 that is 11:52, which becomes
        // 11:45.
        stepUntilTime(dev, edit, 60);
    } else {
        edit.untilTime = dev.schedule.status.nextStart;
        // Here the limit is 0, so step 0 only rounds nextStart to a quarter hour and returns
        // before any clamping.
        stepUntilTime(dev, edit, 0);
    }
}

}  // namespace

void touchSetpointEdit(Device& dev, HoldEdit& edit) {
    edit.editSide = dev.control.loop.displayedSide;
    StartTask(dev, Task::UiTimeoutTask, kEditTimeoutTicks);
}

void loadActiveSetpoints(Device& dev, HoldEdit& edit) {
    edit.editHeat = dev.schedule.active.activeHeat;
    edit.editCool = dev.schedule.active.activeCool;
    touchSetpointEdit(dev, edit);
}

void prepareOverride(Device& dev, HoldEdit& edit) {
    LoadHoldSource(dev, edit, kOccupiedPeriods, 0);
    SetHoldStartTime(dev, ClockTimeWord(dev));
    InitialUntilTime(dev, edit);
    touchSetpointEdit(dev, edit);
}

void prepareOverrideKeepSetpoints(Device& dev, HoldEdit& edit) {
    prepareOverride(dev, edit);
    // Replaces the period setpoints loaded by prepareOverride with the active ones; the start and
    // until times stay.
    loadActiveSetpoints(dev, edit);
}

void restartUntilTime(Device& dev, HoldEdit& edit) {
    SetHoldStartTime(dev, ClockTimeWord(dev));
    InitialUntilTime(dev, edit);
    loadActiveSetpoints(dev, edit);
}

void stepUntilTime(Device& dev, HoldEdit& edit, int8_t step) {
    int16_t& untilTime = edit.untilTime;
    int m = TimeWordHour(untilTime) * 60 + TimeWordMinute(untilTime) + step;
    // Wraps around midnight: 23:30 plus 60 gives minute 1470, which becomes 30, that is 00:30.
    if (m < 0) m += kMinutesPerDay;
    if (m >= kMinutesPerDay) m -= kMinutesPerDay;
    untilTime = QuarterHourOf(MakeTimeWord(m / 60, m % 60));

    const uint8_t limitHours = GetParameter(dev, param::OverrideLimit);
    if (limitHours == 0) return;

    // Earliest end: the next quarter hour after now (23:50 gives 24:00).
    int16_t curTime = QuarterHourOf(ClockTimeWord(dev));
    int hour = TimeWordHour(curTime);
    int minute = TimeWordMinute(curTime) + 15;
    if (minute >= 60) {
        minute = 0;
        ++hour;
    }
    curTime = MakeTimeWord(hour, minute);
    // Latest end: the hold start plus the limit; the hour may pass 23.
    const int16_t start = HoldStartTime(dev);
    const int16_t untilLimit =
        QuarterHourOf(MakeTimeWord(TimeWordHour(start) + limitHours, TimeWordMinute(start)));

    // With a 2 h limit, a start at 22:10 and now 22:10: curTime is 22:15 and untilLimit is 24:00.
    // Stepping from 23:45 by +60 gives 00:45, which is below curTime and so becomes 24:45. That
    // passes the limit, and because the step is positive it becomes 24:00, which is stored as
    // 00:00.
    if (untilTime < curTime)  // the end lies tomorrow
        untilTime = MakeTimeWord(TimeWordHour(untilTime) + 24, TimeWordMinute(untilTime));
    if (untilTime > untilLimit) untilTime = step < 0 ? curTime : untilLimit;
    untilTime = MakeTimeWord(static_cast<uint8_t>(TimeWordHour(untilTime)) % 24,
                             TimeWordMinute(untilTime));
}

void applyHold(Device& dev, const HoldEdit& edit, uint8_t type) {
    SetHoldHeat(dev, edit.editHeat);
    SetHoldCool(dev, edit.editCool);
    SetHoldType(dev, type);
    StartTask(dev, Task::UiTimeoutTask, 0);
}

void prepareHoliday(Device& dev, HoldEdit& edit) {
    LoadHoldSource(dev, edit, kUnoccupiedPeriods, 1);
    edit.editDays = 1;
    touchSetpointEdit(dev, edit);
}

void applyHoliday(Device& dev, HoldEdit& edit) {
    // Day 100 with editDays 3 gives day 103; the search below starts at 24:00 of day 102, that is
    // the start of day 103.
    const uint16_t holdUntilJulianDate = U16(dev.clock.dayCount + edit.editDays);
    SetHoldUntilDay(dev, holdUntilJulianDate);
    if (edit.editDays != 0) {
        // The first occupied period from the start of the return day (24:00 of the
        // schedule day before it).
        uint16_t day = U16(holdUntilJulianDate - 1);
        const PeriodHandle back = findPeriod(dev, kOccupiedPeriods, day, MakeTimeWord(24, 0), true);
        if (back != kNoRecord) {
            const int16_t start = PeriodStart(dev, back);
            // A period's hour can pass 23 on its schedule day, so it is reduced modulo 24.
            edit.untilTime = MakeTimeWord(TimeWordHour(start) % 24, TimeWordMinute(start));
        } else {
            // With no occupied period found, the holiday ends at the current quarter hour on its
            // return day.
            edit.untilTime = QuarterHourOf(ClockTimeWord(dev));
        }
    }
    SetHoldUntilTime(dev, edit.untilTime);
    applyHold(dev, edit, kHoldHoliday);
}

void resumeHolidayEdit(Device& dev, HoldEdit& edit) {
    // Reloads the days left and the end time from the running holiday before the setpoints.
    edit.editDays = HoldDaysRemaining(dev);
    edit.untilTime = HoldUntilTime(dev);
    loadActiveSetpoints(dev, edit);
}
