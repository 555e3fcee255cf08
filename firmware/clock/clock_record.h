#pragma once

#include <cstdint>

struct ClockRecord {
    uint16_t dayCount = 0;       // days since 1 January 2001 (a Monday)
    uint16_t dayCountCheck = 0;  // (low + high + 0xFFFF) mod 65536 while valid
    int8_t hour = 0;
    uint8_t minute = 0;
    uint8_t twoSeconds = 0;  // seconds / 2, 0..29
    uint8_t notSet = 0;      // while set the clock stands still
    uint8_t weekday = 0;     // 0 Monday .. 6 Sunday
    uint8_t daylightSaving = 0;
    uint8_t trimInterval = 0;  // working copy of the stored trim interval, in hours
    uint8_t hoursSinceTrim = 0;
};
