/*
 * Checks the week store and its searches, in which a day's records lie 32 bytes apart and a day's
 * periods 8 bytes apart, and a handle maps back to its period and day. writePeriod stores
 * little-endian and arms saving, display refresh and evaluation only when bytes change. readPeriod
 * returns a record whose setpoints have passed through the limiter, while the store keeps its
 * bytes. findPeriod and findPeriodFromNow search backward or forward from a day and time. A
 * schedule day runs to 26:00, a start at the current moment counts as passed, periods 0 and 2 are
 * the occupied ones and 1 and 3 the unoccupied.
 */
#include <gtest/gtest.h>

#include "config/config_rom.h"
#include "config/parameters.h"
#include "support/schedule_fixture.h"

namespace {

class WeekSchedule : public ScheduleFixture {
protected:
    // Writes the parameter byte directly, so the installer's setter and its range check are not
    // involved; a value of 2 disables periods 2 and 3.
    void SetPeriodsPerDay(uint8_t n) { dev.config.parameters[param::PeriodsPerDay] = n; }
};

// Period and day of a found record in a comparable form, so EXPECT_EQ can compare search results
// and print them through the operator<< below.
struct Found {
    int period;  // -1: none
    int day;
};

Found Describe(PeriodHandle h) {
    // kNoRecord becomes -1/-1, so a failed search compares equal to Found{-1, -1} instead of being
    // looked up.
    if (h == kNoRecord) return {-1, -1};
    return {schedPeriodOf(h), schedDayOf(h)};
}

std::ostream& operator<<(std::ostream& os, const Found& f) {
    return os << "period " << f.period << " day " << f.day;
}
bool operator==(const Found& a, const Found& b) { return a.period == b.period && a.day == b.day; }

TEST_F(WeekSchedule, RecordsSitDayMajorInTheWeekBlock) {
    for (uint8_t d = 0; d < kDaysPerWeek; ++d) {
        for (uint8_t p = 0; p < kPeriodsPerDay; ++p) {
            const PeriodHandle h = schedRecord(p, d);
            // For example, period 2 of day 5 sits 5 * 32 + 2 * 8 = 176 bytes into the week block.
            EXPECT_EQ(h * kPeriodRecordSize, d * 32 + p * 8);
            EXPECT_EQ(schedDayOf(h), d);
            EXPECT_EQ(schedPeriodOf(h), p);
        }
    }
    // The pseudo-day used by non-programmable units has no records, so it yields kNoRecord.
    EXPECT_EQ(schedRecord(0, kNoScheduleDay), kNoRecord);

    // Thursday's "Unocc1" as the defaults give it: 22:00, 55.0 F, 85.0 F, fan auto.
    const PeriodRecord r = LoadPeriod(dev, schedRecord(1, 3));
    EXPECT_EQ(r.hour, 22);
    EXPECT_EQ(r.minute, 0);
    EXPECT_EQ(r.heatSetpoint, F(55));
    EXPECT_EQ(r.coolSetpoint, F(85));
    EXPECT_EQ(r.fanMode, 1);
    EXPECT_EQ(r.spare, 0);

    // A write lands little-endian at day * 32 + period * 8.
    const PeriodRecord written{0x2D, 9, 0x1234, 0x5678, 0x9A, 0xBC};
    // Each 16-bit setpoint is stored low byte first, so 0x1234 appears as 0x34, 0x12; the spare
    // byte is stored as given.
    writePeriod(dev, 2, 5, written);
    const uint8_t want[8] = {0x2D, 9, 0x34, 0x12, 0x78, 0x56, 0x9A, 0xBC};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dev.schedule.WeekSchedule[5 * 32 + 2 * 8 + i], want[i]);
}

