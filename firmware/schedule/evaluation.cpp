#include "schedule/evaluation.h"

#include "clock/clock.h"
#include "config/config_rom.h"
#include "config/parameters.h"
#include "config/user_settings.h"
#include "device.h"
#include "kernel/tasks.h"
#include "schedule/setpoint_limits.h"
#include "schedule/week_schedule.h"
#include "shared.h"

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int16_t kShownSetpointBand = 384;  // 1.5 F

// Reduces the hour of a time word modulo 24 and its minute to a quarter hour.
int16_t WallClockQuarter(int16_t word) {
    const int hour = static_cast<uint8_t>(TimeWordHour(word)) % 24;
    const int minute = TimeWordMinute(word);
    return MakeTimeWord(hour, minute - minute % 15);
}

// Ends holds that ran out and applies the rules of non-programmable operation and of the
// clock that is not set. Each setter arms another evaluation only on a real change.
void MoveHoldState(Device& dev) {
    const uint16_t today = dev.clock.dayCount;
    const int16_t now = ClockTimeWord(dev);

    // Date and time are compared separately: after the end date the holiday still lasts
    // until its time of day.
    if (HoldType(dev) == kHoldHoliday && today >= HoldUntilDay(dev) && now >= HoldUntilTime(dev))
        SetHoldType(dev, kHoldNone);
    // Until times are quarter hours and the evaluation runs at every quarter hour.
    if (HoldType(dev) == kHoldTemporary && now == HoldUntilTime(dev))
        SetHoldType(dev, Programmable(dev) ? kHoldNone : kHoldPermanent);

    StartTask(dev, Task::ControlRunTask, 1);

    if (Programmable(dev)) {
        if (HoldType(dev) == kHoldPermanent) SetHoldType(dev, kHoldNone);
    } else {
        if (HoldType(dev) != kHoldTemporary) SetHoldType(dev, kHoldPermanent);
        SetHoldFanMode(dev, 1);
    }

    // Until the clock is set the unit holds the first default period's setpoints.
    if (dev.clock.notSet && HoldType(dev) == kHoldNone) {
        SetHoldCool(dev, rom::ReadS16(rom::kWeekScheduleDefault + 4));
        SetHoldHeat(dev, rom::ReadS16(rom::kWeekScheduleDefault + 2));
        SetHoldType(dev, kHoldClockNotSet);
    } else if (!dev.clock.notSet && HoldType(dev) == kHoldClockNotSet) {
        SetHoldType(dev, kHoldNone);
    }
}

void PublishActiveSetpoints(Device& dev) {
    ScheduleStatus& status = dev.schedule.status;
    ActiveSetpoints& active = dev.schedule.active;
    if (HoldType(dev) == kHoldNone) {
        active.activeHeat = status.schedHeat;
        active.activeCool = status.schedCool;
        active.activeFan = status.schedFan;
        active.activeSpare = status.schedSpare;
    } else {
        active.activeHeat = HoldHeat(dev);
        active.activeCool = HoldCool(dev);
        active.activeFan = HoldFanMode(dev);
        active.activeSpare = HoldFanCompanion(dev);
        status.nextValid = 0;  // a hold hides the next period
    }
    limitSetpoints(dev, active.activeHeat, active.activeCool, 1);

    // Unoccupied, the period's (or hold's) fan byte governs the fan; occupied, the user's.
    if (!HasFan(dev)) {
        active.activeFan = 1;
    } else if (occupancy(dev) == 2) {
        dev.schedule.unoccupiedFan = 1;
    } else {
        active.activeFan = StoredFanMode(dev);
    }
}

}  // namespace

void initSchedule(Device& dev) {
    dev.schedule.shownValue = NoValue;
    StartTask(dev, Task::ScheduleTask, 1);
}

void ScheduleTask(Device& dev) { evaluateSchedule(dev); }

void evaluateSchedule(Device& dev) {
    MoveHoldState(dev);
    evaluatePeriods(dev);
    PublishActiveSetpoints(dev);
}

