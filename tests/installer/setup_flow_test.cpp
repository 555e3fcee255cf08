// Installer setup driven through the keys: the item list, the way into the output test,
// the version view, and what leaving setup does to the running unit.
#include <vector>

#include "clock/calendar.h"
#include "control/control_loop.h"
#include "support/installer_fixture.h"

namespace {

using SetupFlowTest = InstallerFixture;

// Next is pressed until item 720 appears, and the 50-entry cap ends the loop if it never does. The
// list of items shown is the one the default equipment type offers, in order. After the list, Next
// from 720 enters the output test. Up raises the cooling test from level 0 to 1, and the relay
// follows within 4 ticks. A second Up stays at 1. Done from inside the test goes straight Home,
// and the relay is off 4 ticks later.
TEST_F(SetupFlowTest, TheFullSetupWalksEveryOfferedItemIntoTheCoolingTest) {
    EnterSetup();
    const std::vector<int> expected = {120, 130, 140, 150, 160, 170, 180, 185, 220, 240, 280,
                                       300, 310, 320, 330, 340, 535, 540, 580, 600, 610, 640,
                                       660, 670, 680, 685, 690, 695, 700, 710, 720};
    std::vector<int> shown = {Item()};
    while (Item() != 720 && shown.size() < 50) {
        Press(key::Soft2);  // "Next"
        shown.push_back(Item());
    }
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(Shows(seg::LabelGoBack) && Shows(seg::LabelNext) && Shows(seg::LabelDone));

    // Next on the last item, 720, leads into the first test rather than back to item 120.
    Press(key::Soft2);
    ASSERT_EQ(State(), uistate::InstallerTest);
    EXPECT_EQ(dev.installer.testIndex, outtest::Cooling);
    EXPECT_EQ(dev.installer.testLevel, 0);
    Tick(4);
    EXPECT_FALSE(RelayOn(out::Cool1)) << "level 0 runs nothing";

    Press(key::Up);
    EXPECT_EQ(dev.installer.testLevel, 1);
    Tick(4);
    EXPECT_TRUE(RelayOn(out::Cool1));
    Press(key::Up);
    EXPECT_EQ(dev.installer.testLevel, 1) << "one cooling stage";

    Press(key::Soft3);  // "Done"
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(dev.installer.installerActive, 0);
    Tick(4);
    EXPECT_FALSE(RelayOn(out::Cool1));
    EXPECT_EQ(dev.control.loop.testActive, 0);
}

// The short setup offers nine items, and Next from 640 wraps to 120. Go Back from 120 wraps the
// other way, to 640, with no tests in between. In this alternate state the installer event changes
// nothing, whether it comes from the hidden key or is dispatched straight to the UI.
TEST_F(SetupFlowTest, TheShortSetupWrapsAroundAndIgnoresTheHiddenKey) {
    EnterShortSetup();
    const std::vector<int> expected = {120, 130, 140, 150, 160, 320, 330, 540, 640, 120};
    std::vector<int> shown = {Item()};
    for (size_t i = 1; i < expected.size(); ++i) {
        Press(key::Soft2);
        shown.push_back(Item());
    }
    EXPECT_EQ(shown, expected);
    Press(key::Soft1);  // "Go Back" from the first item
    EXPECT_EQ(Item(), 640);
    EXPECT_EQ(State(), uistate::InstallerSetupAlt);

    ClickHiddenKey();
    EXPECT_EQ(State(), uistate::InstallerSetupAlt);
    dispatchUiEvent(dev, kEventInstaller);  // even if it got through
    EXPECT_EQ(State(), uistate::InstallerSetupAlt);
}

// Each case powers on afresh so only the equipment type differs. Go Back from the first item lands
// on that type's last test. For type 4 that is the fan test, because its list ends before heating.
TEST_F(SetupFlowTest, GoBackFromTheFirstItemEntersTheLastOfferedTest) {
    struct Case {
        uint8_t type;
        uint32_t lastTest;
    };
    for (const Case c : {Case{1, outtest::Heating}, Case{6, outtest::EmHeat},
                         Case{9, outtest::EmHeat}, Case{4, outtest::Fan}}) {
        PowerOnReset(dev);
        FirmwareStart(dev);
        SetParam(param::EquipmentType, c.type);
        EnterSetup();
        Press(key::Soft1);
        EXPECT_EQ(State(), uistate::InstallerTest) << int(c.type);
        EXPECT_EQ(dev.installer.testIndex, c.lastTest) << int(c.type);
    }
}

// The three Go Backs run from item 120 into the last test (heating), then to fan, then to cooling.
// A fourth Go Back leaves the tests for the last item, 720.
TEST_F(SetupFlowTest, TheTestsLeadBackToTheItemsAtEitherEnd) {
    EnterSetup();  // type 1: cooling, fan, heating
    Press(key::Soft1);
    ASSERT_EQ(dev.installer.testIndex, outtest::Heating);
    Press(key::Soft2);  // "Next" after the last test
    EXPECT_EQ(State(), uistate::InstallerSetup);
    EXPECT_EQ(Item(), 120);

    Press(key::Soft1);
    Press(key::Soft1);
    Press(key::Soft1);
    ASSERT_EQ(dev.installer.testIndex, outtest::Cooling);
    Press(key::Soft1);  // "Go Back" before the first test
    EXPECT_EQ(State(), uistate::InstallerSetup);
    EXPECT_EQ(Item(), 720);
}

// Up edits only the shown set point: two presses from 0 show "2" while the parameter still reads
// 0. Leaving the item stores the value, whether by Go Back, Next, Done or the time-out. The
// time-out also returns Home.
TEST_F(SetupFlowTest, AValueIsStoredOnlyWhenTheItemIsLeft) {
    EnterSetup();
    GoToItem(670);  // keypad lockout
    Press(key::Up);
    Press(key::Up);
    EXPECT_EQ(SetPoint(), "2");
    EXPECT_EQ(GetParameter(dev, param::KeypadLockout), 0) << "not yet";
    Press(key::Soft1);  // "Go Back" stores it too
    EXPECT_EQ(GetParameter(dev, param::KeypadLockout), 2);
    EXPECT_EQ(Item(), 660);

    GoToItem(535);  // longest override
    Press(key::Up);
    Tick(88);  // the time-out stores and leaves
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(GetParameter(dev, param::OverrideLimit), 4);
}

// The year moves from 08 to 09. Done stores it and rebuilds the day count, so the calendar reads
// year 9 with the fixture's 16 June kept.
TEST_F(SetupFlowTest, EditingTheYearAndLeavingRecomputesTheDayCount) {
    EnterSetup();
    GoToItem(130);
    EXPECT_EQ(SetPoint(), "08");
    Press(key::Up);
    EXPECT_EQ(SetPoint(), "09");
    Press(key::Soft3);
    EXPECT_EQ(GetParameter(dev, param::Year), 9);
    const CalendarDate date = DayCountToCalendarDate(dev.clock.dayCount);
    EXPECT_EQ(date.year, 9);
    EXPECT_EQ(date.month, 6);
    EXPECT_EQ(date.day, 16);
}

// Up, Up, Down leaves type 2 on the display, but the parameter stays 1 until Done. Storing type 2
// turns the Cool mode off, since this type cannot run it. It also sets the fan mode to 1, auto
// changeover to 0 and the compressor minimum off time to 5.
TEST_F(SetupFlowTest, ANewEquipmentTypeRemapsTheRelaysAndDropsAModeItCannotRun) {
    EnterSetup();
    ASSERT_EQ(SetSystemMode(dev, kModeCool, 1), 1);
    GoToItem(170);
    Press(key::Up);  // type 2: heating only, no fan
    Press(key::Up);
    Press(key::Down);
    EXPECT_EQ(SetPoint(), "2");
    EXPECT_EQ(GetParameter(dev, param::EquipmentType), 1) << "not stored yet";
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(GetParameter(dev, param::EquipmentType), 2);
    EXPECT_EQ(StoredSystemMode(dev), kModeOff);
    EXPECT_EQ(StoredFanMode(dev), 1) << "no fan: auto";
    EXPECT_EQ(GetParameter(dev, param::AutoChangeover), 0);
    EXPECT_EQ(GetParameter(dev, param::CompressorMinOff), 5);

    // Heat now runs on the relay the type-2 table gives the first heat stage.
    ASSERT_EQ(SetSystemMode(dev, kModeHeat, 1), 1);
    // With the room at 60 F and no fan run-ahead, a control run armed for the next tick has 20
    // ticks to call for heat. Every relay except Heat1's and the valve's must then be off. The
    // valve's relay is left unchecked.
    SetParam(param::FanRunAhead, 0);
    dev.sensing.roomTemperature = F(60);
    StartTask(dev, Task::ControlRunTask, 1);
    Tick(20);
    EXPECT_TRUE(RelayOn(out::Heat1));
    for (uint8_t r = 0; r < kRelayCount; ++r) {
        if (r != relayOfOutput(dev, out::Heat1) && r != relayOfOutput(dev, out::Valve)) {
            EXPECT_EQ(dev.control.relays[r].state, 0) << "relay " << int(r);
        }
    }
}

// Both parameters are moved off their defaults first so the reset has something to undo. Setting
// item 710 to 1 and pressing Next runs the reset before Done is pressed, so the defaults are
// already back at item 720. Item 710 itself reads 0 again. The date survives the reset as 16 June
// of year 8, not the default 15th, and the setup state stays 1.
TEST_F(SetupFlowTest, AFactoryResetRestoresTheDefaultsAndKeepsTheDate) {
    SetParam(param::DisplayScale, 1);
    SetParam(param::HeatRampRate, 12);
    EnterSetup();  // 16 June 2008; the factory default is the 15th
    GoToItem(710);
    EXPECT_EQ(SetPoint(), "0");
    Press(key::Up);
    Press(key::Soft2);
    EXPECT_EQ(Item(), 720);
    EXPECT_EQ(GetParameter(dev, param::DisplayScale), 0) << "back to Fahrenheit";
    EXPECT_EQ(GetParameter(dev, param::HeatRampRate), 5);
    EXPECT_EQ(GetParameter(dev, param::FactoryReset), 0) << "a command, not a setting";
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::Home);
    const CalendarDate date = DayCountToCalendarDate(dev.clock.dayCount);
    EXPECT_EQ(date.year, 8);
    EXPECT_EQ(date.month, 6);
    EXPECT_EQ(date.day, 16);
    EXPECT_EQ(GetParameter(dev, param::DayOfMonth), 16);
    EXPECT_EQ(SetupState(dev), 1);
}

