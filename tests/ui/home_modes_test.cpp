// The rules of the home screen's sub-modes: the first arrow press in Auto, the holiday's
// energy-saving direction, the edit fields, the limits of the editors and the menus.
#include <string>

#include "support/ui_fixture.h"

namespace {

// The sub-modes RestIn can reach from the home screen right after Restart; MoreMenuManual is the
// More menu opened over a manual hold.
enum class Resting { Schedule, MoreMenu, Temporary, Manual, MoreMenuManual, Holiday };

// Each case that needs a fresh unit calls Restart, then SystemMode, then RestIn in that order, so
// the sub-mode is reached under the chosen system mode.
class HomeModesTest : public UiTest {
protected:
    // Resets the unit and passes the clock entry, so no hold, mode or edit buffer from the case
    // before carries into the next one.
    void Restart() {
        PowerOnReset(dev);
        FirmwareStart(dev);
        LeaveClockEntry();
    }
    // Presses the keys, or sets the parameter, that leave the home screen in the given sub-mode;
    // Schedule needs nothing because Restart lands there.
    void RestIn(Resting resting) {
        switch (resting) {
            case Resting::Schedule:
                break;
            case Resting::MoreMenu:
                Press(key::Soft3);
                break;
            case Resting::Temporary:
                Press(key::Soft2);  // "Override" at the scheduled set points
                // Soft 3 applies the override as a temporary hold, and the tick lets the home
                // screen settle on it.
                Press(key::Soft3);
                Tick();
                break;
            case Resting::Manual:
            case Resting::MoreMenuManual:
                // A schedule type of 0 makes the unit rest on its manual hold after two ticks; the
                // manual More menu is then one soft 3 further.
                SetParam(param::ScheduleType, 0);
                Tick(2);
                if (resting == Resting::MoreMenuManual) Press(key::Soft3);
                break;
            case Resting::Holiday:
                // The holiday is applied with its defaults unchanged.
                Press(key::Soft3);  // "More"
                Press(key::Soft2);  // "Holiday"
                Press(key::Soft3);  // "Done"
                Tick();
                break;
        }
    }
    void SystemMode(uint8_t mode) {
        // Fails the test at once unless the call returns 1, so no case runs under a mode it did
        // not get.
        ASSERT_EQ(SetSystemMode(dev, mode, 1), 1);
        Tick(2);
    }
    // Read before a key press, so the edit buffer can be compared with what the schedule
    // publishes.
    int16_t ActiveHeat() const { return dev.schedule.active.activeHeat; }
    int16_t ActiveCool() const { return dev.schedule.active.activeCool; }
};

TEST_F(HomeModesTest, InAutoTheFirstArrowPressOnlyOpensTheEditor) {
    struct Case {
        const char* what;
        Resting resting;
        uint8_t code;
        uint32_t editor;
        bool changesInAuto;
    };
    // The holiday case uses Down, the arrow that moves a heating holiday set point.
    const Case cases[] = {
        {"schedule", Resting::Schedule, key::Up, homemode::OverrideSetpoint, true},
        {"more menu", Resting::MoreMenu, key::Up, homemode::OverrideSetpoint, true},
        {"temporary hold", Resting::Temporary, key::Up, homemode::OverrideSetpoint, false},
        {"manual", Resting::Manual, key::Up, homemode::ManualSetpoint, false},
        {"manual's more menu", Resting::MoreMenuManual, key::Up, homemode::ManualSetpoint, false},
        {"holiday", Resting::Holiday, key::Down, homemode::HolidaySetpoint, false},
    };
    for (const Case& c : cases) {
        for (const uint8_t mode : {kModeHeat, kModeAuto}) {
            SCOPED_TRACE(std::string(c.what) + (mode == kModeAuto ? ", Auto" : ", Heat"));
            Restart();
            SystemMode(mode);
            RestIn(c.resting);
            const int16_t before = ActiveHeat();
            Press(c.code);
            EXPECT_EQ(Mode(), c.editor);
            // Worked: Heat with a temporary hold gives true, so the press must step editHeat; Auto
            // with a temporary hold gives false, so editHeat must still equal the active value.
            const bool changes = mode != kModeAuto || c.changesInAuto;
            EXPECT_EQ(dev.ui.holdEdit.editHeat != before, changes);
        }
    }
}

// On a holiday only the saving arrow steps: Down on the heating side, Up on the cooling side. The
// other arrow opens the editor without a step, and the heating side in Cool does not open it.
TEST_F(HomeModesTest, AHolidayOnlyMovesSetPointsTowardsSavingEnergy) {
    struct Case {
        const char* what;
        uint8_t mode, side, code;
        uint32_t wantMode;
        int heatMove, coolMove;  // degrees
    };
    const Case cases[] = {
        {"heating: down lowers", kModeHeat, 0, key::Down, homemode::HolidaySetpoint, -1, 0},
        {"heating: up opens only", kModeHeat, 0, key::Up, homemode::HolidaySetpoint, 0, 0},
        {"cooling: up raises", kModeCool, 1, key::Up, homemode::HolidaySetpoint, 0, 1},
        {"cooling: down opens only", kModeCool, 1, key::Down, homemode::HolidaySetpoint, 0, 0},
        {"heating side in Cool: down does nothing", kModeCool, 0, key::Down, homemode::HomeHoliday,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        SystemMode(c.mode);
        // Set before RestIn so the holiday screen takes this side as the one its arrows act on.
        dev.control.loop.displayedSide = c.side;  // the side the control loop works on
        RestIn(Resting::Holiday);
        ASSERT_EQ(Mode(), homemode::HomeHoliday);
        const int16_t heat = ActiveHeat();
        const int16_t cool = ActiveCool();
        Press(c.code);
        EXPECT_EQ(Mode(), c.wantMode);
        if (c.wantMode == homemode::HolidaySetpoint) {
            // Worked: "heating: down lowers" expects editHeat one degree (F(-1)) below the active
            // heating set point and editCool unchanged.
            EXPECT_EQ(dev.ui.holdEdit.editHeat, heat + F(c.heatMove));
            EXPECT_EQ(dev.ui.holdEdit.editCool, cool + F(c.coolMove));
            // Three more presses make four in all: a moving case ends at 4 times its step, e.g. -4
            // degrees, while an opening-only case still has not moved.
            for (int i = 0; i < 3; ++i) Press(c.code);  // the editor keeps the direction
            EXPECT_EQ(dev.ui.holdEdit.editHeat, heat + F(c.heatMove == 0 ? 0 : 4 * c.heatMove));
            EXPECT_EQ(dev.ui.holdEdit.editCool, cool + F(c.coolMove == 0 ? 0 : 4 * c.coolMove));
        }
    }
}

// Soft 2 steps through the fields of the open editor. Outside Auto there is no other set point, so
// an override alternates set point and until time, and manual stays on its single field.
TEST_F(HomeModesTest, TheMiddleKeyWalksTheEditFields) {
    struct Case {
        const char* what;
        uint8_t mode;
        Resting resting;
        uint8_t openCode;
        // want[0] is the field the opening key lands on; the others are the fields after each soft
        // 2.
        uint32_t want[4];
    };
    const Case cases[] = {
        {"override",
         kModeHeat,
         Resting::Schedule,
         key::Up,
         {homemode::OverrideSetpoint, homemode::OverrideUntil, homemode::OverrideSetpoint,
          homemode::OverrideUntil}},
        {"override in Auto",
         kModeAuto,
         Resting::Schedule,
         key::Up,
         {homemode::OverrideSetpoint, homemode::OverrideOtherSetpoint, homemode::OverrideUntil,
          homemode::OverrideSetpoint}},
        {"holiday in Auto",
         kModeAuto,
         Resting::Holiday,
         key::Soft2,
         {homemode::HolidaySetpoint, homemode::HolidayOtherSetpoint, homemode::HolidayUntil,
          homemode::HolidaySetpoint}},
        {"manual",
         kModeHeat,
         Resting::Manual,
         key::Up,
         {homemode::ManualSetpoint, homemode::ManualSetpoint, homemode::ManualSetpoint,
          homemode::ManualSetpoint}},
        {"manual in Auto",
         kModeAuto,
         Resting::Manual,
         key::Up,
         {homemode::ManualSetpoint, homemode::ManualOtherSetpoint, homemode::ManualSetpoint,
          homemode::ManualOtherSetpoint}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        SystemMode(c.mode);
        RestIn(c.resting);
        Press(c.openCode);
        EXPECT_EQ(Mode(), c.want[0]);
        for (int i = 1; i < 4; ++i) {
            Press(key::Soft2);
            EXPECT_EQ(Mode(), c.want[i]) << i;
            // Every field change restarts the UI time-out, so 23 ticks are left after each press.
            EXPECT_EQ(TaskCount(dev, Task::UiTimeoutTask), 23u) << "twelve seconds again";
        }
    }
}

// In Auto soft 2 walks from heating to cooling to the until time, and soft 3 applies all three as
// the hold.
TEST_F(HomeModesTest, TheOtherSetPointAndTheUntilTimeOfAnOverride) {
    LeaveClockEntry();
    SystemMode(kModeAuto);
    Press(key::Up);  // heating 71
    Press(key::Soft2);
    Press(key::Up);  // cooling 76
    EXPECT_EQ(SetPoint(), "76");
    Press(key::Soft2);
    EXPECT_EQ(Mode(), homemode::OverrideUntil);
    // One Up step on the until field shows the end time 10:15 AM.
    Press(key::Up);
    EXPECT_EQ(Small(), "10:15 AM");
    Press(key::Soft3);
    EXPECT_EQ(HoldHeat(dev), F(71));
    EXPECT_EQ(HoldCool(dev), F(76));
    EXPECT_EQ(HoldUntilTime(dev), MakeTimeWord(10, 15));
}

// Worked: heating at 73 leaves less than the 3 F deadband below 75, so cooling is pushed to 76.
// Down to 72 keeps cooling at 76 and clears the notice: a push is not undone.
TEST_F(HomeModesTest, TheDeadbandPushShowsWhileTheEditGoesOn) {
    LeaveClockEntry();
    SystemMode(kModeAuto);  // 70 / 75 with a 3 F deadband
    Press(key::Up);         // 71: the first press opens the editor
    Press(key::Up);         // 72
    EXPECT_EQ(dev.ui.deadbandNotice, 0);
    Press(key::Up);  // 73 pushes cooling to 76
    EXPECT_EQ(dev.ui.holdEdit.editCool, F(76));
    EXPECT_EQ(dev.ui.deadbandNotice, 1);
    EXPECT_TRUE(Blinking(seg::EquipmentCool));
    Press(key::Down);
    EXPECT_EQ(dev.ui.holdEdit.editHeat, F(72));
    EXPECT_EQ(dev.ui.holdEdit.editCool, F(76));
    EXPECT_EQ(dev.ui.deadbandNotice, 0);
}

TEST_F(HomeModesTest, AHeldArrowStopsRepeatingAtTheLimit) {
    LeaveClockEntry();
    SetParam(param::AutoChangeover, 0);  // no deadband to push the cooling set point
    const uint32_t before = dev.keypad.deliveredCount;
    // The key is held without a release, and 40 ticks give more repeats than the limit allows.
    KeyInput(dev, key::Up);
    Tick(40);
    EXPECT_EQ(dev.ui.holdEdit.editHeat, F(90)) << "the highest heating set point";
    // deliveredCount counts key messages passed on to the UI, so 21 shows the repeat stopped at
    // the limit.
    EXPECT_EQ(dev.keypad.deliveredCount, before + 21) << "20 steps and the one at the limit";
    // The repeat task is gone while the key is still down, and the release adds no delivery.
    EXPECT_EQ(TaskCount(dev, Task::KeyRepeatTask), 0u);
    KeyInput(dev, key::Release);
    EXPECT_EQ(dev.keypad.deliveredCount, before + 21);
}

TEST_F(HomeModesTest, AHolidayLastsOneTo365Days) {
    LeaveClockEntry();
    RestIn(Resting::Holiday);
    // Two soft 2 presses walk from the set point to the until field, where the arrows change the
    // days.
    Press(key::Soft2);
    Press(key::Soft2);
    ASSERT_EQ(Mode(), homemode::HolidayUntil);
    Press(key::Down);
    EXPECT_EQ(dev.ui.holdEdit.editDays, 1) << "not below one day";
    // Set directly to reach the top edge quickly; two Ups from 364 stop at 365.
    dev.ui.holdEdit.editDays = 364;
    Press(key::Up);
    Press(key::Up);
    EXPECT_EQ(dev.ui.holdEdit.editDays, 365);
    EXPECT_EQ(Small(), "365");

    // A holiday of no days ends today; then the arrows move its end time.
    dev.ui.holdEdit.editDays = 0;
    // With 0 days the arrows step the end time: Up from 23:45 wraps to 0:00, then two Downs go
    // back through 23:45 to 23:30.
    dev.ui.holdEdit.untilTime = MakeTimeWord(23, 45);
    Press(key::Up);
    EXPECT_EQ(dev.ui.holdEdit.untilTime, MakeTimeWord(0, 0));
    Press(key::Down);
    Press(key::Down);
    EXPECT_EQ(dev.ui.holdEdit.untilTime, MakeTimeWord(23, 30));
    EXPECT_EQ(Small(), "11:30 PM");
}

TEST_F(HomeModesTest, TheMenusLeadToTheClockAndTheSchedule) {
    LeaveClockEntry();
    Press(key::Soft3);
    // Soft 1 in the More menu opens the clock; soft 1 again leaves it before the schedule is
    // tried.
    Press(key::Soft1);
    EXPECT_EQ(State(), uistate::ClockSet);
    Press(key::Soft1);

    Press(key::Soft3);
    Press(key::Soft3);  // "Schedule"
    EXPECT_EQ(State(), uistate::ScheduleDays);
    // The schedule screen has 89 ticks on its time-out and is back home after exactly those 89.
    EXPECT_EQ(TaskCount(dev, Task::UiTimeoutTask), 89u);
    Tick(89);
    EXPECT_EQ(State(), uistate::Home);

    // The menu of the Off screen offers no holiday.
    SystemMode(kModeOff);
    ASSERT_EQ(Mode(), homemode::HomeOff);
    Press(key::Soft3);
    EXPECT_EQ(Mode(), homemode::MoreMenuOff);
    EXPECT_FALSE(Shows(seg::LabelHoliday));
    // Soft 2, which opens the holiday in the normal More menu, changes neither the sub-mode nor
    // the hold here.
    Press(key::Soft2);
    EXPECT_EQ(Mode(), homemode::MoreMenuOff);
    EXPECT_EQ(HoldType(dev), kHoldNone);
}

TEST_F(HomeModesTest, OffIgnoresTheArrowsAndShowsOff) {
    LeaveClockEntry();
    SystemMode(kModeOff);
    EXPECT_EQ(Mode(), homemode::HomeOff);
    // On Off an arrow opens no editor.
    Press(key::Up);
    EXPECT_EQ(Mode(), homemode::HomeOff);
    EXPECT_TRUE(Shows(seg::ModeOff));
    EXPECT_FALSE(Shows(seg::SetTo));
    EXPECT_TRUE(Shows(seg::LabelMore));
}

TEST_F(HomeModesTest, AManualHoldIsEditedAndAppliedPermanently) {
    LeaveClockEntry();
    RestIn(Resting::Manual);
    ASSERT_EQ(Mode(), homemode::HomeManual);
    // Outside Auto Down both opens the editor and steps heating from 70 to 69.
    Press(key::Down);
    EXPECT_EQ(Mode(), homemode::ManualSetpoint);
    EXPECT_FALSE(Shows(seg::LabelNext)) << "no other set point outside Auto";
    EXPECT_TRUE(Shows(seg::LabelDone));
    // Soft 3 applies the edit as a permanent hold; the tick lets the display show it.
    Press(key::Soft3);
    EXPECT_EQ(Mode(), homemode::HomeManual);
    EXPECT_EQ(HoldType(dev), kHoldPermanent);
    EXPECT_EQ(HoldHeat(dev), F(69));
    Tick();
    EXPECT_EQ(SetPoint(), "69");
}

// A refresh or the periodic event sends the menus back to the resting sub-mode, and the
// changeover switch acts from them, while an open edit stays open and a time-out applies it.
TEST_F(HomeModesTest, TheMenusRestOnARefreshWhileAnEditStaysOpen) {
    LeaveClockEntry();
    // The same steps run for both events to show they act alike.
    for (const uint32_t event : {kEventRefresh, kEventPeriodic}) {
        RestIn(Resting::MoreMenu);
        ASSERT_EQ(Mode(), homemode::MoreMenu);
        dispatchUiEvent(dev, event);
        EXPECT_EQ(Mode(), homemode::HomeSchedule) << event;

        Press(key::Up);
        ASSERT_EQ(Mode(), homemode::OverrideSetpoint);
        dispatchUiEvent(dev, event);
        EXPECT_EQ(Mode(), homemode::OverrideSetpoint) << event;
        // A time-out applies the open override as a temporary hold; the Cancel afterwards returns
        // to the schedule for the next round.
        dispatchUiEvent(dev, kEventTimeout);
        EXPECT_EQ(Mode(), homemode::HomeTempHold);
        Press(key::Soft3);  // "Cancel"
    }

    // Equipment type 8 with changeover on switch A: closing A stores Cool although the More menu
    // is open, and the menu stays open.
    SetParam(param::EquipmentType, 8);
    SetParam(param::RemoteInput, remote::ChangeoverCoolOnA);
    RestIn(Resting::MoreMenu);
    dispatchUiEvent(dev, kEventSwitchA);
    EXPECT_EQ(StoredSystemMode(dev), kModeCool);
    EXPECT_EQ(Mode(), homemode::MoreMenu);
}

}  // namespace
