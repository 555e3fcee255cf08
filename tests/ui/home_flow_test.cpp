// The home screen end to end: keys in through KeyInput, ticks, the LCD read back.
#include "clock/calendar.h"
#include "occupancy/holds.h"
#include "support/ui_fixture.h"
#include "ui/keypad_lockout.h"

namespace {

using HomeFlowTest = UiTest;

// True when any stroke of the digit position is on the blink list, which is how the field being
// edited shows; a steadily lit digit does not count.
bool FieldBlinks(const Device& dev, uint8_t position) {
    for (const uint32_t segment : DigitPositions[position].segment)
        if (BlinksOnLcd(dev, segment)) return true;
    return false;
}

// The entry starts from 15 June 2008, a Sunday, and then 1:00 PM. Each Next moves the blinking
// field from month to day to year.
TEST_F(HomeFlowTest, FirstPowerOnAsksForTheDateAndThenTheTime) {
    Tick();
    ASSERT_EQ(State(), uistate::Home);
    EXPECT_EQ(Mode(), homemode::ClockLostDate);
    EXPECT_EQ(Small(), "2008");
    EXPECT_EQ(Main(), "6");
    EXPECT_EQ(SetPoint(), "15");
    EXPECT_TRUE(Shows(seg::DaySun));
    EXPECT_TRUE(Shows(seg::LabelGoBack) && Shows(seg::LabelNext) && Shows(seg::LabelDone));
    EXPECT_TRUE(FieldBlinks(dev, digit::MainOnes)) << "the month is the first field";
    EXPECT_FALSE(FieldBlinks(dev, digit::Small4));

    Press(key::Up);  // July
    Press(key::Soft2);
    Press(key::Up);  // the 16th
    Press(key::Soft2);
    EXPECT_TRUE(FieldBlinks(dev, digit::Small4)) << "then the day, then the year";
    Press(key::Up);  // 2009
    EXPECT_EQ(Main(), "7");
    EXPECT_EQ(SetPoint(), "16");
    EXPECT_EQ(Small(), "2009");
    EXPECT_TRUE(Shows(seg::DayThu)) << "16 July 2009 is a Thursday";

    Press(key::Soft3);
    EXPECT_EQ(Mode(), homemode::ClockLostTime);
    EXPECT_EQ(Small(), "1:00 PM");
    EXPECT_TRUE(Blinking(seg::Pm));
    EXPECT_TRUE(Shows(seg::LabelDone));
    EXPECT_FALSE(Shows(seg::LabelGoBack));
    // Sixty ticks are thirty seconds, longer than the six- and twelve-second timeouts of the other
    // home screens.
    Tick(60);
    EXPECT_EQ(Mode(), homemode::ClockLostTime) << "the entry never times out";

    Press(key::Up);
    EXPECT_EQ(Small(), "1:01 PM");
    Press(key::Soft3);
    EXPECT_EQ(dev.clock.notSet, 0);
    EXPECT_EQ(dev.clock.hour, 13);
    EXPECT_EQ(dev.clock.minute, 1);
    // 3118 is 2723 for 16 June 2008, plus 365 days to 16 June 2009, plus 30 more to 16 July.
    EXPECT_EQ(dev.clock.dayCount, 3118);  // 16 July 2009
    Tick();

    // The schedule home screen: Occupied2 of the default day runs from 13:00.
    EXPECT_EQ(Mode(), homemode::HomeSchedule);
    EXPECT_EQ(Small(), "1:01 PM");
    EXPECT_TRUE(Shows(seg::Pm));
    EXPECT_EQ(Main(), "70") << "the room is within 1.5 F of the set point";
    EXPECT_TRUE(Shows(seg::SetTo));
    EXPECT_EQ(SetPoint(), "70");
    EXPECT_TRUE(Shows(seg::Occupied));
    EXPECT_FALSE(Shows(seg::Un));
    EXPECT_TRUE(Shows(seg::StatusSystem) && Shows(seg::ModeHeat));
    EXPECT_TRUE(Shows(seg::StatusFan) && Shows(seg::FanOn));
    EXPECT_TRUE(Shows(seg::LabelSystem) && Shows(seg::LabelAmpersand) &&
                Shows(seg::LabelSystemFan));
    EXPECT_TRUE(Shows(seg::LabelOverride) && Shows(seg::LabelMore));
    EXPECT_TRUE(Shows(seg::DayThu));
}

// Each case sets century and year directly and steps the year once. The readings show the step
// crossing 2099/2100 both ways and stopping at 2001 and at 2178.
TEST_F(HomeFlowTest, TheYearRollsOverTheCentury) {
    const struct {
        uint8_t century, year, code;
        const char* reads;
    } cases[] = {
        {20, 99, key::Up, "2100"},  {21, 0, key::Down, "2099"}, {20, 98, key::Up, "2099"},
        {20, 1, key::Down, "2001"}, {21, 78, key::Up, "2178"},  {21, 5, key::Down, "2104"},
    };
    Tick();
    // dateField 2 is the year, reached by going back from the month, the first field.
    Press(key::Soft1);  // "Go Back" from the month wraps to the year
    ASSERT_EQ(dev.ui.dateField, 2u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reads);
        SetParam(param::Century, c.century);
        SetParam(param::Year, c.year);
        Press(c.code);
        EXPECT_EQ(Small(), c.reads);
        EXPECT_EQ(
            dev.clock.dayCount,
            DateToDayCount(GetParameter(dev, param::DayOfMonth), GetParameter(dev, param::Month),
                           GetParameter(dev, param::Century), GetParameter(dev, param::Year)))
            << "the day count follows the date";
    }
}

