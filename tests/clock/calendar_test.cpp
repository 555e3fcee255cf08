/*
 * Tests the calendar's day counts, where day 0 is 1 January 2001 and a date is day, month, century
 * and two-digit year. The known days, the month lengths, a day-by-day round trip over the whole
 * range and the weekday of day 0 are each checked.
 */
#include <gtest/gtest.h>

#include "clock/calendar.h"

namespace {

TEST(Calendar, DateToDayCountKnownDays) {
    EXPECT_EQ(DateToDayCount(1, 1, 20, 1), 0);
    // 2001–2007 give 7·365+1 = 2556 days, January–May 2008 give 152 and 14 more reach 15 June:
    // 2722.
    EXPECT_EQ(DateToDayCount(15, 6, 20, 8), 2722);
    EXPECT_EQ(DateToDayCount(31, 12, 21, 78), 65012);
    EXPECT_EQ(DateToDayCount(29, 2, 20, 4), 1154);
    EXPECT_EQ(DateToDayCount(28, 2, 21, 0), 36217);
    EXPECT_EQ(DateToDayCount(1, 3, 21, 0), 36218);  // 2100 has no 29 February
}

TEST(Calendar, DaysInMonth) {
    // The leap rule sees only the two-digit year, so year 0 (2100, century 21) has 28 days, as the
    // test above also needs.
    EXPECT_EQ(DaysInMonth(2, 4), 29);
    EXPECT_EQ(DaysInMonth(2, 0), 28);
    EXPECT_EQ(DaysInMonth(2, 1), 28);
    EXPECT_EQ(DaysInMonth(4, 1), 30);
    EXPECT_EQ(DaysInMonth(12, 1), 31);
}

TEST(Calendar, DayCountToDateInvertsDateToDayCountOverTheWholeRange) {
    // Walk the calendar day by day from 1 January 2001 and compare both directions.
    CalendarDate expected{1, 1, 20, 1};
    for (unsigned n = 0; n <= kLastDayCount; ++n) {
        const CalendarDate got = DayCountToCalendarDate(static_cast<uint16_t>(n));
        ASSERT_EQ(got.day, expected.day) << n;
        ASSERT_EQ(got.month, expected.month) << n;
        ASSERT_EQ(got.century, expected.century) << n;
        ASSERT_EQ(got.year, expected.year) << n;
        ASSERT_EQ(DateToDayCount(got.day, got.month, got.century, got.year), n);
        // Next calendar day.
        if (++expected.day > DaysInMonth(expected.month, expected.year)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                if (++expected.year > 99) {
                    expected.year = 0;
                    expected.century = 21;
                }
            }
        }
    }
}

TEST(Calendar, WeekdayCountsFromMonday) {
    // 0 is Monday and 6 is Sunday, so 2722 = 7·388 + 6.
    EXPECT_EQ(WeekdayOf(0), 0);     // Monday 1 January 2001
    EXPECT_EQ(WeekdayOf(2722), 6);  // Sunday 15 June 2008
}

}  // namespace
