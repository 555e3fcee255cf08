// The clock runs through whole days on ticks alone, and the evaluation follows the schedule.
#include <gtest/gtest.h>

#include "clock/calendar.h"
#include "config/user_settings.h"
#include "schedule/evaluation.h"
#include "support/schedule_fixture.h"

namespace {

// The period in force under the default four-period week at a wall-clock moment: Occupied1
// 08:00, Unocc2 12:00, Occupied2 13:00, Unocc1 22:00, the night belonging to the day before.
struct Expected {
    uint8_t period;
    uint8_t day;
    int16_t heat, cool;
    int16_t nextStart;
};

Expected DefaultWeekAt(uint16_t dayCount, int hour, int minute) {
    const int t = hour * 60 + minute;
    const auto today = static_cast<uint8_t>(dayCount % 7);
    if (t < 8 * 60) return {1, static_cast<uint8_t>((dayCount - 1) % 7), F(55), F(85), 0x0800};
    if (t < 12 * 60) return {0, today, F(70), F(75), 0x0C00};
    if (t < 13 * 60) return {3, today, F(55), F(85), 0x0D00};
    if (t < 22 * 60) return {2, today, F(70), F(75), 0x1600};
    return {1, today, F(55), F(85), 0x0800};
}

class WeekDrive : public ScheduleFixture {
protected:
    // Runs the clock step by step (ticks only) until `steps` clock steps have passed, and
    // checks the published status at every quarter hour. Returns the number of period
    // changes seen.
    int DriveAndCheck(int steps) {
        int changes = 0;
        uint8_t lastPeriod = dev.schedule.status.currentPeriod;
        uint8_t lastDay = dev.schedule.status.currentPeriodDay;
        for (int i = 0; i < steps; ++i) {
            Tick(static_cast<int>(TaskCount(dev, Task::ClockTask)));
            const ClockRecord& clock = dev.clock;
            if (clock.twoSeconds != 0 || clock.minute % 15 != 0) continue;
            ++quarterChecks;
            const Expected want = DefaultWeekAt(clock.dayCount, clock.hour, clock.minute);
            const ScheduleStatus& status = dev.schedule.status;
            const ActiveSetpoints& active = dev.schedule.active;
            const bool ok = status.currentPeriod == want.period &&
                            status.currentPeriodDay == want.day && active.activeHeat == want.heat &&
                            active.activeCool == want.cool && status.nextValid == 1 &&
                            status.nextStart == want.nextStart;
            EXPECT_TRUE(ok) << "day count " << clock.dayCount << " at " << int(clock.hour) << ":"
                            << int(clock.minute) << ": period " << int(status.currentPeriod)
                            << " of day " << int(status.currentPeriodDay) << ", "
                            << active.activeHeat << "/" << active.activeCool << ", next "
                            << status.nextStart;
            if (!ok) return changes;  // one report is enough
            if (status.currentPeriod != lastPeriod || status.currentPeriodDay != lastDay) ++changes;
            lastPeriod = status.currentPeriod;
            lastDay = status.currentPeriodDay;
        }
        return changes;
    }
    int quarterChecks = 0;
};

constexpr int kStepsPerHour = 60 * 30;  // clock steps of two seconds

// Thursday 23 October 2008 to Thursday 30 October; daylight saving ends on Sunday 26
// October at 02:00, so the hour from 01:00 runs twice that night.
TEST_F(WeekDrive, AWholeDefaultWeekAcrossTheEndOfDaylightSaving) {
    const uint16_t thursday = DateToDayCount(23, 10, 20, 8);
    SetClock(thursday, 0, 0);
    ASSERT_EQ(dev.clock.daylightSaving, 1);
    ASSERT_EQ(HoldType(dev), kHoldNone);

    const int changes = DriveAndCheck(7 * 24 * kStepsPerHour + kStepsPerHour);
    EXPECT_EQ(dev.clock.dayCount, thursday + 7);
    EXPECT_EQ(dev.clock.hour, 0);  // the extra hour of the autumn night
    EXPECT_EQ(dev.clock.daylightSaving, 0);
    EXPECT_EQ(changes, 7 * 4);
    EXPECT_EQ(quarterChecks, 7 * 24 * 4 + 4);
}

// When daylight saving starts the clock jumps from 02:00 to 03:00: a period starting in the
// skipped hour takes over at 03:00.
TEST_F(WeekDrive, APeriodInTheSkippedSpringHourStartsAtThree) {
    const uint16_t saturday = DateToDayCount(5, 4, 20, 8);
    const auto sunday = static_cast<uint8_t>((saturday + 1) % 7);
    SetStart(3, sunday, 2, 30);  // Sunday's "Unocc2" at 02:30
    SetClock(saturday, 23, 0);
    ASSERT_EQ(dev.schedule.status.nextStart, MakeTimeWord(2, 30));

    for (int i = 0; i < 3 * kStepsPerHour && dev.clock.hour != 1; ++i)
        Tick(static_cast<int>(TaskCount(dev, Task::ClockTask)));
    while (dev.clock.minute != 59 || dev.clock.twoSeconds != 29)  // up to 01:59:58
        Tick(static_cast<int>(TaskCount(dev, Task::ClockTask)));
    ASSERT_EQ(dev.clock.hour, 1);
    EXPECT_EQ(dev.schedule.status.currentPeriod, 1);
    EXPECT_EQ(dev.schedule.status.currentPeriodDay, sunday - 1);

    Tick(static_cast<int>(TaskCount(dev, Task::ClockTask)));
    ASSERT_EQ(dev.clock.hour, 3);
    EXPECT_EQ(dev.schedule.status.currentPeriod, 3);
    EXPECT_EQ(dev.schedule.status.currentPeriodDay, sunday);
    EXPECT_EQ(dev.schedule.active.activeHeat, F(55));
    EXPECT_EQ(dev.schedule.status.nextStart, MakeTimeWord(8, 0));
}

}  // namespace