// Up on December stays at 12. In February the day stops at 29 after two steps from 28.
TEST_F(HomeFlowTest, MonthAndDayStopAtTheirLimits) {
    Tick();
    SetParam(param::Month, 12);
    Press(key::Up);
    EXPECT_EQ(Main(), "12");
    SetParam(param::Month, 2);
    SetParam(param::DayOfMonth, 28);
    Press(key::Soft2);
    Press(key::Up);  // 2008 is a leap year
    Press(key::Up);
    EXPECT_EQ(SetPoint(), "29");
}

// Lockout level 4 reads 0 while the date and time are entered and comes back after Done on both;
// the key table then enables only rows 2 and 5.
TEST_F(HomeFlowTest, TheDateEntrySuspendsTheKeypadLockoutUntilTheTimeIsSet) {
    SetParam(param::KeypadLockout, 4);
    Tick();
    EXPECT_EQ(GetParameter(dev, param::KeypadLockout), 0);
    Press(key::Up);
    EXPECT_EQ(Main(), "7") << "the arrows work whatever the lockout";
    Press(key::Soft3);
    Press(key::Soft3);
    EXPECT_EQ(GetParameter(dev, param::KeypadLockout), 4);
    EXPECT_EQ(dev.ui.lockoutSuspended, 0);
    const uint8_t onlySoft1AndHidden[kKeyTableRows] = {0, 0, 1, 0, 0, 1, 0, 0};
    for (int row = 0; row < kKeyTableRows; ++row)
        EXPECT_EQ(dev.keypad.KeyEnable[row], onlySoft1AndHidden[row]) << row;
}

// The user raises the set point on the schedule home screen; twelve seconds later the
// override is a temporary hold, and at its end the unit follows the schedule again.
TEST_F(HomeFlowTest, AnUpPressBecomesATemporaryHoldThatEndsAtItsTime) {
    LeaveClockEntry(kMonday, 9, 0);  // Occupied1, 70 F heating
    ASSERT_EQ(Mode(), homemode::HomeSchedule);
    ASSERT_EQ(SetPoint(), "70");

    // The first Up only edits: nothing is held until the override is applied, by the timeout or by
    // Done.
    Press(key::Up);
    EXPECT_EQ(Mode(), homemode::OverrideSetpoint);
    EXPECT_TRUE(Shows(seg::SetTo));
    EXPECT_EQ(SetPoint(), "71");
    EXPECT_TRUE(FieldBlinks(dev, digit::SetpointOnes));
    EXPECT_TRUE(Shows(seg::Temporary));
    EXPECT_TRUE(Shows(seg::HoldUntil));
    EXPECT_EQ(Small(), "10:00 AM") << "an hour, with the override limited to three";
    EXPECT_TRUE(Shows(seg::LabelOverride) && !Blinking(seg::LabelOverride));
    EXPECT_TRUE(Blinking(seg::LabelNext));
    EXPECT_TRUE(Shows(seg::LabelDone));
    EXPECT_FALSE(Shows(seg::LabelSystem));
    EXPECT_EQ(HoldType(dev), kHoldNone) << "nothing applied yet";

    // The Press's own tick, these 22 and the next one make 24 half-second ticks, the twelve
    // seconds after which the override becomes a temporary hold until 10:00.
    Tick(22);
    EXPECT_EQ(Mode(), homemode::OverrideSetpoint);
    Tick();  // twelve seconds after the key
    EXPECT_EQ(Mode(), homemode::HomeTempHold);
    EXPECT_EQ(HoldType(dev), kHoldTemporary);
    EXPECT_EQ(HoldHeat(dev), F(71));
    EXPECT_EQ(HoldUntilTime(dev), MakeTimeWord(10, 0));
    // The hold is recorded at once, but the active heating set point follows one tick later.
    Tick();
    EXPECT_EQ(dev.schedule.active.activeHeat, F(71));
    EXPECT_EQ(SetPoint(), "71");
    EXPECT_FALSE(FieldBlinks(dev, digit::SetpointOnes));
    EXPECT_TRUE(Shows(seg::Temporary) && Shows(seg::HoldUntil));
    EXPECT_EQ(Small(), "10:00 AM");
    EXPECT_TRUE(Blinking(seg::LabelOverride));
    EXPECT_TRUE(Shows(seg::LabelCancel));

    // As after any clock change in LeaveClockEntry, two more ticks let the evaluation drop the
    // hold and the screen return to the schedule.
    RunUntil(10, 0);
    Tick(2);
    EXPECT_EQ(HoldType(dev), kHoldNone);
    EXPECT_EQ(Mode(), homemode::HomeSchedule);
    EXPECT_EQ(SetPoint(), "70");
    EXPECT_FALSE(Shows(seg::Temporary));
    EXPECT_EQ(Small(), "10:00 AM") << "now the clock";
    EXPECT_TRUE(Shows(seg::LabelMore));
}

