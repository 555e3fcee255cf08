/*
 * Stores the week's 28 period records as 8-byte little-endian images in dev.schedule.WeekSchedule,
 * addressed by the handle schedRecord computes. LoadPeriod decodes a record as stored, readPeriod
 * adds setpoint limiting, and writePeriod encodes a record and stores only the bytes that changed,
 * arming the save, display and schedule tasks. findPeriodInDay scans one day for the nearest
 * usable start time and findPeriod repeats it across consecutive days. findPeriodFromNow first
 * moves the clock's moment onto its schedule day with ScheduleMoment.
 */
#include "schedule/week_schedule.h"

#include "clock/clock.h"
#include "config/parameters.h"
#include "device.h"
#include "kernel/tasks.h"
#include "schedule/setpoint_limits.h"
#include "shared.h"

namespace {

constexpr int kRecordCount = kDaysPerWeek * kPeriodsPerDay;
static_assert(kRecordCount * kPeriodRecordSize == kWeekScheduleSize,
              "the week block holds every period record and nothing else");

// The order in which periods sharing a start time survive: unoccupied before occupied,
// the first of each pair before the second.
constexpr uint8_t prdPriority[kPeriodsPerDay] = {1, 3, 0, 2};

// Above and below every start time a record can hold.
constexpr int32_t kLaterThanAll = 0x10000;
// Both lie outside the int16_t range, so the first candidate start time in either direction always
// beats the initial SchedTime.
constexpr int32_t kEarlierThanAll = -0x10000;

const uint8_t* RecordBytes(const Device& dev, PeriodHandle record) {
    return dev.schedule.WeekSchedule + record * kPeriodRecordSize;
}

bool PassesFilter(uint8_t filter, uint8_t period) {
    if (filter == kOccupiedPeriods) return IsOccupiedPeriod(period);
    if (filter == kUnoccupiedPeriods) return !IsOccupiedPeriod(period);
    return true;
}

}  // namespace

PeriodHandle schedRecord(uint8_t period, uint8_t day) {
    if (day >= kDaysPerWeek || period >= kPeriodsPerDay) return kNoRecord;
    // Example: period 2 of day 3 is 3 * 4 + 2 = 14, and its bytes start at 112.
    return static_cast<PeriodHandle>(day * kPeriodsPerDay + period);
}

PeriodRecord LoadPeriod(const Device& dev, PeriodHandle record) {
    const uint8_t* p = RecordBytes(dev, record);
    PeriodRecord r;
    r.minute = p[0];
    r.hour = S8(p[1]);
    r.heatSetpoint = LoadS16(p + 2);
    r.coolSetpoint = LoadS16(p + 4);
    r.fanMode = p[6];
    r.spare = p[7];
    return r;
}

int16_t PeriodStart(const Device& dev, PeriodHandle record) {
    // Bytes 0 and 1, read as one little-endian word, form the same hour/minute time word the clock
    // uses, so a start compares directly with refTime. An hour byte with its top bit set makes the
    // word negative.
    return LoadS16(RecordBytes(dev, record));  // minute in the low byte, hour in the high
}

bool periodEnabled(const Device& dev, uint8_t period) {
    if (period < 2) return true;
    return GetParameter(dev, param::PeriodsPerDay) >= 4;
}

uint8_t scheduleDayIndex(const Device& dev, uint8_t dayIndex) {
    return Programmable(dev) ? dayIndex : kNoScheduleDay;
}

bool readPeriod(Device& dev, uint8_t period, uint8_t day, PeriodRecord& out) {
    if (!periodEnabled(dev, period)) return false;
    const PeriodHandle record = schedRecord(period, day);
    if (record == kNoRecord) return false;
    out = LoadPeriod(dev, record);
    // coolWins is 1, so a deadband conflict lowers the copy's heat setpoint.
    limitSetpoints(dev, out.heatSetpoint, out.coolSetpoint, 1);
    return true;
}

