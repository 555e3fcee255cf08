// The time adjustment of every time the user sets: the clock, the end of a holiday and
// the start times of the schedule periods.
#pragma once

#include <cstdint>

// Clock mode wraps over 24 hours. Schedule mode keeps start times on the schedule day,
// 02:15 to 26:00, in a circle.
constexpr uint8_t kScheduleMode = 0;
constexpr uint8_t kClockMode = 1;

// Adds step minutes (1, 10 or 15, signed). A step larger than 1 first snaps the minute
// down to its grid, so 12:23 + 10 gives 12:30 and 07:07 - 15 gives 06:45.
void adjustTime(int8_t& minute, int8_t& hour, int8_t step, uint8_t clockMode);