// With the room at 71 F the scheduled 70 F calls for no heat; the override to 72 F does,
// once it is applied, and the end of the hold stops it again.
TEST_F(HomeFlowTest, TheAppliedOverrideCallsForHeatUntilItEnds) {
    // The raw converter reading is set before the clock entry, and 40 ticks (20 s) let a
    // measurement bring the room to 71 F, above the scheduled 70 F.
    dev.sensing.sensor.converterA = F(71);
    LeaveClockEntry(kMonday, 9, 0);
    Tick(40);  // a measurement
    ASSERT_EQ(dev.sensing.roomTemperature, F(71));
    EXPECT_FALSE(Shows(seg::HeatOn));

    Press(key::Up);
    Press(key::Up);
    EXPECT_EQ(SetPoint(), "72");
    Tick(20);
    EXPECT_FALSE(Shows(seg::HeatOn)) << "nothing applied while editing";
    Tick(4);  // the twelve seconds are up
    ASSERT_EQ(Mode(), homemode::HomeTempHold);
    Tick(4);  // the control run, then the relay write
    EXPECT_TRUE(Shows(seg::EquipmentHeat) && Shows(seg::HeatOn));
    EXPECT_TRUE(Shows(seg::Temporary));

    RunUntil(10, 0);
    // Two hundred ticks, 100 s, leave time after the hold ends for the heat output to drop and the
    // screen to redraw.
    Tick(200);
    EXPECT_EQ(Mode(), homemode::HomeSchedule);
    EXPECT_EQ(SetPoint(), "70");
    EXPECT_FALSE(Shows(seg::HeatOn));
}

// Two Downs from 70 F and then Done make a 68 F hold straight away, with no twelve-second timer
// left running.
TEST_F(HomeFlowTest, DoneAppliesTheOverrideAtOnce) {
    LeaveClockEntry(kMonday, 9, 0);
    Press(key::Down);
    Press(key::Down);
    Press(key::Soft3);
    EXPECT_EQ(Mode(), homemode::HomeTempHold);
    EXPECT_EQ(HoldHeat(dev), F(68));
    EXPECT_EQ(TaskCount(dev, Task::UiTimeoutTask), 0u);
}

// Done applies a 71 F hold; Cancel removes it, and the next tick puts the scheduled 70 F back.
TEST_F(HomeFlowTest, CancelOfAProgrammableUnitsHoldFollowsTheScheduleAgain) {
    LeaveClockEntry(kMonday, 9, 0);
    Press(key::Up);
    Press(key::Soft3);
    Tick();
    ASSERT_EQ(dev.schedule.active.activeHeat, F(71));
    Press(key::Soft3);  // "Cancel"
    EXPECT_EQ(Mode(), homemode::HomeSchedule);
    EXPECT_EQ(HoldType(dev), kHoldNone);
    Tick();
    EXPECT_EQ(dev.schedule.active.activeHeat, F(70));
    EXPECT_EQ(SetPoint(), "70");
}

