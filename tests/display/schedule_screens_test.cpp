// What the schedule screens show: the day list, the period view, the day selection, the
// period editor, reached through the keys as a user reaches them.
#include "support/schedule_edit_fixture.h"

namespace {

// The three ways a segment can look to a user: off, on, or on the blink list.
enum class Look { Dark, Steady, Flashing };

class ScheduleScreensTest : public ScheduleEditTest {
protected:
    // The blink check comes first. A listed segment is toggled by the blink task, so TestSegment
    // alone would report Steady or Dark depending on the phase.
    Look Seen(uint32_t segment) const {
        if (BlinksOnLcd(dev, segment)) return Look::Flashing;
        return TestSegment(dev, segment) ? Look::Steady : Look::Dark;
    }
};

TEST_F(ScheduleScreensTest, TheDayListShowsEveryDayWithTheCursorDayFlashing) {
    // Opening the schedule puts the cursor on Monday, the only flashing day, with no day checked
    // yet.
    OpenSchedule();
    EXPECT_EQ(Seen(seg::DayMon), Look::Flashing);
    for (const uint32_t day :
         {seg::DayTue, seg::DayWed, seg::DayThu, seg::DayFri, seg::DaySat, seg::DaySun})
        EXPECT_EQ(Seen(day), Look::Steady);
    for (const uint32_t check : DayCheckMark) EXPECT_EQ(Seen(check), Look::Dark);
    EXPECT_TRUE(Shows(seg::LabelGoBack) && Shows(seg::LabelEdit) && Shows(seg::LabelView));
    EXPECT_FALSE(Shows(seg::LabelSelectDay) || Shows(seg::LabelDone));
}

TEST_F(ScheduleScreensTest, AStartOnTheNextMorningReadsAsTheEarlyHours) {
    struct Case {
        uint8_t clockFormat;
        const char* shown;
        bool am;
    };
    const Case cases[] = {{12, "1:30 AM", true}, {24, "01:30", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Each row restarts the device, so neither the clock format nor the stored period carries
        // over from the previous row.
        PowerOnReset(dev);
        FirmwareStart(dev);
        // Sets the clock to Monday 09:00 and leaves the clock entry screen.
        LeaveClockEntry(kMonday, 9, 0);
        SetParam(param::ClockFormat, c.clockFormat);
        // Hour 25 must wrap to 1 when shown. In 12-hour form it gains AM, and in 24-hour form the
        // hour is zero-padded.
        Store(1, kMon, Period(25, 30, 60, 80));  // Unocc1 at 01:30 on Tuesday morning
        OpenSchedule();
        Press(key::Soft3);  // "View"
        Press(key::Up);
        ASSERT_EQ(dev.ui.editPeriod, 1);
        EXPECT_EQ(Small(), c.shown);
        EXPECT_EQ(Shows(seg::Am), c.am);
        // The viewer only displays, so neither the colon nor the time digits are on the blink
        // list.
        EXPECT_FALSE(Blinking(seg::TimeColon) ||
                     Blinking(DigitPositions[digit::Small4].segment[stroke::Top]));
    }
}

TEST_F(ScheduleScreensTest, ThePeriodViewShowsTheViewedDayPeriodAndPage) {
    // In auto mode, as the Up press below shows, a period's heating page is followed by its
    // cooling page.
    SetSystemMode(dev, kModeAuto, 1);
    Tick(2);
    OpenSchedule();
    Press(key::Down);  // Tuesday
    Press(key::Soft3);
    // The viewed day shows alone and steady, and the flashing cursor has moved to the period
    // words.
    EXPECT_EQ(Seen(seg::DayTue), Look::Steady);
    for (const uint32_t day : {seg::DayMon, seg::DayWed, seg::DaySun})
        EXPECT_EQ(Seen(day), Look::Dark);
    EXPECT_TRUE(Shows(seg::Period));
    EXPECT_EQ(Seen(seg::PeriodOccupied1), Look::Flashing);
    for (const uint32_t word : {seg::PeriodUnocc1, seg::PeriodOccupied2, seg::PeriodUnocc2})
        EXPECT_EQ(Seen(word), Look::Steady);
    EXPECT_EQ(SetPoint(), "70");
    EXPECT_TRUE(Shows(seg::EquipmentHeat));
    EXPECT_EQ(Small(), "8:00 AM");
    EXPECT_TRUE(Shows(seg::LabelGoBack) && Shows(seg::LabelEdit) && Shows(seg::LabelDone));

    Press(key::Up);  // the cooling page of the same period
    EXPECT_EQ(SetPoint(), "75");
    EXPECT_TRUE(Shows(seg::EquipmentCool));
    EXPECT_FALSE(Shows(seg::EquipmentHeat));
    EXPECT_EQ(Seen(seg::PeriodOccupied1), Look::Flashing);
    EXPECT_FALSE(BlinksOnLcd(dev, DigitPositions[digit::SetpointOnes].segment[stroke::Top]))
        << "the viewer shows, it does not edit";
}

TEST_F(ScheduleScreensTest, TheDaySelectionLabels) {
    // Day selection opens with no day checked, so Next stays hidden while Cancel is offered.
    OpenDaySelection();
    EXPECT_TRUE(Shows(seg::LabelSelectDay));
    EXPECT_FALSE(Shows(seg::LabelDe));
    EXPECT_FALSE(Shows(seg::LabelNext)) << "no day selected";
    EXPECT_TRUE(Shows(seg::LabelCancel));
    EXPECT_EQ(Seen(seg::DayMon), Look::Flashing);

    Press(key::Soft1);  // Monday; the cursor moves on to Tuesday
    EXPECT_EQ(Seen(seg::CheckMon), Look::Steady);
    EXPECT_EQ(Seen(seg::DayTue), Look::Flashing);
    EXPECT_FALSE(Shows(seg::LabelDe));
    EXPECT_TRUE(Shows(seg::LabelNext));

    Press(key::Up);  // back on the selected Monday
    EXPECT_TRUE(Shows(seg::LabelSelectDay) && Shows(seg::LabelDe)) << "\"DeSelect Day\"";
}

TEST_F(ScheduleScreensTest, ThePeriodEditorPages) {
    struct Page {
        uint32_t state;
        const char* setPoint;
        uint32_t label;  // "Heat" or "Cool" beside the set point
        bool setPointFlashes, timeFlashes;
    };
    // Monday's Occupied1 from the defaults: 08:00, 70/75 F.
    const Page pages[] = {
        {uistate::EditStartTime, "70", seg::EquipmentHeat, false, true},
        {uistate::EditHeat, "70", seg::EquipmentHeat, true, false},
        {uistate::EditCool, "75", seg::EquipmentCool, true, false},
        {uistate::EditPeriod, "55", seg::EquipmentHeat, false, false},  // Unocc1 now
    };
    // Selects Monday and Wednesday, skips Tuesday, and opens the period choice with the cursor on
    // Occupied1.
    SelectAndEdit({true, false, true});
    // Before Next is first pressed, Cancel is offered and Done is not. The loop checks the reverse
    // after each press.
    EXPECT_TRUE(Shows(seg::LabelCancel));
    EXPECT_FALSE(Shows(seg::LabelDone));
    EXPECT_EQ(Seen(seg::PeriodOccupied1), Look::Flashing);
    EXPECT_EQ(Seen(seg::PeriodUnocc2), Look::Steady);
    // Only the selected days, each with its check mark.
    EXPECT_TRUE(Shows(seg::DayMon) && Shows(seg::CheckMon) && Shows(seg::DayWed) &&
                Shows(seg::CheckWed));
    EXPECT_FALSE(Shows(seg::DayTue) || Shows(seg::CheckTue));

    // Each Soft2 press is Next. It moves through start time, heating and cooling, then back to the
    // period choice with the cursor on Unocc1, whose heating set point is 55.
    for (const Page& p : pages) {
        Press(key::Soft2);
        ASSERT_EQ(State(), p.state);
        // The trace is placed after the ASSERT, so a wrong state stops the test before the page
        // checks run.
        SCOPED_TRACE(p.state);
        EXPECT_EQ(SetPoint(), p.setPoint);
        EXPECT_TRUE(Shows(p.label));
        EXPECT_EQ(BlinksOnLcd(dev, DigitPositions[digit::SetpointOnes].segment[stroke::Top]),
                  p.setPointFlashes);
        EXPECT_EQ(BlinksOnLcd(dev, DigitPositions[digit::Small4].segment[stroke::Top]), p.timeFlashes);
        EXPECT_TRUE(Shows(seg::LabelGoBack) && Shows(seg::LabelNext) && Shows(seg::LabelDone))
            << "\"Done\" once \"Next\" was pressed";
        EXPECT_FALSE(Shows(seg::LabelCancel));
    }
    // Back on the period choice, the cursor moved on to Unocc1.
    EXPECT_EQ(Seen(seg::PeriodUnocc1), Look::Flashing);
    // Next on the period choice opens Unocc1 for editing.
    Press(key::Soft2);
    EXPECT_EQ(Seen(seg::PeriodUnocc1), Look::Steady) << "only the edited period, steady";
    EXPECT_EQ(Seen(seg::PeriodOccupied1), Look::Dark);
    EXPECT_EQ(Small(), "10:00 PM");
    EXPECT_TRUE(Shows(seg::Pm));
}

TEST_F(ScheduleScreensTest, CoolingOnlyEquipmentShowsTheCoolingSetpointOnEveryPage) {
    // Equipment type 4 only cools. In cool mode every page keeps the cooling set point and the
    // Heat label stays dark.
    Equipment(4, kModeCool);
    SelectAndEdit({true});
    for (int i = 0; i < 3; ++i) {  // period, start time, cooling setpoint
        // The press comes last in the body, so the first pass checks the page that SelectAndEdit
        // opened.
        SCOPED_TRACE(State());
        EXPECT_EQ(SetPoint(), "75");
        EXPECT_FALSE(Shows(seg::EquipmentHeat));
        Press(key::Soft2);
    }
}

}  // namespace