// Both cases use equipment type 8 with mode Off and holds of 50 F and 95 F. Schedule type 0 with
// remote input 3 should start in heat. Schedule type 4 with remote input 4 should start in cool.
// One tick computes the active set points, which are recorded before Done. After Done they become
// a permanent hold in the switch's mode, and switchState is cleared.
TEST_F(SetupFlowTest, AChangeoverSwitchStartsTheUnitOnAHoldInItsMode) {
    struct Case {
        uint8_t scheduleType;
        uint8_t remote;
        uint8_t mode;
    };
    for (const Case c : {Case{0, 3, kModeHeat}, Case{4, 4, kModeCool}}) {
        PowerOnReset(dev);
        FirmwareStart(dev);
        SetParam(param::EquipmentType, 8);
        SetParam(param::ScheduleType, c.scheduleType);
        SetParam(param::RemoteInput, c.remote);
        EnterSetup();
        ASSERT_EQ(SetSystemMode(dev, kModeOff, 1), 1);
        SetHoldHeat(dev, F(50));
        SetHoldCool(dev, F(95));
        dev.ui.switchState = 1;
        Tick();
        const int16_t activeHeat = dev.schedule.active.activeHeat;
        const int16_t activeCool = dev.schedule.active.activeCool;
        dispatchUiEvent(dev, kEventSoft3);
        EXPECT_EQ(State(), uistate::Home);
        EXPECT_EQ(StoredSystemMode(dev), c.mode) << int(c.remote);
        EXPECT_EQ(HoldType(dev), kHoldPermanent) << int(c.remote);
        EXPECT_EQ(HoldHeat(dev), activeHeat) << int(c.remote);
        EXPECT_EQ(HoldCool(dev), activeCool) << int(c.remote);
        EXPECT_EQ(dev.ui.switchState, 0);
    }
}