// A non-programmable unit held unoccupied by its remote switch takes an override of both
// set points; Cancel puts the hold back on the set points it had before the override.
TEST_F(HomeFlowTest, CancelOfANonProgrammableOverrideRestoresTheHeldSetpoints) {
    // ScheduleType 0 makes the unit non-programmable, so the home mode is HomeManual. With
    // RemoteInput 5, the switch click holds it at the unoccupied 60/85 F.
    LeaveClockEntry(kMonday, 9, 0);
    SetParam(param::ScheduleType, 0);
    SetParam(param::RemoteInput, 5);  // the switch holds the unit unoccupied
    Tick(2);
    ASSERT_EQ(Mode(), homemode::HomeManual);
    Click(key::SwitchA);
    Tick();
    ASSERT_EQ(Mode(), homemode::HomeSwitchUnocc);
    ASSERT_EQ(dev.schedule.active.activeHeat, F(60));
    ASSERT_EQ(dev.schedule.active.activeCool, F(85));

    Press(key::Soft1);  // "System & Fan": Heat, Off, Cool, Auto
    // Three Ups walk Heat, Off and Cool to Auto, which lets Next below reach the cooling set
    // point.
    for (int i = 0; i < 3; ++i) Press(key::Up);
    Press(key::Soft3);
    ASSERT_EQ(StoredSystemMode(dev), kModeAuto);
    ASSERT_EQ(Mode(), homemode::HomeSwitchUnocc);

    Press(key::Up);     // heating 61
    Press(key::Soft2);  // the other set point
    Press(key::Down);   // cooling 84
    Press(key::Soft3);
    Tick();
    ASSERT_EQ(Mode(), homemode::HomeTempHold);
    ASSERT_EQ(dev.schedule.active.activeHeat, F(61));
    ASSERT_EQ(dev.schedule.active.activeCool, F(84));

    // Cancel does not drop the hold entirely: the permanent switch hold returns with the 60/85 F
    // it had before the override.
    Press(key::Soft3);  // "Cancel"
    Tick();
    EXPECT_EQ(Mode(), homemode::HomeSwitchUnocc);
    EXPECT_EQ(HoldType(dev), kHoldPermanent);
    EXPECT_EQ(HoldHeat(dev), F(60));
    EXPECT_EQ(HoldCool(dev), F(85));
    EXPECT_EQ(dev.schedule.active.activeHeat, F(60));
    EXPECT_EQ(dev.schedule.active.activeCool, F(85));
}

// Six seconds are twelve ticks: the Press's own tick, these ten and the next one.
TEST_F(HomeFlowTest, TheMoreMenuClosesAfterSixSeconds) {
    LeaveClockEntry(kMonday, 9, 0);
    Press(key::Soft3);
    EXPECT_EQ(Mode(), homemode::MoreMenu);
    EXPECT_TRUE(Shows(seg::LabelClock) && Shows(seg::LabelHoliday) && Shows(seg::LabelSchedule));
    Tick(10);
    EXPECT_EQ(Mode(), homemode::MoreMenu);
    Tick();
    EXPECT_EQ(Mode(), homemode::HomeSchedule);
}

TEST_F(HomeFlowTest, AHolidayFromTheMoreMenu) {
    LeaveClockEntry(kMonday, 9, 0);
    Press(key::Soft3);  // "More"
    Press(key::Soft2);  // "Holiday"
    // The holiday starts from the unoccupied heating set point, 55 F, and one day; the two Ups
    // below make it three days.
    EXPECT_EQ(Mode(), homemode::HolidaySetpoint);
    EXPECT_EQ(SetPoint(), "55") << "the unoccupied set point";
    EXPECT_EQ(Small(), "1");
    EXPECT_TRUE(Shows(seg::Days) && Shows(seg::HoldUntil));
    EXPECT_TRUE(Shows(seg::Un) && Shows(seg::Occupied));
    Press(key::Soft2);  // to the days (outside Auto the other set point is skipped)
    EXPECT_EQ(Mode(), homemode::HolidayUntil);
    Press(key::Up);
    Press(key::Up);
    EXPECT_EQ(Small(), "3");
    Press(key::Soft3);
    EXPECT_EQ(Mode(), homemode::HomeHoliday);
    EXPECT_EQ(HoldType(dev), kHoldHoliday);
    Tick();
    EXPECT_EQ(Small(), "3");
    EXPECT_TRUE(Shows(seg::Days));
    EXPECT_TRUE(Blinking(seg::LabelHoliday));
    EXPECT_TRUE(Shows(seg::LabelCancel));
    EXPECT_EQ(SetPoint(), "55");
}

}  // namespace
