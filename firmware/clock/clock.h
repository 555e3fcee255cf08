// The wall clock: a day count, the time of day in two-second steps, daylight saving, the
// drift trim, and the periodic work it triggers.
#pragma once

#include <cstdint>

struct Device;

void ClockInit(Device& dev);
void ClockTask(Device& dev);  // every 4 ticks: two seconds

void SetTime(Device& dev, int8_t hour, uint8_t minute, uint8_t seconds);
// The clock stands still at 13:00:00 until the user sets it.
void ClockNotSet(Device& dev);
void UpdateWeekday(Device& dev);
uint8_t DaylightSavingNow(Device& dev);
// Writes the date parameters 0..3 from the day count, through SetParameter.
void DayCountToDate(Device& dev);
// The day count from the date parameters, through the day-count setter.
void SetDateFromParameters(Device& dev);

// Now as a time word (hour * 256 + minute).
int16_t ClockTimeWord(const Device& dev);
