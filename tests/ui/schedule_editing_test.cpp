// Viewing and editing the week schedule end to end: keys in through KeyInput, ticks, the
// store and the LCD read back.
#include "support/schedule_edit_fixture.h"

namespace {

// Stored by index, not by start time; the fifth argument 1 marks the fan byte that a later case
// shows is ignored in comparisons.
const PeriodRecord kMondayPeriods[4] = {Period(6, 30, 68, 76), Period(23, 0, 60, 82, 1),
                                        Period(16, 45, 69, 77), Period(9, 15, 58, 84, 1)};

TEST_F(ScheduleEditTest, CopyingMondayToTheWorkingWeek) {
    for (uint8_t p = 0; p < 4; ++p) Store(p, kMon, kMondayPeriods[p]);
    // Kept to prove that Saturday is left untouched.
    const PeriodRecord saturday = Stored(0, kSat);

    OpenDaySelection();
    EXPECT_EQ(dev.ui.editDay, kMon);
    EXPECT_FALSE(Shows(seg::LabelNext)) << "no day selected yet";
    Press(key::Soft1);  // "Select Day": Monday is loaded, the cursor moves on to Tuesday
    EXPECT_EQ(dev.ui.editDay, kTue);
    EXPECT_TRUE(Shows(seg::CheckMon));
    // Four more selections move the cursor past Friday onto Saturday.
    for (int i = 0; i < 4; ++i) Press(key::Soft1);  // Tuesday to Friday
    EXPECT_EQ(dev.ui.editDay, kSat);
    Press(key::Soft2);  // "Next"
    ASSERT_EQ(State(), uistate::EditPeriod);
    EXPECT_TRUE(Shows(seg::LabelCancel)) << "\"Next\" was not pressed in the editor";
    // Done without an edit; the days differ from Monday, so the Saved screen opens.
    Press(key::Soft3);

    ASSERT_EQ(State(), uistate::Saved);
    EXPECT_TRUE(Shows(seg::Saved));
    for (const uint32_t check :
         {seg::CheckMon, seg::CheckTue, seg::CheckWed, seg::CheckThu, seg::CheckFri})
        EXPECT_TRUE(Shows(check));
    EXPECT_FALSE(Shows(seg::DaySat));
    Press(key::Up);  // keys change nothing on the "Saved" screen
    Press(key::Soft1);
    Tick(2);
    ASSERT_EQ(State(), uistate::Saved) << "the screen stays 3 s (6 ticks)";
    // Tuesday still holds the default 8:00, 70/75 F: writing waits until the Saved screen closes.
    EXPECT_TRUE(SamePeriod(Stored(0, kTue), Period(8, 0, 70, 75))) << "not written yet";

    // This tick ends the Saved screen, and Tuesday to Friday now hold Monday's four periods.
    Tick();
    EXPECT_EQ(State(), uistate::Home);
    for (const uint8_t day : {kTue, kWed, kThu, kFri})
        for (uint8_t p = 0; p < 4; ++p) EXPECT_TRUE(SamePeriod(Stored(p, day), kMondayPeriods[p]));
    EXPECT_TRUE(SamePeriod(Stored(0, kSat), saturday));
    EXPECT_TRUE(SamePeriod(Stored(0, kMon), kMondayPeriods[0]));
}

// When every selected day equals the edited one, Done goes home at once and starts no save task.
TEST_F(ScheduleEditTest, EqualDaysWriteNothingAndGoHomeAtOnce) {
    SelectAndEdit({true, true, true, true, true});
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(TaskCount(dev, Task::StoreSaveTask), 0u);
}

TEST_F(ScheduleEditTest, ResetOnTheSavedScreenWritesNothing) {
    Store(0, kMon, kMondayPeriods[0]);
    SelectAndEdit({true, true});
    Press(key::Soft3);
    ASSERT_EQ(State(), uistate::Saved);
    // A reset while Saved is shown drops the pending write; ten ticks later Tuesday still has its
    // default.
    dispatchUiEvent(dev, kEventReset);
    EXPECT_EQ(State(), uistate::Home);
    Tick(10);
    EXPECT_TRUE(SamePeriod(Stored(0, kTue), Period(8, 0, 70, 75)));
}

// Only the start time and the set points count as a difference; a period that differs in its fan
// byte alone is not written.
TEST_F(ScheduleEditTest, WhatCountsAsADifferenceBetweenTheDays) {
    // Tuesday's Occupied2 against Monday's default 13:00, 70/75 F, fan on.
    struct Case {
        const char* what;
        PeriodRecord tuesday;
        bool written;
    };
    const Case cases[] = {
        {"the minute", Period(13, 15, 70, 75), true},
        {"the hour", Period(14, 0, 70, 75), true},
        {"the heating setpoint", Period(13, 0, 69, 75), true},
        {"the cooling setpoint", Period(13, 0, 70, 76), true},
        {"only the fan byte", Period(13, 0, 70, 75, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh unit so earlier writes don't change Monday or Tuesday.
        PowerOnReset(dev);
        FirmwareStart(dev);
        LeaveClockEntry(kMonday, 9, 0);
        Store(2, kTue, c.tuesday);
        SelectAndEdit({true, true});
        Press(key::Soft3);
        // Worked: "the minute" (13:15 against 13:00) opens Saved, while "only the fan byte" goes
        // straight home.
        EXPECT_EQ(State(), c.written ? uistate::Saved : uistate::Home);
        Tick(6);
        EXPECT_EQ(State(), uistate::Home);
        EXPECT_TRUE(SamePeriod(Stored(2, kTue), c.written ? Stored(2, kMon) : c.tuesday));
    }
}

// 95 F is shown as 90 F in the editor, and the comparison uses that limited copy, so no write
// happens and the store keeps 95.
TEST_F(ScheduleEditTest, StoredSetpointsOutsideTheLimitsCompareAsTheirLimitedCopy) {
    Store(0, kMon, Period(8, 0, 95, 99));  // above the highest heating setpoint of 90 F
    SelectAndEdit({true});
    EXPECT_EQ(Edited().heatSetpoint, F(90));
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::Home) << "opening and closing the editor writes nothing";
    EXPECT_EQ(Stored(0, kMon).heatSetpoint, F(95));
}

// The start time moves on quarter hours round a circle, where hours from 24 stand for the next
// morning. Worked: 26:00 Up goes to 2:15; 7:07 snaps to 7:15 or 6:45; 23:45 Up gives 24:00, shown
// 12:00 AM.
TEST_F(ScheduleEditTest, TheStartTimeRunsInACircleOnTheQuarterHours) {
    struct Case {
        int hour, minute;
        uint8_t code;
        int wantHour, wantMinute;
        const char* shown;
    };
    const Case cases[] = {
        {26, 0, key::Up, 2, 15, "2:15 AM"},    // 2:00 of the next morning, then round the circle
        {2, 15, key::Down, 26, 0, "2:00 AM"},  // 02:00 is never a start time of its own day
        {7, 7, key::Up, 7, 15, "7:15 AM"},    {7, 7, key::Down, 6, 45, "6:45 AM"},
        {23, 45, key::Up, 24, 0, "12:00 AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        PowerOnReset(dev);
        FirmwareStart(dev);
        LeaveClockEntry(kMonday, 9, 0);
        Store(0, kMon, Period(c.hour, c.minute, 70, 75));
        EditMondayStart();
        Press(c.code);
        EXPECT_EQ(Edited().hour, c.wantHour);
        EXPECT_EQ(Edited().minute, c.wantMinute);
        EXPECT_EQ(Small(), c.shown);
        EXPECT_TRUE(Blinking(DigitPositions[digit::Small4].segment[stroke::Top]))
            << "the start time blinks";
    }
}

// Worked: heating 70 up three steps gives 73, less than 3 F below 75, so cooling goes to 76;
// cooling 75 down four steps gives 71, so heating goes to 68.
TEST_F(ScheduleEditTest, TheEditedSetpointPushesTheOtherThroughTheDeadband) {
    // 70/75 F with a deadband of 3 F.
    struct Case {
        const char* what;
        int nexts;  // "Next" presses after the start time
        uint8_t code;
        int presses;
        double heat, cool;
        bool pushed;
        uint32_t pushedWord, arrow;
    };
    const Case cases[] = {
        {"heat up to the deadband", 1, key::Up, 2, 72, 75, false, seg::EquipmentCool,
         seg::CoolArrow},
        {"heat up into the deadband", 1, key::Up, 3, 73, 76, true, seg::EquipmentCool,
         seg::CoolArrow},
        {"cool down to the deadband", 2, key::Down, 2, 70, 73, false, seg::EquipmentHeat,
         seg::HeatArrow},
        {"cool down into the deadband", 2, key::Down, 4, 68, 71, true, seg::EquipmentHeat,
         seg::HeatArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PowerOnReset(dev);
        FirmwareStart(dev);
        LeaveClockEntry(kMonday, 9, 0);
        EditMondayStart();
        // One Next reaches the heating page, two the cooling page.
        for (int i = 0; i < c.nexts; ++i) Press(key::Soft2);
        for (int i = 0; i < c.presses; ++i) Press(c.code);
        EXPECT_EQ(Edited().heatSetpoint, F(c.heat));
        EXPECT_EQ(Edited().coolSetpoint, F(c.cool));
        EXPECT_EQ(dev.ui.deadbandNotice, c.pushed ? 1 : 0);
        EXPECT_EQ(Blinking(c.pushedWord), c.pushed);
        EXPECT_EQ(Blinking(c.arrow), c.pushed);
    }
}

TEST_F(ScheduleEditTest, ASetpointHeldAgainstItsLimitStopsRepeating) {
    Store(0, kMon, Period(8, 0, 88, 95));
    EditMondayStart();
    Press(key::Soft2);  // the heating setpoint
    // From 88 F the held key reaches 90 F within 20 ticks.
    KeyInput(dev, key::Up);
    Tick(20);
    EXPECT_EQ(Edited().heatSetpoint, F(90));
    EXPECT_EQ(TaskCount(dev, Task::KeyRepeatTask), 0u) << "while the key is still down";
    KeyInput(dev, key::Release);
    Tick();
    EXPECT_EQ(Edited().heatSetpoint, F(90));
}

// Next cycles through only the pages the equipment uses; a full turn sets nextPressed and advances
// the period by one.
TEST_F(ScheduleEditTest, NextWalksThePagesTheEquipmentUses) {
    using namespace uistate;
    struct Case {
        const char* what;
        uint8_t type, mode;
        uint32_t pages[5];  // after each "Next" from the period choice
        uint8_t periodAfter;
    };
    const Case cases[] = {
        {"heat and cool",
         1,
         kModeHeat,
         {EditStartTime, EditHeat, EditCool, EditPeriod, EditStartTime},
         1},
        {"cooling only",
         4,
         kModeCool,
         {EditStartTime, EditCool, EditPeriod, EditStartTime, EditCool},
         1},
        {"heating only",
         2,
         kModeHeat,
         {EditStartTime, EditHeat, EditPeriod, EditStartTime, EditHeat},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PowerOnReset(dev);
        FirmwareStart(dev);
        LeaveClockEntry(kMonday, 9, 0);
        Equipment(c.type, c.mode);
        SelectAndEdit({true});
        EXPECT_EQ(dev.ui.nextPressed, 0);
        for (const uint32_t page : c.pages) {
            Press(key::Soft2);
            EXPECT_EQ(State(), page);
        }
        EXPECT_EQ(dev.ui.nextPressed, 1);
        EXPECT_EQ(dev.ui.editPeriod, c.periodAfter) << "a wrap moves on to the next period";
        EXPECT_TRUE(Shows(seg::LabelDone));

        // "Go Back" walks the same pages the other way and leaves through the day selection.
        for (int i = 0; i < 6 && State() != SelectDays; ++i) Press(key::Soft1);
        EXPECT_EQ(State(), SelectDays);
        EXPECT_EQ(dev.ui.selectedDays[kMon], 1) << "the selection is kept";
    }
}

// With two periods a day only indexes 0 and 1 are edited; period 2 on Tuesday must keep its stored
// value.
TEST_F(ScheduleEditTest, TwoPeriodsADayEditAndWriteOnlyThoseTwo) {
    SetParam(param::PeriodsPerDay, 2);
    Tick();
    Store(2, kTue, Period(14, 0, 66, 78));
    Store(0, kMon, Period(7, 0, 71, 76));
    SelectAndEdit({true, true});
    // Up alternates the cursor between the two periods.
    const uint8_t cursor[] = {1, 0, 1, 0};
    for (const uint8_t want : cursor) {
        Press(key::Up);
        EXPECT_EQ(dev.ui.editPeriod, want);
    }
    EXPECT_FALSE(Shows(seg::PeriodOccupied2) || Shows(seg::PeriodUnocc2));
    Press(key::Soft3);
    ASSERT_EQ(State(), uistate::Saved);
    Tick(6);
    EXPECT_TRUE(SamePeriod(Stored(0, kTue), Period(7, 0, 71, 76)));
    EXPECT_TRUE(SamePeriod(Stored(2, kTue), Period(14, 0, 66, 78))) << "period 2 is not written";
}

TEST_F(ScheduleEditTest, OnlySelectingTheFirstDayLoadsTheEditBuffer) {
    Store(0, kMon, Period(6, 0, 65, 80));
    Store(0, kWed, Period(7, 0, 66, 81));
    OpenDaySelection();
    Press(key::Soft1);  // Monday: loaded
    // Monday, as the first selected day, fills the edit buffer.
    EXPECT_TRUE(SamePeriod(dev.ui.DailySchedule[0], Period(6, 0, 65, 80)));
    Press(key::Up);
    Press(key::Soft1);  // Monday again: deselected, the buffer stays
    EXPECT_EQ(dev.ui.selectedDays[kMon], 0);
    EXPECT_FALSE(Shows(seg::LabelDe));
    Press(key::Soft1);  // Tuesday: the first selected day again, so loaded
    // After Monday is deselected, Tuesday becomes the first selected day and reloads the buffer
    // with its default 8:00, 70/75 F.
    EXPECT_TRUE(SamePeriod(dev.ui.DailySchedule[0], Period(8, 0, 70, 75)));
    EXPECT_EQ(dev.ui.sourceDay, kTue);
    Press(key::Soft1);  // Wednesday joins without reloading
    EXPECT_TRUE(SamePeriod(dev.ui.DailySchedule[0], Period(8, 0, 70, 75)));
    EXPECT_EQ(dev.ui.sourceDay, kTue);

    Press(key::Soft2);
    // Next opens the editor on sourceDay, not on the cursor's day.
    EXPECT_EQ(dev.ui.editDay, kTue) << "the editor starts on the day the buffer came from";
    Press(key::Soft3);
    ASSERT_EQ(State(), uistate::Saved);
    Tick(6);
    // Wednesday receives Tuesday's buffer; Monday, deselected, keeps its own period.
    EXPECT_TRUE(SamePeriod(Stored(0, kWed), Period(8, 0, 70, 75)));
    EXPECT_TRUE(SamePeriod(Stored(0, kMon), Period(6, 0, 65, 80)));
}

TEST_F(ScheduleEditTest, TheDayCursorWrapsAndEditStartsOnABrowsedDay) {
    OpenSchedule();
    EXPECT_EQ(dev.ui.editDay, kMon) << "the day of the period in force";
    EXPECT_TRUE(Blinking(seg::DayMon));
    // Up moves the cursor back a day, so from Monday it wraps to Sunday.
    Press(key::Up);
    EXPECT_EQ(dev.ui.editDay, kSun);
    EXPECT_TRUE(Blinking(seg::DaySun));
    EXPECT_FALSE(Blinking(seg::DayMon));
    Press(key::Down);
    Press(key::Down);
    EXPECT_EQ(dev.ui.editDay, kTue);
    Press(key::Soft2);  // "Edit": the browsed day is selected and loaded
    EXPECT_EQ(State(), uistate::SelectDays);
    EXPECT_EQ(dev.ui.selectedDays[kTue], 1);
    EXPECT_EQ(dev.ui.sourceDay, kTue);
    EXPECT_TRUE(Shows(seg::LabelDe)) << "the cursor stays on the selected day";
    EXPECT_TRUE(Shows(seg::LabelNext));
}

// The viewer walks periods with the arrows; in Auto each period has a heating and then a cooling
// page.
TEST_F(ScheduleEditTest, TheViewerWalksPeriodsAndSetpointPages) {
    struct Step {
        uint8_t code;
        uint8_t period, heatPage;
    };
    struct Case {
        const char* what;
        uint8_t type, mode;
        uint8_t firstHeatPage;
        Step steps[4];
    };
    // Periods in index order: Occupied1, Unocc1, Occupied2, Unocc2.
    const Case cases[] = {
        {"heat: one page a period",
         1,
         kModeHeat,
         1,
         {{key::Up, 1, 1}, {key::Up, 2, 1}, {key::Down, 1, 1}, {key::Down, 0, 1}}},
        {"cool: cooling pages only",
         1,
         kModeCool,
         0,
         {{key::Up, 1, 0}, {key::Down, 0, 0}, {key::Down, 3, 0}, {key::Up, 0, 0}}},
        {"auto: heating then cooling",
         1,
         kModeAuto,
         1,
         {{key::Up, 0, 0}, {key::Up, 1, 1}, {key::Down, 0, 0}, {key::Down, 0, 1}}},
        {"cooling-only equipment",
         4,
         kModeCool,
         0,
         {{key::Up, 1, 0}, {key::Up, 2, 0}, {key::Down, 1, 0}, {key::Down, 0, 0}}},
    };
    // Worked for Auto: Up from period 0 heating shows its cooling page, the next Up period 1
    // heating; Down retraces the pages. In Cool, Down from period 0 wraps to 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PowerOnReset(dev);
        FirmwareStart(dev);
        LeaveClockEntry(kMonday, 9, 0);
        Equipment(c.type, c.mode);
        OpenSchedule();
        Press(key::Soft3);  // "View"
        ASSERT_EQ(State(), uistate::SchedulePeriods);
        EXPECT_EQ(dev.ui.editPeriod, 0) << "the period in force";
        EXPECT_EQ(dev.ui.showHeatPage, c.firstHeatPage);
        for (const Step& s : c.steps) {
            Press(s.code);
            EXPECT_EQ(dev.ui.editPeriod, s.period);
            EXPECT_EQ(dev.ui.showHeatPage, s.heatPage);
        }
    }
}

TEST_F(ScheduleEditTest, EditFromTheViewerStartsOnTheViewedPeriodsStartTime) {
    Store(1, kWed, Period(21, 30, 62, 83));
    OpenSchedule();
    Press(key::Down);
    Press(key::Down);  // Wednesday
    Press(key::Soft3);
    // Up moves the viewer from the default period 0 to period 1.
    Press(key::Up);  // Unocc1
    EXPECT_EQ(Small(), "9:30 PM");
    EXPECT_EQ(SetPoint(), "62");
    Press(key::Soft2);  // "Edit"
    EXPECT_EQ(State(), uistate::EditStartTime);
    EXPECT_EQ(dev.ui.editPeriod, 1);
    EXPECT_EQ(dev.ui.selectedDays[kWed], 1);
    EXPECT_TRUE(SamePeriod(Edited(), Period(21, 30, 62, 83)));
    EXPECT_TRUE(Shows(seg::LabelCancel));
    // One quarter-hour step, 21:30 to 21:45, which Done then writes.
    Press(key::Up);
    Press(key::Soft3);
    ASSERT_EQ(State(), uistate::Saved);
    Tick(6);
    EXPECT_TRUE(SamePeriod(Stored(1, kWed), Period(21, 45, 62, 83)));
}

TEST_F(ScheduleEditTest, WaysOutOfTheScheduleScreens) {
    using namespace uistate;
    struct Case {
        const char* what;
        // Each case opens the screens up to the listed page.
        uint8_t pages;  // 0 day list, 1 viewer, 2 day selection, 3 editor
        uint8_t code;   // 0: the 45 s time-out
        uint32_t want;
    };
    const Case cases[] = {
        {"day list, Go Back", 0, key::Soft1, Home},
        {"day list, time-out", 0, 0, Home},
        {"viewer, Go Back", 1, key::Soft1, ScheduleDays},
        {"viewer, Done", 1, key::Soft3, Home},
        {"viewer, time-out", 1, 0, Home},
        {"day selection, Cancel", 2, key::Soft3, Home},
        {"day selection, time-out", 2, 0, Home},
        {"editor, time-out", 3, 0, Saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PowerOnReset(dev);
        FirmwareStart(dev);
        LeaveClockEntry(kMonday, 9, 0);
        if (c.pages == 3) {
            EditMondayStart();
            // The Up makes a real edit, so the time-out leads to Saved instead of home.
            Press(key::Up);
        } else {
            OpenSchedule();
            if (c.pages == 1) Press(key::Soft3);
            if (c.pages == 2) Press(key::Soft2);
        }
        if (c.code == 0) {
            // 88 ticks are not yet the time-out; it ends on the 89th.
            Tick(88);
            EXPECT_NE(State(), c.want) << "45 s after the last key";
            Tick();
        } else {
            Press(c.code);
        }
        EXPECT_EQ(State(), c.want);
        if (c.want == Home) {
            // One more tick settles home on the schedule sub-mode, with no UI time-out left
            // running.
            Tick();
            EXPECT_EQ(Mode(), homemode::HomeSchedule);
            EXPECT_EQ(TaskCount(dev, Task::UiTimeoutTask), 0u);
        }
    }
}

TEST_F(ScheduleEditTest, NextOnTheDaySelectionNeedsASelectedDay) {
    OpenDaySelection();
    // With no day selected Next stays on the day selection.
    Press(key::Soft2);
    EXPECT_EQ(State(), uistate::SelectDays);
    Press(key::Soft1);
    Press(key::Up);
    Press(key::Soft1);  // Monday deselected: none left
    Press(key::Soft2);
    EXPECT_EQ(State(), uistate::SelectDays);
}

TEST_F(ScheduleEditTest, TheLastSelectionWrapsFromSundayToMonday) {
    OpenDaySelection();
    Press(key::Up);  // Sunday
    // Selecting Sunday moves the cursor on past the week's end, back to Monday.
    Press(key::Soft1);
    EXPECT_EQ(dev.ui.selectedDays[kSun], 1);
    EXPECT_EQ(dev.ui.editDay, kMon);
}

}  // namespace
