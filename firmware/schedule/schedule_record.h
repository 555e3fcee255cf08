#pragma once

#include <cstdint>

#include "config/config_record.h"
#include "shared.h"

// One schedule period as the store keeps it (8 bytes, little-endian in the store).
struct PeriodRecord {
    uint8_t minute = 0;
    int8_t hour = 0;  // 2..26 on the schedule day; negative = cancelled
    int16_t heatSetpoint = 0;
    int16_t coolSetpoint = 0;
    uint8_t fanMode = 0;  // 0 fan on, 1 fan auto
    uint8_t spare = 0;
};

struct ScheduleStatus {
    uint8_t currentPeriod = 0;
    uint8_t currentPeriodDay = 0;
    int16_t schedHeat = 0;
    int16_t schedCool = 0;
    uint8_t schedFan = 0;
    uint8_t schedSpare = 0;
    uint8_t nextValid = 0;
    int16_t nextHeat = 0;
    int16_t nextCool = 0;
    int16_t nextStart = 0;  // time word, hour 0..23, minute a multiple of 15
    uint8_t nextPeriod = 0;
};

struct ActiveSetpoints {
    int16_t activeHeat = 0;
    int16_t activeCool = 0;
    uint8_t activeFan = 0;
    uint8_t activeSpare = 0;
};

struct ScheduleRecord {
    uint8_t WeekSchedule[kWeekScheduleSize] = {};  // working copy: day * 32 + period * 8
    ScheduleStatus status;
    ActiveSetpoints active;
    uint8_t unoccupiedFan = 0;
    int16_t shownValue = NoValue;
    uint8_t lastLimitStatus = 0;  // last result of limitSetpoints, read by display code
};

// The store's check loads the working copy of the week schedule.
inline void LoadWeekSchedule(ScheduleRecord& schedule, const uint8_t (&week)[kWeekScheduleSize]) {
    for (int i = 0; i < kWeekScheduleSize; ++i) schedule.WeekSchedule[i] = week[i];
}