void evaluatePeriods(Device& dev) {
    ScheduleStatus& status = dev.schedule.status;
    uint16_t resJulianDate = dev.clock.dayCount;
    int16_t NowTime = ClockTimeWord(dev);
    ScheduleMoment(resJulianDate, NowTime);

    // The period in force; with no period in eight days, Monday's first record.
    uint16_t day = resJulianDate;
    PeriodHandle current = findPeriod(dev, kAllPeriods, day, NowTime, false);
    if (current == kNoRecord) current = schedRecord(0, 0);
    const PeriodRecord now = LoadPeriod(dev, current);
    status.schedHeat = now.heatSetpoint;
    status.schedCool = now.coolSetpoint;
    status.schedFan = now.fanMode;
    status.schedSpare = now.spare;
    status.currentPeriodDay = schedDayOf(current);
    status.currentPeriod = schedPeriodOf(current);

    // The next period counts only when it starts less than 24 hours from now.
    day = resJulianDate;
    PeriodHandle next = findPeriod(dev, kAllPeriods, day, NowTime, true);
    if (next != kNoRecord) {
        const PeriodRecord r = LoadPeriod(dev, next);
        status.nextStart = PeriodStart(dev, next);
        status.nextHeat = r.heatSetpoint;
        status.nextCool = r.coolSetpoint;
        status.nextPeriod = schedPeriodOf(next);
        const int days = U16(day - resJulianDate);
        const int distance = (days * 24 + r.hour - TimeWordHour(NowTime)) * 60 + r.minute -
                             TimeWordMinute(NowTime);
        if (distance >= kMinutesPerDay) next = kNoRecord;
    }
    if (next != kNoRecord) {
        status.nextValid = 1;
    } else {
        // The same time of day tomorrow less one minute (the minute byte carries into the hour).
        status.nextValid = 0;
        int16_t start = S16(static_cast<uint16_t>(NowTime) + 0x17FF);
        if (TimeWordMinute(start) > 59) start = MakeTimeWord(TimeWordHour(start), 59);
        status.nextStart = start;
    }
    status.nextStart = WallClockQuarter(status.nextStart);

    limitSetpoints(dev, status.schedHeat, status.schedCool, 1);
    limitSetpoints(dev, status.nextHeat, status.nextCool, 1);
}

void ClearUnoccupiedFan(Device& dev) {
    dev.schedule.unoccupiedFan = 0;
}

uint8_t occupancy(const Device& dev) {
    switch (HoldType(dev)) {
        case kHoldNone:
            return IsOccupiedPeriod(dev.schedule.status.currentPeriod) ? 1 : 2;
        case kHoldTemporary:
        case kHoldPermanent:
            return 1;
        case kHoldHoliday:
            return 2;
        default:
            return 0;
    }
}

int16_t minutesToNextPeriod(const Device& dev) {
    const ScheduleStatus& status = dev.schedule.status;
    if (status.nextValid == 0) return kNoNextPeriod;
    int d = (TimeWordHour(status.nextStart) * 60 + TimeWordMinute(status.nextStart)) -
            (dev.clock.hour * 60 + dev.clock.minute);
    if (d < 0) d += kMinutesPerDay;
    return S16(d * 16 - dev.clock.twoSeconds / 2);
}

int16_t displayValue(Device& dev) {
    const int16_t room = dev.sensing.roomTemperature;
    int16_t shown = NoValue;
    if (!IsFaultyTemperature(room)) {
        const ActiveSetpoints& active = dev.schedule.active;
        const int16_t setpoint =
            dev.control.loop.displayedSide == 1 ? active.activeCool : active.activeHeat;
        const int difference = room - setpoint;
        shown = (difference <= kShownSetpointBand && difference >= -kShownSetpointBand) ? setpoint
                                                                                       : room;
    }
    dev.schedule.shownValue = shown;
    return shown;
}
