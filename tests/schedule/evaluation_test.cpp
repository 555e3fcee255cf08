/*
 * Tests schedule evaluation: the current and next period, time left to the next one in sixteenths
 * of a minute, active setpoints and fan, holds and when they end, and the value shown. Each test
 * sets the clock or parameters through the ScheduleFixture helpers and lets ticks run the
 * evaluation. It then reads dev.schedule's status and active fields. A change such as a schedule
 * edit is seen only after a tick, which is why Hold ticks twice after committing.
 */
#include <gtest/gtest.h>

#include "config/parameters.h"
#include "config/user_settings.h"
#include "occupancy/holds.h"
#include "schedule/evaluation.h"
#include "support/schedule_fixture.h"

namespace {

class Evaluation : public ScheduleFixture {
protected:
    const ScheduleStatus& status() const { return dev.schedule.status; }
    const ActiveSetpoints& active() const { return dev.schedule.active; }

    // Commits a hold the way the home screen does.
    void Hold(uint8_t type, int16_t heat, int16_t cool) {
        dev.ui.holdEdit.editHeat = heat;
        dev.ui.holdEdit.editCool = cool;
        applyHold(dev, dev.ui.holdEdit, type);
        Tick(2);
    }
    // Runs whole clock steps until the clock shows hour:minute (at most two days).
    void RunClockTo(int hour, int minute) {
        // 2 days × 24 h × 60 min × 30 two-second steps gives 86,400 tries. Each try runs the clock
        // task's count of ticks.
        for (int i = 0; i < 2 * 24 * 60 * 30; ++i) {
            Tick(static_cast<int>(TaskCount(dev, Task::ClockTask)));
            // Requiring twoSeconds == 0 stops at the first step of the minute, so a test sees the
            // state just as that minute begins.
            if (dev.clock.hour == hour && dev.clock.minute == minute && dev.clock.twoSeconds == 0)
                return;
        }
        // FAIL() returns only from this helper, and the calling test goes on with its next lines.
        FAIL() << "the clock never showed " << hour << ":" << minute;
    }
};

TEST_F(Evaluation, WednesdayMiddayIsInUnocc2) {
    SetClock(DayOfWeek(2), 12, 10);
    EXPECT_EQ(status().currentPeriod, 3);
    EXPECT_EQ(status().currentPeriodDay, 2);
    EXPECT_EQ(status().schedHeat, F(55));
    EXPECT_EQ(status().schedCool, F(85));
    EXPECT_EQ(status().nextValid, 1);
    EXPECT_EQ(status().nextStart, MakeTimeWord(13, 0));
    EXPECT_EQ(status().nextPeriod, 2);
    EXPECT_EQ(status().nextHeat, F(70));
    EXPECT_EQ(status().nextCool, F(75));
    EXPECT_EQ(occupancy(dev), 2);
    EXPECT_EQ(active().activeHeat, F(55));
    EXPECT_EQ(active().activeCool, F(85));
    EXPECT_EQ(active().activeFan, 1);  // the period's fan byte, not the user's fan mode (on)
    EXPECT_EQ(dev.schedule.unoccupiedFan, 1);
    // 50 minutes, less half the two-second count of the running minute.
    EXPECT_EQ(minutesToNextPeriod(dev), 50 * 16 - dev.clock.twoSeconds / 2);
}

TEST_F(Evaluation, EarlyThursdayBelongsToWednesdayNight) {
    SetClock(DayOfWeek(3), 1, 15);
    EXPECT_EQ(status().currentPeriod, 1);
    EXPECT_EQ(status().currentPeriodDay, 2);
    EXPECT_EQ(status().nextValid, 1);
    EXPECT_EQ(status().nextPeriod, 0);
    EXPECT_EQ(status().nextStart, MakeTimeWord(8, 0));
    dev.clock.twoSeconds = 7;  // 14 s into the minute: 3 sixteenths gone
    // 01:15 to 08:00 is 405 minutes, 6480 sixteenths, less 3, giving 6477.
    EXPECT_EQ(minutesToNextPeriod(dev), (6 * 60 + 45) * 16 - 3);
}

// In the evening the next period starts tomorrow morning: the wall-clock difference is
// negative and a day is added.
TEST_F(Evaluation, TimeToTomorrowMorningsPeriodRunsAcrossMidnight) {
    SetClock(DayOfWeek(2), 23, 30);
    EXPECT_EQ(status().currentPeriod, 1);
    EXPECT_EQ(status().nextValid, 1);
    EXPECT_EQ(status().nextPeriod, 0);
    EXPECT_EQ(status().nextStart, MakeTimeWord(8, 0));
    dev.clock.twoSeconds = 29;  // 58 s into the minute: 14 sixteenths gone
    // 23:30 to 08:00 is 510 minutes, 8160 sixteenths, less 14, giving 8146.
    EXPECT_EQ(minutesToNextPeriod(dev), (8 * 60 + 30) * 16 - 14);
}

TEST_F(Evaluation, NextPeriodCountsOnlyWithinADay) {
    dev.config.parameters[param::PeriodsPerDay] = 2;
    CancelWeekExcept(0, 0);  // Monday 08:00 only
    SetClock(DayOfWeek(0), 9, 0);
    EXPECT_EQ(status().currentPeriod, 0);
    EXPECT_EQ(status().currentPeriodDay, 0);
    EXPECT_EQ(status().nextValid, 0);
    // With no next period inside a day, nextStart is now plus 23:59 (08:59) rounded down to a
    // quarter hour. minutesToNextPeriod then returns kNoNextPeriod.
    EXPECT_EQ(status().nextStart, MakeTimeWord(8, 45));  // 09:00 + 23:59, to a quarter hour
    EXPECT_EQ(minutesToNextPeriod(dev), kNoNextPeriod);

}

TEST_F(Evaluation, ANextPeriodExactlyADayAwayDoesNotCount) {
    dev.config.parameters[param::PeriodsPerDay] = 2;
    for (uint8_t d = 0; d < kDaysPerWeek; ++d) Cancel(1, d);  // 08:00 every day, nothing else
    SetClock(DayOfWeek(2), 8, 15);
    // At 08:15 tomorrow's 08:00 is 23:45 away and counts.
    EXPECT_EQ(status().nextValid, 1);
    EXPECT_EQ(status().nextStart, MakeTimeWord(8, 0));
    SetClock(DayOfWeek(2), 8, 0);
    // At exactly 08:00 the next 08:00 is a full day away and does not count, so nextStart is 07:59
    // rounded down to 07:45.
    EXPECT_EQ(status().nextValid, 0);
    EXPECT_EQ(status().nextStart, MakeTimeWord(7, 45));
}

TEST_F(Evaluation, NoPeriodAtAllFallsBackToMondaysFirstRecord) {
    SetSetpoints(0, 0, F(66), F(79));
    CancelWeekExcept(0xFF, 0xFF);
    SetClock(DayOfWeek(4), 16, 0);
    EXPECT_EQ(status().currentPeriod, 0);
    EXPECT_EQ(status().currentPeriodDay, 0);
    EXPECT_EQ(active().activeHeat, F(66));
    EXPECT_EQ(active().activeCool, F(79));
    EXPECT_EQ(status().nextValid, 0);
    // 16:00 + 23:59 = 15:59, rounded down to 15:45.
    EXPECT_EQ(status().nextStart, MakeTimeWord(15, 45));
}

TEST_F(Evaluation, ScheduleSetpointsAreLimitedCoolWinning) {
    SetSetpoints(2, 2, F(76), F(77));
    SetClock(DayOfWeek(2), 13, 30);
    // The 76 F heat is lowered to 74 F, 3 below the cooling setpoint, while the 77 F cool stays.
    EXPECT_EQ(status().schedHeat, F(74));
    EXPECT_EQ(active().activeHeat, F(74));
    EXPECT_EQ(active().activeCool, F(77));
    SetClock(DayOfWeek(2), 12, 30);  // the same period as the next one
    // At 12:30 the edited period is next, and nextHeat is limited in the same way.
    EXPECT_EQ(status().nextHeat, F(74));
}

TEST_F(Evaluation, AHoldRulesTheActiveSetpointsAndHidesTheNextPeriod) {
    struct Case {
        uint8_t type;
        uint8_t occupancy;
    };
    // (A permanent hold exists only on non-programmable units, tested below.)
    const Case cases[] = {{kHoldTemporary, 1}, {kHoldHoliday, 2}};
    // Each case releases its hold with kHoldNone, so the next case starts from the Wednesday 09:00
    // period (70 F heat).
    for (const Case& c : cases) {
        SetClock(DayOfWeek(2), 9, 0);
        SetHoldUntilDay(dev, DayOfWeek(5));
        SetHoldUntilTime(dev, MakeTimeWord(23, 0));
        Hold(c.type, F(64), F(80));
        EXPECT_EQ(HoldType(dev), c.type);
        EXPECT_EQ(active().activeHeat, F(64)) << int(c.type);
        EXPECT_EQ(active().activeCool, F(80)) << int(c.type);
        EXPECT_EQ(status().nextValid, 0) << int(c.type);
        EXPECT_EQ(minutesToNextPeriod(dev), kNoNextPeriod) << int(c.type);
        EXPECT_EQ(occupancy(dev), c.occupancy) << int(c.type);
        Hold(kHoldNone, F(64), F(80));
        EXPECT_EQ(status().nextValid, 1);
        EXPECT_EQ(active().activeHeat, F(70));
    }
}

TEST_F(Evaluation, FanRule) {
    struct Case {
        const char* what;
        uint8_t equipmentType;
        int hour;             // 09:00 occupied, 23:00 unoccupied
        uint8_t userFanMode;  // 0 on, 1 auto
        uint8_t activeFan, unoccupiedFan;
    };
    const Case cases[] = {
        {"occupied: the user's fan mode", 1, 9, 0, 0, 0},
        {"occupied: the user's auto", 1, 9, 1, 1, 0},
        {"unoccupied: the period's fan byte", 1, 23, 0, 1, 1},
        {"no fan: always auto", 2, 9, 0, 1, 0},
        {"no fan, unoccupied: nothing for the fan", 2, 23, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Reset and start again for each case, so no fan or equipment setting carries over from
        // the case before.
        PowerOnReset(dev);
        FirmwareStart(dev);
        dev.config.parameters[param::EquipmentType] = c.equipmentType;
        SetClock(DayOfWeek(1), c.hour, 0);
        SetFanMode(dev, c.userFanMode);
        Tick(1);
        EXPECT_EQ(active().activeFan, c.activeFan) << c.what;
        EXPECT_EQ(dev.schedule.unoccupiedFan, c.unoccupiedFan) << c.what;
    }
}

TEST_F(Evaluation, ClockNotSetHoldsTheFirstDefaultSetpoints) {
    Tick(2);
    EXPECT_EQ(HoldType(dev), kHoldClockNotSet);
    EXPECT_EQ(occupancy(dev), 0);
    EXPECT_EQ(active().activeHeat, F(70));
    EXPECT_EQ(active().activeCool, F(75));
    EXPECT_EQ(status().nextValid, 0);

    // SetTime ends the clock-not-set hold on the next evaluation.
    SetTime(dev, 23, 0, 0);  // Sunday night: "Unocc1" once the clock runs
    Tick(2);
    EXPECT_EQ(HoldType(dev), kHoldNone);
    EXPECT_EQ(active().activeHeat, F(55));
    EXPECT_EQ(active().activeCool, F(85));
}

TEST_F(Evaluation, NonProgrammableUnitsHoldPermanently) {
    SetClock(DayOfWeek(2), 9, 0);
    SetHoldFanMode(dev, 0);
    SetHoldHeat(dev, F(66));
    SetHoldCool(dev, F(78));
    dev.config.parameters[param::ScheduleType] = 0;
    // With ScheduleType 0, a tick turns the state into a permanent hold with the held setpoints
    // and fan mode 1.
    Tick(2);
    EXPECT_EQ(HoldType(dev), kHoldPermanent);
    EXPECT_EQ(HoldFanMode(dev), 1);
    EXPECT_EQ(occupancy(dev), 1);
    EXPECT_EQ(active().activeHeat, F(66));
    EXPECT_EQ(active().activeCool, F(78));

    Hold(kHoldTemporary, F(66), F(78));  // a temporary override stays temporary
    EXPECT_EQ(HoldType(dev), kHoldTemporary);

    dev.config.parameters[param::ScheduleType] = 4;  // back to programmable
    Hold(kHoldPermanent, F(66), F(78));
    // On a programmable unit a permanent hold request leaves no hold, and the schedule's 70 F
    // returns.
    EXPECT_EQ(HoldType(dev), kHoldNone);
    EXPECT_EQ(active().activeHeat, F(70));
}

TEST_F(Evaluation, TemporaryHoldEndsAtItsUntilTime) {
    struct Case {
        uint8_t scheduleType;
        uint8_t typeAfter;
        int16_t heatAfter;
    };
    // Programmable: back to the schedule; non-programmable: the hold's setpoints stay.
    const Case cases[] = {{4, kHoldNone, F(70)}, {0, kHoldPermanent, F(64)}};
    for (const Case& c : cases) {
        PowerOnReset(dev);
        FirmwareStart(dev);
        dev.config.parameters[param::ScheduleType] = c.scheduleType;
        SetClock(DayOfWeek(2), 17, 0);
        SetHoldUntilTime(dev, MakeTimeWord(17, 30));
        Hold(kHoldTemporary, F(64), F(80));
        // Up to 17:29 the temporary hold and its 64 F remain.
        RunClockTo(17, 29);
        EXPECT_EQ(HoldType(dev), kHoldTemporary);
        EXPECT_EQ(active().activeHeat, F(64));
        RunClockTo(17, 30);
        // The hold ends on the tick after the clock first shows 17:30.
        Tick(1);
        EXPECT_EQ(HoldType(dev), c.typeAfter) << int(c.scheduleType);
        EXPECT_EQ(active().activeHeat, c.heatAfter) << int(c.scheduleType);
    }
}

TEST_F(Evaluation, TemporaryHoldWhoseEndWasSkippedLastsUntilThatTimeComesAgain) {
    SetClock(DayOfWeek(2), 17, 0);
    SetHoldUntilTime(dev, MakeTimeWord(17, 30));
    Hold(kHoldTemporary, F(64), F(80));
    SetTime(dev, 18, 0, 0);  // the user sets the clock past the end
    Tick(2);
    RunClockTo(17, 29);
    // The end time was skipped, so the hold runs to 17:29 the next day.
    EXPECT_EQ(dev.clock.dayCount, DayOfWeek(3));
    EXPECT_EQ(HoldType(dev), kHoldTemporary);
    RunClockTo(17, 30);
    EXPECT_EQ(HoldType(dev), kHoldNone);
}

TEST_F(Evaluation, HolidayEndsOnItsDayAtItsTime) {
    SetClock(DayOfWeek(1), 10, 0);
    SetHoldUntilDay(dev, DayOfWeek(2));
    SetHoldUntilTime(dev, MakeTimeWord(8, 0));
    Hold(kHoldHoliday, F(55), F(85));
    RunClockTo(7, 45);
    EXPECT_EQ(dev.clock.dayCount, DayOfWeek(2));
    // On its day, the holiday hold lasts until its time is reached.
    EXPECT_EQ(HoldType(dev), kHoldHoliday);
    RunClockTo(8, 0);
    EXPECT_EQ(HoldType(dev), kHoldNone);
    EXPECT_EQ(active().activeHeat, F(70));
    EXPECT_EQ(status().currentPeriod, 0);
}

TEST_F(Evaluation, HolidayPastItsDayStillLastsUntilItsTime) {
    SetClock(DayOfWeek(1), 10, 0);
    SetHoldUntilDay(dev, DayOfWeek(2));
    SetHoldUntilTime(dev, MakeTimeWord(8, 0));
    Hold(kHoldHoliday, F(55), F(85));
    SetClock(DayOfWeek(4), 7, 0);  // two days past its day, before its time
    // Even two days past its day the holiday stays until its time, 08:00.
    EXPECT_EQ(HoldType(dev), kHoldHoliday);
    RunClockTo(7, 45);
    EXPECT_EQ(HoldType(dev), kHoldHoliday);
    RunClockTo(8, 0);
    EXPECT_EQ(HoldType(dev), kHoldNone);
}

TEST_F(Evaluation, DisplayValueShowsTheSetpointNearIt) {
    struct Case {
        const char* what;
        int16_t room;
        uint8_t displayedSide;
        int16_t shown;
    };
    // Occupied on Wednesday 09:00: 70.0 F heating, 75.0 F cooling.
    const Case cases[] = {
        {"1.2 F above the heating setpoint", F(71.2), 0, F(70)},
        {"exactly 1.5 F above", F(71.5), 0, F(70)},
        {"1.5 F below", F(68.5), 0, F(70)},
        {"1.6 F above", F(71.6), 0, F(71.6)},
        {"far from it", F(80), 0, F(80)},
        {"the cooling side", F(74), 1, F(75)},
        {"absent", NoValue, 0, NoValue},
        {"faulty", static_cast<int16_t>(0x8F00), 0, NoValue},
    };
    SetClock(DayOfWeek(2), 9, 0);
    for (const Case& c : cases) {
        dev.sensing.roomTemperature = c.room;
        dev.control.loop.displayedSide = c.displayedSide;
        // Within 1.5 F of the setpoint on the displayed side the setpoint is shown, and outside
        // that the room value. The case marked absent and the case marked faulty both give
        // NoValue.
        EXPECT_EQ(displayValue(dev), c.shown) << c.what;
        EXPECT_EQ(dev.schedule.shownValue, c.shown) << c.what;
    }
}

TEST_F(Evaluation, StartUpShowsNoValueYet) {
    // No evaluation has set shownValue yet.
    EXPECT_EQ(dev.schedule.shownValue, NoValue);
    EXPECT_EQ(TaskCount(dev, Task::ScheduleTask), 1u);
}

TEST_F(Evaluation, AScheduleEditTakesEffectOnTheNextTick) {
    SetClock(DayOfWeek(2), 9, 0);
    SetSetpoints(0, 2, F(68), F(76));
    // The edit has not taken effect before the tick.
    EXPECT_EQ(active().activeHeat, F(70));
    Tick(1);
    EXPECT_EQ(active().activeHeat, F(68));
}

}  // namespace
