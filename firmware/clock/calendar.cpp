#include "clock/calendar.h"

namespace {

constexpr uint8_t kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr uint16_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr uint16_t kLastFebruary2100 = 36217;  // 28 February 2100

}  // namespace

uint8_t DaysInMonth(uint8_t month, uint8_t year) {
    if (month < 1 || month > 12) return 31;
    if (month == 2 && year % 4 == 0 && year != 0) return 29;
    return kMonthLength[month - 1];
}

uint16_t DateToDayCount(uint8_t day, uint8_t month, uint8_t century, uint8_t year) {
    const unsigned e = (century == 21) ? year + 100u : year;  // years since 2000
    const unsigned monthIndex = (month >= 1 && month <= 12) ? month - 1u : 0u;
    unsigned f = (e * 365u) & 0xFFFFu;
    f += kDaysBeforeMonth[monthIndex] + day - 1u;
    f += e / 4 - e / 100;
    if ((month == 1 || month == 2) && e % 4 == 0 && year != 0) f -= 1;  // leap day still ahead
    return static_cast<uint16_t>(f - 365u);
}

CalendarDate DayCountToCalendarDate(uint16_t dayCount) {
    // Count on a calendar with a leap day every fourth year; 2100 has no 29 February,
    // so every later day moves one place on.
    unsigned d = dayCount;
    if (d > kLastFebruary2100) d += 1;
    const unsigned cycle = d / 1461;
    unsigned rest = d % 1461;
    unsigned yearInCycle = rest / 365;
    if (yearInCycle > 3) yearInCycle = 3;  // 31 December of the cycle's leap year
    rest -= yearInCycle * 365;
    const unsigned fullYear = 2001 + cycle * 4 + yearInCycle;

    unsigned month = 1;
    for (; month < 12; ++month) {
        unsigned length = kMonthLength[month - 1];
        if (month == 2 && fullYear % 4 == 0) length = 29;
        if (rest < length) break;
        rest -= length;
    }
    CalendarDate date{};
    date.day = static_cast<uint8_t>(rest + 1);
    date.month = static_cast<uint8_t>(month);
    date.century = fullYear >= 2100 ? 21 : 20;
    date.year = static_cast<uint8_t>(fullYear - (fullYear >= 2100 ? 2100 : 2000));
    return date;
}
