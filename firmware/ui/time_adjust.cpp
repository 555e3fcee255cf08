#include "ui/time_adjust.h"

#include "shared.h"

void adjustTime(int8_t& minute, int8_t& hour, int8_t step, uint8_t clockMode) {
    int m = S8(minute + step);
    if (step > 1 || step < -1) {
        // The grid is taken on the unsigned minute: 07:07 - 15 is minute 248, which is
        // lowered again and so lands on hh:45 of the hour before.
        const int size = step < 0 ? -step : step;
        const int off = U8(m) % size;
        if (off != 0) m = S8(m - off);
    }
    int h = hour;
    if (m >= 60) {
        m = 0;
        ++h;
    } else if (m < 0) {
        m = step + 60;
        --h;
    }
    if (h < 0) h = 23;
    if (clockMode == kClockMode) {
        if (h > 23) h = 0;
    } else if (h >= 26 && m > 0) {
        h = 2;  // 26:15 is 02:15 of the same schedule day
    } else if (h == 2 && m < 15) {
        h = 26;  // 02:00 belongs to the day before
    }
    minute = S8(m);
    hour = S8(h);
}