// Opening the version view from an item stores that item's pending value, here 4, on the way in.
// Soft2 and Soft1 move firmwareView between 0 and 1. Up does nothing in the view. Done returns to
// the same item, which shows the stored value.
TEST_F(SetupFlowTest, TheHiddenKeyShowsTheVersionsAndDoneReturnsToTheItem) {
    EnterSetup();
    GoToItem(535);
    Press(key::Up);
    ClickHiddenKey();
    ASSERT_EQ(State(), uistate::InstallerView);
    EXPECT_EQ(GetParameter(dev, param::OverrideLimit), 4) << "stored on the way";
    EXPECT_EQ(dev.installer.firmwareView, 1);
    Press(key::Soft2);
    EXPECT_EQ(dev.installer.firmwareView, 0);
    Press(key::Soft1);
    EXPECT_EQ(dev.installer.firmwareView, 1);
    Press(key::Up);
    EXPECT_EQ(State(), uistate::InstallerView);
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::InstallerSetup);
    EXPECT_EQ(Item(), 535);
    EXPECT_EQ(SetPoint(), "4");
}

// Counting from the Press, the view is still up after 86 more ticks and returns to the item on the
// next one. The setup then lasts 87 ticks and leaves on the 88th. The override limit stored on
// entering the view is still 4 at Home.
TEST_F(SetupFlowTest, TheVersionViewLeftAloneTimesOutBackToSetupAndThenHome) {
    EnterSetup();
    GoToItem(535);
    Press(key::Up);
    ClickHiddenKey();
    ASSERT_EQ(State(), uistate::InstallerView);
    Press(key::Soft2);  // a key on the view (and the tick after it): 44 s from the key
    Tick(86);
    ASSERT_EQ(State(), uistate::InstallerView);
    Tick();
    ASSERT_EQ(State(), uistate::InstallerSetup) << "the time-out returns to the item";
    EXPECT_EQ(Item(), 535);

    // Nobody comes back: the setup times out in turn and the unit runs again.
    Tick(87);
    EXPECT_EQ(State(), uistate::InstallerSetup);
    Tick();
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(dev.installer.installerActive, 0);
    EXPECT_EQ(GetParameter(dev, param::OverrideLimit), 4);
}