void writePeriod(Device& dev, uint8_t period, uint8_t day, const PeriodRecord& src) {
    const PeriodHandle record = schedRecord(period, day);
    if (record == kNoRecord) return;
    uint8_t bytes[kPeriodRecordSize];
    bytes[0] = src.minute;
    bytes[1] = U8(src.hour);
    StoreS16(bytes + 2, src.heatSetpoint);
    StoreS16(bytes + 4, src.coolSetpoint);
    bytes[6] = src.fanMode;
    bytes[7] = src.spare;

    uint8_t* stored = dev.schedule.WeekSchedule + record * kPeriodRecordSize;
    bool changed = false;
    // Comparing byte by byte keeps an identical write from arming the save and the tasks below.
    for (int i = 0; i < kPeriodRecordSize; ++i) {
        if (stored[i] == bytes[i]) continue;
        stored[i] = bytes[i];
        changed = true;
    }
    if (!changed) return;
    StartTask(dev, Task::StoreSaveTask, 1);
    StartTask(dev, Task::DisplayRefreshTask, 1);
    StartTask(dev, Task::ScheduleTask, 1);
}

PeriodHandle findPeriodInDay(const Device& dev, uint8_t filter, uint8_t day, int16_t refTime,
                             bool forward) {
    if (day >= kDaysPerWeek) return kNoRecord;  // the pseudo-day has no records

    int16_t start[kPeriodsPerDay];
    for (uint8_t p = 0; p < kPeriodsPerDay; ++p) start[p] = PeriodStart(dev, schedRecord(p, day));

    // Of periods sharing a start time only the first in priority order survives; this looks
    // at all four records, enabled or not.
    bool CancelledByStartTime[kPeriodsPerDay] = {};
    for (int i = 0; i < kPeriodsPerDay - 1; ++i) {
        const uint8_t first = prdPriority[i];
        // A cancelled period never suppresses another, even one with the same negative start word.
        if (IsCancelled(start[first])) continue;
        for (int j = i + 1; j < kPeriodsPerDay; ++j) {
            const uint8_t later = prdPriority[j];
            if (start[later] == start[first]) CancelledByStartTime[later] = true;
        }
    }

    int32_t SchedTime = forward ? kLaterThanAll : kEarlierThanAll;
    PeriodHandle found = kNoRecord;
    for (uint8_t p = 0; p < kPeriodsPerDay; ++p) {
        if (!periodEnabled(dev, p) || CancelledByStartTime[p] || !PassesFilter(filter, p) ||
            IsCancelled(start[p]))
            continue;
        // Forward keeps the smallest start strictly after refTime, backward the largest at or
        // before it. For example, starts 06:00, 08:00, 18:00 and 22:00 with refTime 09:00 give
        // 18:00 forward and 08:00 backward.
        const bool take = forward ? (refTime < start[p] && start[p] < SchedTime)
                                  : (start[p] <= refTime && start[p] > SchedTime);
        if (!take) continue;
        SchedTime = start[p];
        found = schedRecord(p, day);
    }
    return found;
}

PeriodHandle findPeriod(const Device& dev, uint8_t filter, uint16_t& dayCount, int16_t refTime,
                        bool forward) {
    const int step = forward ? 1 : -1;
    // Eight iterations visit the starting weekday, the six days after (or before) it, and the
    // starting weekday again; U16 lets the count wrap.
    const uint16_t end = U16(dayCount + 8 * step);
    while (dayCount != end) {
        // On a non-programmable unit every day maps to the pseudo-day, so findPeriodInDay finds
        // nothing on any day and the search ends with kNoRecord.
        const uint8_t day = scheduleDayIndex(dev, static_cast<uint8_t>(dayCount % kDaysPerWeek));
        const PeriodHandle found = findPeriodInDay(dev, filter, day, refTime, forward);
        if (found != kNoRecord) return found;
        // From the next day on every start time counts as later (forward) or as earlier.
        refTime = S16((forward ? 0x8000 : 0x7F00) | TimeWordMinute(refTime));
        dayCount = U16(dayCount + step);
    }
    return kNoRecord;
}

void ScheduleMoment(uint16_t& dayCount, int16_t& timeWord) {
    // Example: 01:30 (0x011E) becomes 25:30 (0x191E) on the previous day count, and 02:00 itself
    // becomes 26:00, while 02:01 is left alone.
    if (timeWord > MakeTimeWord(2, 0)) return;
    timeWord = MakeTimeWord(TimeWordHour(timeWord) + 24, TimeWordMinute(timeWord));
    dayCount = U16(dayCount - 1);
}

PeriodHandle findPeriodFromNow(const Device& dev, uint8_t filter, bool forward) {
    uint16_t dayCount = dev.clock.dayCount;
    int16_t timeWord = ClockTimeWord(dev);
    ScheduleMoment(dayCount, timeWord);
    return findPeriod(dev, filter, dayCount, timeWord, forward);
}
