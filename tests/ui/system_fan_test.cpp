// The system-and-fan screen and the fan screen of non-programmable units.
#include "ui/system_fan.h"
#include "support/ui_fixture.h"

namespace {

// Fixture for the system-and-fan screen tests, built on the shared UI fixture that supplies the
// device and the key and tick helpers.
class SystemFanTest : public UiTest {
protected:
    // Reads the system mode the screen is offering but has not applied yet; the stored mode is
    // read separately, through StoredSystemMode.
    uint8_t Candidate() const { return dev.ui.candidateSystemMode; }
};

TEST_F(SystemFanTest, SteppingSkipsTheModesTheEquipmentDoesNotAllow) {
    struct Case {
        const char* what;
        uint8_t type, start, code;
        uint8_t want[4];  // the candidate after each press
    };
    // Each list holds four presses, enough to return to the start on a four-mode cycle. Tracing
    // the last case forward from Auto gives Em Heat, Heat, Off, Cool, so the forward order is
    // Auto, Em Heat, Heat, Off, Cool. The conventional case goes backward from Heat through Auto,
    // Cool and Off, and comes back to Heat on the fourth press, which skips Em Heat.
    const Case cases[] = {
        {"cooling only, forward from Cool lands on Off",
         4,
         kModeCool,
         key::Up,
         {kModeOff, kModeCool, kModeOff, kModeCool}},
        {"heating only has Heat and Off",
         2,
         kModeHeat,
         key::Up,
         {kModeOff, kModeHeat, kModeOff, kModeHeat}},
        {"conventional, backward: no Em Heat",
         1,
         kModeHeat,
         key::Down,
         {kModeAuto, kModeCool, kModeOff, kModeHeat}},
        {"heat pump with emergency heat has all five",
         6,
         kModeAuto,
         key::Up,
         {kModeEmHeat, kModeHeat, kModeOff, kModeCool}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case resets and restarts the firmware so that the previous case's equipment and
        // mode do not carry over.
        PowerOnReset(dev);
        FirmwareStart(dev);
        LeaveClockEntry();
        Equipment(c.type, c.start);
        OpenSystemFan();
        // The screen opens with the candidate equal to the mode set up by Equipment.
        EXPECT_EQ(Candidate(), c.start);
        for (const uint8_t want : c.want) {
            Press(c.code);
            EXPECT_EQ(Candidate(), want);
        }
    }
}

TEST_F(SystemFanTest, TheSystemKeyFirstSelectsTheFieldThenStepsForward) {
    LeaveClockEntry();
    OpenSystemFan();
    // Moving to the fan field first shows that Soft1 selects the system field before it steps
    // anything.
    Press(key::Soft2);  // "Fan": the fan field
    EXPECT_EQ(dev.ui.systemFieldSelected, 0);
    Press(key::Soft1);
    EXPECT_EQ(dev.ui.systemFieldSelected, 1);
    // The first Soft1 only selects the field, so the candidate is still the stored Heat; the
    // second press steps forward to Off.
    EXPECT_EQ(Candidate(), kModeHeat);
    Press(key::Soft1);
    EXPECT_EQ(Candidate(), kModeOff);
}

TEST_F(SystemFanTest, TheChoiceIsAppliedOnDoneAndOnTheTimeOut) {
    for (const bool byTimeOut : {false, true}) {
        SCOPED_TRACE(byTimeOut ? "time-out" : "Done");
        PowerOnReset(dev);
        FirmwareStart(dev);
        LeaveClockEntry();
        OpenSystemFan();
        Press(key::Up);     // Off
        Press(key::Soft2);  // the fan field
        Press(key::Up);     // fan Auto
        // The changes so far are only candidates, so the stored mode is still Heat.
        EXPECT_EQ(StoredSystemMode(dev), kModeHeat) << "nothing applied yet";
        if (byTimeOut) {
            // After 88 ticks the screen is still open; the next tick times it out, and the
            // time-out applies the choices just as Done does.
            Tick(88);
            EXPECT_EQ(State(), uistate::SystemFan);
            Tick();
        } else {
            Press(key::Soft3);
        }
        EXPECT_EQ(State(), uistate::Home);
        EXPECT_EQ(StoredSystemMode(dev), kModeOff);
        EXPECT_EQ(StoredFanMode(dev), 1);
        // One more tick is needed before the home screen shows the new mode and fan segments.
        Tick();
        EXPECT_EQ(Mode(), homemode::HomeOff);
        EXPECT_TRUE(Shows(seg::ModeOff));
        EXPECT_TRUE(Shows(seg::FanAuto));
    }
}

TEST_F(SystemFanTest, AKeyRestartsTheFortyFiveSeconds) {
    LeaveClockEntry();
    OpenSystemFan();
    // With no key, 80 + 80 ticks would pass the 89-tick limit seen in the test above; the Down
    // press restarts the count, and after 90 ticks from the press the screen has left.
    Tick(80);
    Press(key::Down);
    Tick(80);
    EXPECT_EQ(State(), uistate::SystemFan);
    Tick(10);
    EXPECT_EQ(State(), uistate::Home);
}

TEST_F(SystemFanTest, ResetLeavesWithoutApplying) {
    LeaveClockEntry();
    OpenSystemFan();
    Press(key::Up);
    // The Reset event drops the candidate Off, so the stored mode stays Heat.
    dispatchUiEvent(dev, kEventReset);
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(StoredSystemMode(dev), kModeHeat);
}

TEST_F(SystemFanTest, ChangeoverSwitchNarrowsTheChoice) {
    LeaveClockEntry();
    SetParam(param::EquipmentType, 8);
    SetParam(param::RemoteInput, 3);  // switch A sets Cool, B sets Heat
    // Two ticks let the new parameters take effect before the screen opens.
    Tick(2);
    OpenSystemFan();
    EXPECT_EQ(Candidate(), kModeHeat);
    Press(key::Up);
    EXPECT_EQ(Candidate(), kModeOff);
    Press(key::Up);
    EXPECT_EQ(Candidate(), kModeHeat) << "Heat and Off only while the switch is at B";

    // Moving the switch stores Cool at once, without the screen's Done, and reopens the candidates
    // from the new mode.
    Click(key::SwitchA);
    EXPECT_EQ(StoredSystemMode(dev), kModeCool);
    EXPECT_EQ(dev.ui.switchState, 1);
    EXPECT_EQ(Candidate(), kModeCool) << "the screen starts over";
    Press(key::Up);
    EXPECT_EQ(Candidate(), kModeOff);
    Press(key::Up);
    EXPECT_EQ(Candidate(), kModeCool) << "Off and Cool after switch A";
}

TEST_F(SystemFanTest, FanSpeedsOfMultiSpeedFans) {
    struct Case {
        const char* what;
        uint8_t type, autoOffered, fixed;
        // With three speeds and Auto the cycle is 1, 2, 3, 0. With two speeds and Auto it is 1, 2,
        // 0, and applying 2 sets autoFanSpeed. A fixed speed pins the candidate at 3.
        uint8_t want[5];  // the candidate after each Up from speed 0
        bool autoAtEnd;   // autoFanSpeed after applying the last
    };
    const Case cases[] = {
        {"three speeds", 7, 0, 0, {1, 2, 0, 1, 2}, false},
        {"three speeds and Auto", 7, 1, 0, {1, 2, 3, 0, 1}, false},
        {"two speeds and Auto", 10, 1, 0, {1, 2, 0, 1, 2}, true},
        {"two speeds", 11, 0, 0, {1, 0, 1, 0, 1}, false},
        {"speed fixed by the installer: Auto", 7, 1, 1, {3, 3, 3, 3, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PowerOnReset(dev);
        FirmwareStart(dev);
        LeaveClockEntry();
        SetParam(param::EquipmentType, c.type);
        SetParam(param::AutoFanSpeedOffered, c.autoOffered);
        SetParam(param::FanSpeedFixed, c.fixed);
        Tick(2);
        OpenSystemFan();
        Press(key::Soft2);  // the fan field
        for (const uint8_t want : c.want) {
            // cycleFan is called directly rather than through the arrow keys, so each step moves
            // by exactly one.
            cycleFan(dev, +1);
            EXPECT_EQ(dev.ui.candidateFanSpeed, want);
        }
        // Feeding the key and its release without a tick applies the choice; the checks then run
        // before a tick can act on it.
        KeyInput(dev, key::Soft3);  // "Done", read before the fan logic runs on Auto
        KeyInput(dev, key::Release);
        // The stored speed is always the last candidate shown.
        EXPECT_EQ(StoredFanSpeed(dev), c.want[4]);
        EXPECT_EQ(dev.control.fan.autoFanSpeed, c.autoAtEnd ? 1 : 0);
    }
}

TEST_F(SystemFanTest, AutoSpeedInForceIsTheStartingCandidate) {
    LeaveClockEntry();
    SetParam(param::EquipmentType, 9);
    SetParam(param::AutoFanSpeedOffered, 1);
    Tick(2);
    SetFanSpeed(dev, 1);  // the speed Auto runs at
    dev.control.fan.autoFanSpeed = 1;
    OpenSystemFan();
    // Because autoFanSpeed is set, the screen opens on candidate 3 rather than on the stored speed
    // 1.
    EXPECT_EQ(dev.ui.candidateFanSpeed, 3);
}

TEST_F(SystemFanTest, NonProgrammableUnitsChooseTheFanOnTheirOwnScreen) {
    LeaveClockEntry();
    // Schedule type 0 makes the unit non-programmable, which gives the manual home mode.
    SetParam(param::ScheduleType, 0);
    Tick(2);
    ASSERT_EQ(Mode(), homemode::HomeManual);
    EXPECT_TRUE(Shows(seg::LabelFan));
    EXPECT_TRUE(Shows(seg::LabelSystem));
    EXPECT_FALSE(Shows(seg::LabelSystemFan)) << "soft key 1 reads System alone";

    Press(key::Soft2);  // "Fan"
    ASSERT_EQ(State(), uistate::FanOnly);
    Press(key::Up);
    EXPECT_EQ(dev.ui.candidateFanMode, 1);
    // lastFanDirection records the sign of the most recent arrow: +1 for Up, -1 for Down.
    EXPECT_EQ(dev.ui.lastFanDirection, 1);
    Press(key::Down);
    EXPECT_EQ(dev.ui.lastFanDirection, -1);
    Press(key::Soft2);
    // Done returns home and stores fan mode 1.
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(StoredFanMode(dev), 1);

    // On the system screen of a non-programmable unit the fan key does nothing.
    Press(key::Soft1);
    ASSERT_EQ(State(), uistate::SystemFan);
    Press(key::Soft2);
    // Soft2 leaves the system field selected (1) instead of moving to the fan field.
    EXPECT_EQ(dev.ui.systemFieldSelected, 1);
}

}  // namespace
