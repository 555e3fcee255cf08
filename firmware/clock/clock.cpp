/*
 * Keeps the wall clock in the device record and drives it from ClockTask, which advances it one
 * two-second step per call and rolls steps into minutes, hours and days. The date is a day count
 * guarded by a check word: SetDayCount keeps the word in step, InvalidateDayCount breaks it on
 * purpose, and ReloadDayCount puts back a stored pair. After each date or time change
 * UpdateWeekday recomputes the weekday and daylight saving. Daylight saving reads the date
 * parameters that DayCountToDate writes and the ROM's {month, weekday code} rules. While notSet is
 * set the task does nothing, so the clock holds 13:00.
 */
#include "clock/clock.h"

#include "clock/calendar.h"
#include "config/config_rom.h"
#include "config/parameters.h"
#include "control/outputs.h"
#include "device.h"
#include "kernel/tasks.h"
#include "sensing/sensing.h"
#include "shared.h"

namespace {

// When true, every hour rollover also runs ReferenceMeasure, except when ModelLevel is 5.
constexpr bool kHourlyReferenceMeasurement = true;

// Day of month of a daylight-saving rule's weekday code: 33 + 7w + d is the (w+1)-th
// weekday d, 68 + d the last weekday d of the month; codes above 74 are invalid.
uint8_t RuleDayOfMonth(uint8_t code, uint8_t month, uint8_t century, uint8_t year) {
    // Nth-weekday codes start from the weekday f of the 1st, move to the wanted weekday d, then
    // add whole weeks. Code 47 gives w=2 and d=0. If the 1st is a Thursday (f=3), (0-3+7)%7 is 4,
    // and 4 + 14 + 1 gives the 19th, the third Monday.
    if (code <= 67) {
        const int w = (code - 33) / 7;
        const int d = (code - 33) % 7;
        const int f = WeekdayOf(DateToDayCount(1, month, century, year));
        return static_cast<uint8_t>((d - f + 7) % 7 + 7 * w + 1);
    }
    // The last seven days of any month start at length-6, so the first weekday d on or after that
    // day is the month's last one. In a 31-day month whose 25th is a Tuesday (f=1), Sunday (d=6)
    // gives 5 + 25, the 30th.
    if (code <= 74) {
        const int d = code - 68;
        const int length = DaysInMonth(month, year);
        const int f = WeekdayOf(DateToDayCount(static_cast<uint8_t>(length - 6), month, century, year));
        return static_cast<uint8_t>((d - f + 7) % 7 + length - 6);
    }
    return 0xFF;
}

// The word is the two bytes' sum minus one, mod 65536: count 300 (0x012C) gives 44 + 1 - 1 =
// 0x002C. Count 0 gives 0xFFFF, and any other count gives at most 0x01FD.
uint16_t DayCountCheckWord(uint16_t dayCount) {
    return U16((dayCount & 0xFF) + (dayCount >> 8) + 0xFFFF);
}

// Reads one {month, weekday code} pair from the ROM rules and turns it into that day's count in
// the given year.
uint16_t RuleDayCount(int romOffset, uint8_t century, uint8_t year) {
    const uint8_t month = rom::ReadU8(romOffset);
    const uint8_t day = RuleDayOfMonth(rom::ReadU8(romOffset + 1), month, century, year);
    return DateToDayCount(day, month, century, year);
}

}  // namespace

int16_t ClockTimeWord(const Device& dev) { return MakeTimeWord(dev.clock.hour, dev.clock.minute); }

// There is no separate valid flag: the count is good exactly while the stored word matches the
// recomputed one.
bool DayCountValid(const Device& dev) {
    return dev.clock.dayCountCheck == DayCountCheckWord(dev.clock.dayCount);
}

