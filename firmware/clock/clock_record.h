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

// The store keeps the trim interval and the not-set flag beside the day count: its check
// loads the one and sets the other when the day count had to be defaulted; its save clears
// the flag once a changed day count is stored.
inline void LoadTrimInterval(ClockRecord& clock, uint8_t hours) {
    clock.trimInterval = hours;
}
inline void MarkClockNotSet(ClockRecord& clock) {
    clock.notSet = 1;
}
inline void MarkClockSet(ClockRecord& clock) {
    clock.notSet = 0;
}
