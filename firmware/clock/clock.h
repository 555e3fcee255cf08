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

// The day-count setter: on a real change keeps the working check word valid, recomputes
// weekday and daylight saving, and arms the save; the same day count changes nothing.
void SetDayCount(Device& dev, uint16_t dayCount);
// The working day count passes its check word.
bool DayCountValid(const Device& dev);
// Makes the working day count fail its check, so the store's check reloads it.
void InvalidateDayCount(Device& dev);
// The store's check reloads the day count and its check word: weekday and daylight saving
// follow, and a clock marked not set stands still at 13:00.
void ReloadDayCount(Device& dev, uint16_t dayCount, uint16_t check);
