#pragma once

#include <cstdint>

// A hold being prepared: the home screen keeps one in its record and hands it to the hold
// operations (occupancy/holds.h), which fill it and commit it into the user settings.
struct HoldEdit {
    uint8_t editSide = 0;  // the setpoint being edited: 0 heating, 1 cooling
    int16_t editHeat = 0;
    int16_t editCool = 0;
    int16_t untilTime = 0;  // time word; a quarter hour after every hold operation
    uint16_t editDays = 0;  // days of a holiday; 0 = it ends today at untilTime
};

// The recovery ramp's state; the hold fields live in the user settings.
struct OccupancyRecord {
    int16_t heatTarget = 0;
    int16_t coolTarget = 0;
    uint8_t recoveryFlags = 0;  // bit 0 heating recovery, bit 1 cooling recovery
    uint8_t hpNoAux = 0;
    int32_t recoveryState = 0;  // 0 none, 1 ramping, 2 heat pump without aux, 3 with aux
    uint8_t recoveryPeriod = 0xFF;
};
