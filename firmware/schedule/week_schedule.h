// The week schedule: 7 days x 4 periods of 8 bytes in the store's 224-byte week block,
// and the searches for the period in force and the next period to start.
//
// A schedule day runs from 02:15 to 26:00: hours 24..26 are 00..02 of the next calendar
// day, and any moment at or before 02:00 belongs to the previous day.
#pragma once

#include <cstdint>

#include "schedule/schedule_record.h"

struct Device;

// A record handle is the record's index in the week block, day * 4 + period (0..27); its
// bytes start at handle * 8. kNoRecord stands for "none".
using PeriodHandle = uint8_t;
constexpr PeriodHandle kNoRecord = 0xFF;

constexpr int kPeriodRecordSize = 8;
constexpr uint8_t kDaysPerWeek = 7;
constexpr uint8_t kPeriodsPerDay = 4;
constexpr uint8_t kNoScheduleDay = 7;  // the pseudo-day of non-programmable units

// Periods 0 "Occupied1", 1 "Unocc1", 2 "Occupied2", 3 "Unocc2": even ones are occupied.
constexpr bool IsOccupiedPeriod(uint8_t period) { return (period & 1) == 0; }

// Search filters
constexpr uint8_t kAllPeriods = 0;
constexpr uint8_t kOccupiedPeriods = 1;
constexpr uint8_t kUnoccupiedPeriods = 2;

// The handle of (period, day); kNoRecord for the pseudo-day 7 or an index out of range.
PeriodHandle schedRecord(uint8_t period, uint8_t day);
constexpr uint8_t schedDayOf(PeriodHandle record) { return record / kPeriodsPerDay; }
constexpr uint8_t schedPeriodOf(PeriodHandle record) { return record % kPeriodsPerDay; }

// The stored record as it is (not limited); the handle must name a record.
PeriodRecord LoadPeriod(const Device& dev, PeriodHandle record);
// The start-time word of a record: hour * 256 + minute, negative when cancelled.
int16_t PeriodStart(const Device& dev, PeriodHandle record);
constexpr bool IsCancelled(int16_t start) { return start < 0; }

// Periods 0 and 1 always take part; 2 and 3 only with four periods a day.
bool periodEnabled(const Device& dev, uint8_t period);
// The day whose records apply: the day itself, or the pseudo-day 7 when not programmable.
uint8_t scheduleDayIndex(const Device& dev, uint8_t dayIndex);

// The record with its setpoints limited (cool wins); the store is left as it is. False,
// with out untouched, for a disabled period or a day without records.
bool readPeriod(Device& dev, uint8_t period, uint8_t day, PeriodRecord& out);
// Stores the record; only a real change arms the save, the display and the evaluation.
void writePeriod(Device& dev, uint8_t period, uint8_t day, const PeriodRecord& src);

// Forward: the earliest period of the day starting strictly after refTime. Backward: the
// latest starting at or before refTime. Periods sharing a start time: only the first in
// the order 1, 3, 0, 2 counts.
PeriodHandle findPeriodInDay(const Device& dev, uint8_t filter, uint8_t day, int16_t refTime,
                             bool forward);
// The same over eight schedule days from dayCount on (the starting weekday twice: first from
// refTime, then whole). dayCount returns the day count the record was found on.
PeriodHandle findPeriod(const Device& dev, uint8_t filter, uint16_t& dayCount, int16_t refTime,
                        bool forward);
// The search from the present moment, on the schedule day the moment belongs to.
PeriodHandle findPeriodFromNow(const Device& dev, uint8_t filter, bool forward);

// The schedule day count and time word of a moment: at or before 02:00 it belongs to the
// previous day, with 24 added to its hour.
void ScheduleMoment(uint16_t& dayCount, int16_t& timeWord);
