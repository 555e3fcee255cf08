#pragma once

#include <cstdint>

// The recovery ramp's state; the hold fields live in the user settings.
struct OccupancyRecord {
    int16_t heatTarget = 0;
    int16_t coolTarget = 0;
    uint8_t recoveryFlags = 0;  // bit 0 heating recovery, bit 1 cooling recovery
    uint8_t hpNoAux = 0;
    int32_t recoveryState = 0;  // 0 none, 1 ramping, 2 heat pump without aux, 3 with aux
    uint8_t recoveryPeriod = 0xFF;
};