void SetDayCount(Device& dev, uint16_t dayCount) {
    ClockRecord& clock = dev.clock;
    if (dayCount == clock.dayCount) return;  // like every setter: only a real change counts
    // The check word follows the byte differences, so a corrupted word stays corrupted.
    const int delta =
        (dayCount & 0xFF) - (clock.dayCount & 0xFF) + (dayCount >> 8) - (clock.dayCount >> 8);
    // Going from 300 to 301 gives a delta of 1, turning 0x002C into 0x002D, which is 301's own
    // word.
    clock.dayCountCheck = U16(clock.dayCountCheck + delta);
    clock.dayCount = dayCount;
    // The weekday and daylight saving follow the new count, and the save task is armed so the
    // stored copy catches up.
    UpdateWeekday(dev);
    StartTask(dev, Task::StoreSaveTask, 1);
}

void InvalidateDayCount(Device& dev) {
    // Keeps the low byte but forces the high byte to 0xFE, which no computed word has, so
    // DayCountValid fails whatever the count is.
    dev.clock.dayCountCheck = U16((dev.clock.dayCountCheck & 0x00FF) | 0xFE00);
}

// Writes both values raw, without SetDayCount's delta or save, so a stored pair is taken as it is.
void ReloadDayCount(Device& dev, uint16_t dayCount, uint16_t check) {
    dev.clock.dayCount = dayCount;
    dev.clock.dayCountCheck = check;
    UpdateWeekday(dev);
    if (dev.clock.notSet) ClockNotSet(dev);
}

void ClockInit(Device& dev) {
    StartTask(dev, Task::ClockTask, 1);
    UpdateWeekday(dev);
}

// Order matters for SetParameter's checks. The century goes first so the year is checked against
// the new century's range. The month goes before the day so the day is checked against the new
// month's length; writing the month may first shorten the old day to fit.
void DayCountToDate(Device& dev) {
    const CalendarDate date = DayCountToCalendarDate(dev.clock.dayCount);
    SetParameter(dev, param::Century, date.century);
    SetParameter(dev, param::Year, date.year);
    SetParameter(dev, param::Month, date.month);
    SetParameter(dev, param::DayOfMonth, date.day);
}

// The date parameters are read clamped by GetParameter, and an unchanged count leaves SetDayCount
// doing nothing.
void SetDateFromParameters(Device& dev) {
    SetDayCount(dev, DateToDayCount(GetParameter(dev, param::DayOfMonth),
                                    GetParameter(dev, param::Month),
                                    GetParameter(dev, param::Century),
                                    GetParameter(dev, param::Year)));
}

uint8_t DaylightSavingNow(Device& dev) {
    const uint8_t rule = GetParameter(dev, param::DaylightSaving);
    if (rule == 0) return 0;
    // Refreshes the date parameters from the day count, so the century and year read below
    // describe today.
    DayCountToDate(dev);
    const uint8_t century = GetParameter(dev, param::Century);
    const uint8_t year = GetParameter(dev, param::Year);

    int startRule = rom::kDaylightSavingRules + 2;  // first Sunday of April
    if (rule == 3) startRule = rom::kDaylightSavingRules;
    if (rule == 2) startRule = rom::kDaylightSavingRules + 4;
    // Each rule is a two-byte {month, code} pair, so rule offsets step by 2.
    const int endRule = rom::kDaylightSavingRules + (rule == 2 ? 8 : 6);
    const uint16_t start = RuleDayCount(startRule, century, year);
    const uint16_t end = RuleDayCount(endRule, century, year);
    if (start == end) return 0;

    const uint16_t today = dev.clock.dayCount;
    // When start comes before end, the period is start..end inclusive. Otherwise it wraps over the
    // new year, and only days strictly between end and start are outside it.
    if (start < end) {
        if (today < start || today > end) return 0;
    } else if (today < start && today > end) {
        return 0;
    }
    // On the start day the period begins at 02:00. On the end day 01:00..01:59 happens twice, so
    // the current flag decides: while still set it lasts until 02:00; once cleared by the clock
    // going back, it is off from 01:00.
    const int16_t now = ClockTimeWord(dev);
    if (today == start) return now >= 0x0200 ? 1 : 0;
    if (today == end) {
        if (dev.clock.daylightSaving == 1 && now >= 0x0200) return 0;
        if (dev.clock.daylightSaving == 0 && now >= 0x0100) return 0;
        return 1;
    }
    return 1;
}