TEST_F(WeekSchedule, OnlyARealChangeArmsSaveRefreshAndEvaluation) {
    const Task armed[] = {Task::StoreSaveTask, Task::DisplayRefreshTask, Task::ScheduleTask};
    // Setting each count to 0 clears whatever start-up left armed, so the later checks see only
    // what writePeriod arms.
    auto stopAll = [&] {
        for (Task t : armed) StartTask(dev, t, 0);
    };
    PeriodRecord r = LoadPeriod(dev, schedRecord(3, 4));
    stopAll();
    // Writing back the unchanged record must leave all three tasks idle.
    writePeriod(dev, 3, 4, r);
    for (Task t : armed) EXPECT_FALSE(Armed(t));

    r.spare = 1;  // never interpreted, but stored
    writePeriod(dev, 3, 4, r);
    // One changed byte arms each of the three tasks with a count of 1.
    for (Task t : armed) EXPECT_EQ(TaskCount(dev, t), 1u);
    EXPECT_EQ(dev.schedule.WeekSchedule[4 * 32 + 3 * 8 + 7], 1);
}

TEST_F(WeekSchedule, ReadLimitsTheSetpointsButLeavesTheStoreAlone) {
    ASSERT_NE(GetParameter(dev, param::AutoChangeover), 0);
    ASSERT_EQ(GetParameter(dev, param::Deadband), 3);
    SetSetpoints(0, 2, F(74), F(75));
    PeriodRecord out;
    ASSERT_TRUE(readPeriod(dev, 0, 2, out));
    // 74/75 is only 1 F apart, so with the cooling setpoint winning, heat drops to 75 - 3 = 72.
    EXPECT_EQ(out.heatSetpoint, F(72));  // lowered under the cooling setpoint
    EXPECT_EQ(out.coolSetpoint, F(75));
    EXPECT_EQ(out.hour, 8);
    // The limiter works on the copy handed out; the stored heat setpoint is still 74.
    EXPECT_EQ(LoadPeriod(dev, schedRecord(0, 2)).heatSetpoint, F(74));

    // A disabled period, or the pseudo-day, is not read and leaves out alone.
    SetPeriodsPerDay(2);
    PeriodRecord untouched{};
    untouched.spare = 0x5A;
    EXPECT_FALSE(readPeriod(dev, 2, 2, untouched));
    EXPECT_FALSE(readPeriod(dev, 1, kNoScheduleDay, untouched));
    EXPECT_EQ(untouched.spare, 0x5A);
    EXPECT_EQ(untouched.hour, 0);
    // Period 1 stays enabled with two periods per day, so this read succeeds and overwrites
    // untouched.
    EXPECT_TRUE(readPeriod(dev, 1, 2, untouched));
}

TEST_F(WeekSchedule, PeriodsTwoAndThreeTakePartOnlyWithFourPeriods) {
    EXPECT_TRUE(periodEnabled(dev, 2) && periodEnabled(dev, 3));
    SetPeriodsPerDay(2);
    EXPECT_TRUE(periodEnabled(dev, 0) && periodEnabled(dev, 1));
    EXPECT_FALSE(periodEnabled(dev, 2) || periodEnabled(dev, 3));
}

// The default week searched from the clock's moment; a schedule day ends at 26:00.
TEST_F(WeekSchedule, SearchesFromNow) {
    // Weekday 0 is Monday and 6 is Sunday; the backward search finds the period in force and the
    // forward search the next start.
    struct Case {
        const char* what;
        uint8_t periodsPerDay;
        int weekday, hour, minute;
        Found backward, forward;
    };
    // Tuesday 01:30 falls before the 02:00 day end, so it counts as Monday 25:30. Backward gives
    // Monday's period 1 at 22:00, forward gives Tuesday's period 0 at 08:00, and disabled periods
    // 2 and 3 are skipped.
    const Case cases[] = {
        {"four periods, Monday 12:30", 4, 0, 12, 30, {3, 0}, {2, 0}},
        {"two periods, Tuesday 01:30 is Monday 25:30", 2, 1, 1, 30, {1, 0}, {0, 1}},
        {"a start at the moment counts as passed", 4, 0, 13, 0, {2, 0}, {1, 0}},
        {"Sunday night runs into Monday", 4, 0, 1, 0, {1, 6}, {0, 0}},
    };
    for (const Case& c : cases) {
        SetPeriodsPerDay(c.periodsPerDay);
        SetClock(DayOfWeek(c.weekday), c.hour, c.minute);
        EXPECT_EQ(Describe(findPeriodFromNow(dev, kAllPeriods, false)), c.backward) << c.what;
        EXPECT_EQ(Describe(findPeriodFromNow(dev, kAllPeriods, true)), c.forward) << c.what;
    }
}

