// Calendar arithmetic over day counts: day 0 is Monday 1 January 2001, the last supported
// day 65012 is 31 December 2178.
#pragma once

#include <cstdint>

constexpr uint16_t kLastDayCount = 65012;

struct CalendarDate {
    uint8_t day;      // 1..31
    uint8_t month;    // 1..12
    uint8_t century;  // 20 or 21
    uint8_t year;     // year within the century
};

// Year 0 is 2100, which is not a leap year. A month outside 1..12 counts 31 days.
uint8_t DaysInMonth(uint8_t month, uint8_t year);
uint16_t DateToDayCount(uint8_t day, uint8_t month, uint8_t century, uint8_t year);
// The exact inverse of DateToDayCount over 0..65012.
CalendarDate DayCountToCalendarDate(uint16_t dayCount);
// 0 Monday .. 6 Sunday.
constexpr uint8_t WeekdayOf(uint16_t dayCount) { return static_cast<uint8_t>(dayCount % 7); }
