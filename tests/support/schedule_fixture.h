// A started device with helpers to set the clock and shape the week schedule.
#pragma once

#include "clock/clock.h"
#include "config/store.h"
#include "schedule/week_schedule.h"
#include "support/device_fixture.h"
#include "support/test_values.h"

class ScheduleFixture : public FreshDevice {
protected:
    // Sets date and time and lets the evaluation (and its follow-up run) happen.
    void SetClock(uint16_t dayCount, int hour, int minute) {
        SetDayCount(dev, dayCount);
        SetTime(dev, static_cast<int8_t>(hour), static_cast<uint8_t>(minute), 0);
        Tick(2);
    }
    void SetStart(uint8_t period, uint8_t day, int hour, int minute) {
        PeriodRecord r = LoadPeriod(dev, schedRecord(period, day));
        r.hour = static_cast<int8_t>(hour);
        r.minute = static_cast<uint8_t>(minute);
        writePeriod(dev, period, day, r);
    }
    void SetSetpoints(uint8_t period, uint8_t day, int16_t heat, int16_t cool) {
        PeriodRecord r = LoadPeriod(dev, schedRecord(period, day));
        r.heatSetpoint = heat;
        r.coolSetpoint = cool;
        writePeriod(dev, period, day, r);
    }
    // A cancelled period keeps its start time with bit 7 of the hour set.
    void Cancel(uint8_t period, uint8_t day) {
        PeriodRecord r = LoadPeriod(dev, schedRecord(period, day));
        r.hour = static_cast<int8_t>(static_cast<uint8_t>(r.hour) | 0x80);
        writePeriod(dev, period, day, r);
    }
    void CancelWeekExcept(uint8_t keepPeriod, uint8_t keepDay) {
        for (uint8_t d = 0; d < kDaysPerWeek; ++d)
            for (uint8_t p = 0; p < kPeriodsPerDay; ++p)
                if (p != keepPeriod || d != keepDay) Cancel(p, d);
    }
};