// Only a real weekday change refreshes the display and schedule. Daylight saving is recomputed on
// every call, because on the change days the time of day decides it.
void UpdateWeekday(Device& dev) {
    const uint8_t weekday = WeekdayOf(dev.clock.dayCount);
    if (weekday != dev.clock.weekday) {
        dev.clock.weekday = weekday;
        StartTask(dev, Task::DisplayRefreshTask, 1);
        StartTask(dev, Task::ScheduleTask, 1);
    }
    dev.clock.daylightSaving = DaylightSavingNow(dev);
}

// Clearing notSet lets ClockTask run again, and UpdateWeekday judges daylight saving at the new
// time.
void SetTime(Device& dev, int8_t hour, uint8_t minute, uint8_t seconds) {
    dev.clock.hour = hour;
    dev.clock.minute = minute;
    dev.clock.twoSeconds = static_cast<uint8_t>(seconds / 2);
    dev.clock.notSet = 0;
    UpdateWeekday(dev);
    StartTask(dev, Task::DisplayRefreshTask, 1);
    StartTask(dev, Task::ScheduleTask, 1);
}

// ClockTask returns early while notSet is 1, so the time stays here until SetTime.
void ClockNotSet(Device& dev) {
    dev.clock.notSet = 1;
    dev.clock.hour = 13;
    dev.clock.minute = 0;
    dev.clock.twoSeconds = 0;
    DayCountToDate(dev);
    StartTask(dev, Task::UiRefreshTask, 1);
}

void ClockTask(Device& dev) {
    ClockRecord& clock = dev.clock;
    if (clock.notSet) return;

    // Drift trim: once every trim interval one minute is two seconds short.
    if (clock.hoursSinceTrim >= clock.trimInterval && clock.twoSeconds == 5) {
        // The jump from 5 to 6 plus the increment below skips one step, so that minute takes 29
        // ticks, 58 seconds. With an interval of 0, every minute is shortened.
        clock.twoSeconds = 6;
        clock.hoursSinceTrim = 0;
    }

    bool evaluateSchedule = false;
    // Thirty two-second steps make a minute, and every other tick ends here.
    if (++clock.twoSeconds < 30) return;
    clock.twoSeconds = 0;
    StartTask(dev, Task::DisplayRefreshTask, 1);
    ++clock.minute;
    refreshOutputs(dev);
    if (clock.minute % 15 == 0) evaluateSchedule = true;

    if (clock.minute >= 60) {
        clock.minute = 0;
        evaluateSchedule = true;
        if (ModelLevel != 5 && kHourlyReferenceMeasurement) ReferenceMeasure(dev);
        StartTask(dev, Task::StoreCheckTask, 1);
        clock.hour = S8(clock.hour + 1);
        if (clock.hour == 2) {
            // Daylight saving changes at 02:00: back to 01:00 or forward to 03:00.
            const uint8_t before = clock.daylightSaving;
            UpdateWeekday(dev);
            // After SetTime moves the clock back to 01:00, the end-day rule keeps the cleared
            // flag, so reaching 02:00 again changes nothing.
            if (clock.daylightSaving != before) {
                if (before == 1)
                    SetTime(dev, 1, 0, 0);
                else
                    SetTime(dev, 3, 0, 0);
            }
        }
        ++clock.hoursSinceTrim;
    }

    // The date advances through SetDayCount, which keeps the check word, weekday and daylight
    // saving in step and arms the save.
    if (clock.hour >= 24) {
        clock.hour = 0;
        evaluateSchedule = true;
        SetDayCount(dev, U16(clock.dayCount + 1));
    }
    if (evaluateSchedule) StartTask(dev, Task::ScheduleTask, 1);
}