// Monday's "Unocc1" moved to 26:00 and Tuesday's "Unocc2" to 02:00: the moments around
// 02:00 on Tuesday decide which day they belong to.
TEST_F(WeekSchedule, TwoOClockClosesTheScheduleDay) {
    // An hour of 26 puts the start at 02:00 of the next calendar day while keeping it in Monday's
    // records.
    SetStart(1, 0, 26, 0);
    SetStart(3, 1, 2, 0);
    struct Case {
        int hour, minute;
        Found backward, forward;
    };
    // Tuesday 00:30 up to 02:00 still belongs to Monday. At 02:00 Monday's 26:00 has just passed,
    // and only from 02:01 does Tuesday's own 02:00 start lie behind.
    const Case cases[] = {
        {0, 30, {2, 0}, {1, 0}},  // Monday 24:30: Monday's 26:00 still ahead
        {1, 45, {2, 0}, {1, 0}},
        {2, 0, {1, 0}, {3, 1}},   // Monday 26:00 exactly: Tuesday's 02:00 not yet
        {2, 1, {3, 1}, {0, 1}},   // Tuesday's own day
        {2, 15, {3, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        SetClock(DayOfWeek(1), c.hour, c.minute);
        EXPECT_EQ(Describe(findPeriodFromNow(dev, kAllPeriods, false)), c.backward)
            << c.hour << ":" << c.minute;
        EXPECT_EQ(Describe(findPeriodFromNow(dev, kAllPeriods, true)), c.forward)
            << c.hour << ":" << c.minute;
    }
}

TEST_F(WeekSchedule, FiltersKeepOccupiedOrUnoccupiedPeriods) {
    SetClock(DayOfWeek(2), 12, 30);  // Wednesday, in "Unocc2"
    // At Wednesday 12:30 the occupied filter looks back to period 0 at 08:00 and ahead to period 2
    // at 13:00. The unoccupied filter finds period 3 in force and period 1 at 22:00 ahead.
    EXPECT_EQ(Describe(findPeriodFromNow(dev, kOccupiedPeriods, false)), (Found{0, 2}));
    EXPECT_EQ(Describe(findPeriodFromNow(dev, kOccupiedPeriods, true)), (Found{2, 2}));
    EXPECT_EQ(Describe(findPeriodFromNow(dev, kUnoccupiedPeriods, false)), (Found{3, 2}));
    EXPECT_EQ(Describe(findPeriodFromNow(dev, kUnoccupiedPeriods, true)), (Found{1, 2}));
}

// Two periods of Wednesday share 15:00 (the others start elsewhere): one survives, the
// first in the order 1, 3, 0, 2.
TEST_F(WeekSchedule, SharedStartTimeKeepsTheFirstInPriorityOrder) {
    struct Case {
        const char* what;
        uint8_t a, b;
        int8_t aHourFlags;  // 0x80 cancels period a
        uint8_t periodsPerDay;
        Found atShared;     // backward search at 15:00
    };
    // In the last row periods 2 and 3 are disabled. Period 3 beats 0 at 15:00 and is then skipped,
    // so the backward search falls back to period 1 at 09:00.
    const Case cases[] = {
        {"1 beats 3", 1, 3, 0, 4, {1, 2}},
        {"1 beats 0", 1, 0, 0, 4, {1, 2}},
        {"1 beats 2", 2, 1, 0, 4, {1, 2}},
        {"3 beats 0", 0, 3, 0, 4, {3, 2}},
        {"3 beats 2", 3, 2, 0, 4, {3, 2}},
        {"0 beats 2", 2, 0, 0, 4, {0, 2}},
        {"a cancelled period cancels nothing", 1, 0, static_cast<int8_t>(0x80), 4, {0, 2}},
        // A disabled period still takes part in the tie-break: its twin vanishes.
        {"disabled 3 hides 0", 3, 0, 0, 2, {1, 2}},
    };
    for (const Case& c : cases) {
        // A fresh reset per case undoes the previous case's moved starts and periods-per-day
        // setting.
        PowerOnReset(dev);
        FirmwareStart(dev);
        SetPeriodsPerDay(c.periodsPerDay);
        // Spread the four starts so that none but the pair meet: 06:00, 09:00, 18:00, 21:00.
        const int spread[4] = {6, 9, 18, 21};
        for (uint8_t p = 0; p < 4; ++p) SetStart(p, 2, spread[p], 0);
        // The cancel flag rides in the top bit of the hour byte, so a cancelled period a still
        // names 15 but takes no part in the tie-break.
        SetStart(c.a, 2, 15 | c.aHourFlags, 0);
        SetStart(c.b, 2, 15, 0);
        SetClock(DayOfWeek(2), 15, 0);
        // findPeriod takes the day by reference and moves it to the day of the record it finds, so
        // it needs a variable.
        uint16_t day = DayOfWeek(2);
        EXPECT_EQ(Describe(findPeriod(dev, kAllPeriods, day, MakeTimeWord(15, 0), false)),
                  c.atShared)
            << c.what;
    }
}

TEST_F(WeekSchedule, ALoneLiveRecordIsFoundAWeekAwayFromItsOwnDay) {
    // Only Wednesday's period 2 at 13:00 stays live.
    CancelWeekExcept(2, 2);  // Wednesday 13:00 only
    const uint16_t wednesday = DayOfWeek(2);
    struct Case {
        const char* what;
        uint16_t from;
        int hour;
        bool forward;
        uint16_t foundOn;
    };
    // Forward after 13:00, or from Thursday, wraps to next Wednesday, and backward before 13:00
    // reaches last Wednesday. At 13:00 itself the start counts as passed and is found on the same
    // day.
    const Case cases[] = {
        {"forward after its start", wednesday, 14, true, U16(wednesday + 7)},
        {"forward before its start", wednesday, 12, true, wednesday},
        {"forward from Thursday", DayOfWeek(3), 0, true, U16(wednesday + 7)},
        {"backward before its start", wednesday, 12, false, U16(wednesday - 7)},
        {"backward at its start", wednesday, 13, false, wednesday},
        {"backward from Tuesday", DayOfWeek(1), 23, false, U16(wednesday - 7)},
    };
    for (const Case& c : cases) {
        uint16_t day = c.from;
        const PeriodHandle h = findPeriod(dev, kAllPeriods, day, MakeTimeWord(c.hour, 0), c.forward);
        EXPECT_EQ(Describe(h), (Found{2, 2})) << c.what;
        EXPECT_EQ(day, c.foundOn) << c.what;
    }

    // Filtered out everywhere: eight days tried, nothing found.
    uint16_t day = wednesday;
    EXPECT_EQ(findPeriod(dev, kUnoccupiedPeriods, day, MakeTimeWord(12, 0), true), kNoRecord);
    // With nothing matching, the search gives up after eight days and leaves the day moved by
    // eight in its direction.
    EXPECT_EQ(day, wednesday + 8);
    day = wednesday;
    EXPECT_EQ(findPeriod(dev, kUnoccupiedPeriods, day, MakeTimeWord(12, 0), false), kNoRecord);
    EXPECT_EQ(day, wednesday - 8);
}

TEST_F(WeekSchedule, NonProgrammableUnitsSearchAPseudoDayWithoutRecords) {
    dev.config.parameters[param::ScheduleType] = 0;
    // With ScheduleType 0 every weekday maps to the pseudo-day, so both searches come back empty.
    for (uint8_t d = 0; d < kDaysPerWeek; ++d) EXPECT_EQ(scheduleDayIndex(dev, d), kNoScheduleDay);
    SetClock(DayOfWeek(0), 12, 30);
    EXPECT_EQ(findPeriodFromNow(dev, kAllPeriods, false), kNoRecord);
    EXPECT_EQ(findPeriodFromNow(dev, kAllPeriods, true), kNoRecord);
    dev.config.parameters[param::ScheduleType] = 4;
    // With ScheduleType 4, weekday 5 maps to its own records.
    EXPECT_EQ(scheduleDayIndex(dev, 5), 5);
}

}  // namespace