// With the setup state at 0, a key leads to SetupRequired. Leaving from item 160, which comes
// before the equipment type, returns there. Merely reaching item 170 sets the setup state to 1,
// even before Done, and Done then goes Home.
TEST_F(SetupFlowTest, LeavingTheFirstSetupBeforeTheEquipmentTypeKeepsItRequired) {
    LeaveClockEntry();
    SetSetupState(dev, 0);
    Press(key::Up);
    ASSERT_EQ(State(), uistate::SetupRequired);
    ClickHiddenKey();
    GoToItem(160);
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::SetupRequired);

    ClickHiddenKey();
    GoToItem(170);
    EXPECT_EQ(SetupState(dev), 1);
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::Home);
}

// The equipment type is written as a raw byte, so none of the setter's side effects run before
// ResumeAfterSetup. The resume alone drops cool to Off, sets the fan to 1 and arms the relay
// refresh, keypad lock and control run tasks.
TEST_F(SetupFlowTest, ResumeAfterSetupTurnsOffAModeTheEquipmentLacks) {
    dev.installer.installerActive = 1;
    ASSERT_EQ(SetSystemMode(dev, kModeCool, 1), 1);
    dev.config.parameters[param::EquipmentType] = 2;  // heat only, no fan
    SetFanMode(dev, 0);
    ResumeAfterSetup(dev);
    EXPECT_EQ(dev.installer.installerActive, 0);
    EXPECT_EQ(StoredSystemMode(dev), kModeOff);
    EXPECT_EQ(StoredFanMode(dev), 1);
    EXPECT_NE(TaskCount(dev, Task::RelayRefreshTask), 0u);
    EXPECT_NE(TaskCount(dev, Task::KeypadLockTask), 0u);
    EXPECT_NE(TaskCount(dev, Task::ControlRunTask), 0u);
}

}  // namespace
