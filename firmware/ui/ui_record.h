#pragma once

#include <cstdint>

#include "occupancy/occupancy_record.h"
#include "schedule/schedule_record.h"

struct UiRecord {
    // Key dispatcher
    uint32_t UiState = 0;
    uint32_t HomeMode = 0;
    uint8_t deadbandNotice = 0;
    uint8_t systemFieldSelected = 0;
    uint8_t fanFieldSelected = 0;
    uint8_t candidateSystemMode = 0;
    uint8_t candidateFanMode = 0;
    uint8_t candidateFanSpeed = 0;
    int8_t lastFanDirection = 1;
    int8_t clockHour = 0;
    int8_t clockMinute = 0;
    uint8_t clockChanged = 0;
    uint8_t switchState = 0;
    uint8_t switchUnoccupied = 0;
    uint8_t switchUnoccArmed = 0;
    uint8_t switchLatched = 0;
    uint8_t switchUnoccShown = 0;  // the home screen shows the switch's unoccupied hold
    int16_t savedHeat = 0;
    int16_t savedCool = 0;

    // Home edit context
    HoldEdit holdEdit;
    int16_t manualSavedHeat = 0;
    int16_t manualSavedCool = 0;
    uint32_t dateField = 0;
    uint8_t lockoutSuspended = 0;  // the clock-lost entry suspended the keypad lockout
    uint8_t lockoutSaved = 0;      // the lockout level it saved

    // Schedule edit context
    uint8_t editDay = 0;
    uint8_t editPeriod = 0;
    uint8_t selectedDays[7] = {};
    PeriodRecord DailySchedule[4] = {};
    uint8_t sourceDay = 0;
    uint8_t dayBrowsed = 0;
    uint8_t showHeatPage = 0;
    uint8_t nextPressed = 0;
};

// The parameter setter ends the remote switch's unoccupied state when the switch input
// takes the unoccupied function.
inline void ClearSwitchUnoccupied(UiRecord& ui) {
    ui.switchUnoccupied = 0;
}
