// The edit context of the schedule screens and the small operations they are built from:
// the day and period cursors, the day selection with its edit buffer, the comparison with
// the stored schedule and the write of the edited periods.
#pragma once

#include <cstdint>

struct Device;

// value + delta on 8 bits; read as signed, above high wraps to low and below low to high.
uint8_t stepWrap(uint8_t value, int8_t delta, uint8_t low, uint8_t high);
// Moves the day cursor over the week with wrap-around; back on period 0 when the cursor
// period no longer takes part. True when the day changed.
bool moveDayCursor(Device& dev, int8_t delta);
// Moves the period cursor with wrap-around, over the periods that take part only.
void movePeriodCursor(Device& dev, int8_t delta);
// Selects or deselects the cursor day. Selecting the first day loads its periods into the
// edit buffer; later selections and deselections leave the buffer as it is.
void toggleDay(Device& dev);
// True when some selected day has a period taking part that differs from the edit buffer in
// start time or setpoints (its stored setpoints read through the limits).
bool scheduleDiffers(Device& dev);
// Writes the edit buffer's periods that take part to every selected day.
void writeSelectedDays(Device& dev);
// Deselects every day.
void clearSelectedDays(Device& dev);
// True when at least one day is selected.
bool anyDaySelected(const Device& dev);
// Prepares the day list before the home screen opens it: the cursor on the day of the
// period in force, no day selected, the heating page first where heating is in use, 45 s.
void openScheduleViewer(Device& dev);
