// The dispatch frame: start, setup required, the installer's entry and exit, and states
// out of range.
#include <vector>

#include "config/store.h"
#include "display/refresh.h"
#include "core/lcd_reader.h"
#include "display/glyphs.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"
#include "support/ui_fixture.h"

namespace {

using DispatcherTest = UiTest;

// Start-up has already taken the state to Home, so resetUi puts it back to Start; one refresh-task
// draw and then a refresh event must move it on again.
TEST_F(DispatcherTest, TheResetEventLeavesStartForHome) {
    EXPECT_EQ(State(), uistate::Home) << "start-up delivered it";
    EXPECT_EQ(Mode(), homemode::ClockLostDate);
    EXPECT_EQ(TaskCount(dev, Task::DisplayRefreshTask), 1u);

    resetUi(dev);
    EXPECT_EQ(State(), uistate::Start);
    DisplayRefreshTask(dev);
    // The list is compared whole, so these three frame segments must come in the order
    // LitSegmentNumbers yields them, and no other segment may be lit.
    EXPECT_EQ(LitSegmentNumbers(dev),
              (std::vector<uint32_t>{seg::FrameSoftKey2, seg::FrameSoftKey1, seg::FrameSoftKey3}))
        << "Start draws the frames only";
    dispatchUiEvent(dev, kEventRefresh);
    EXPECT_EQ(State(), uistate::Home);
}

// With the state out of range, the dispatcher falls back to Home and drops the Up. On the home
// screen that Up would otherwise open the set point override.
TEST_F(DispatcherTest, AStateOutOfRangeGoesHome) {
    LeaveClockEntry();
    dev.ui.UiState = 42;
    dispatchUiEvent(dev, kEventUp);
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(Mode(), homemode::HomeSchedule) << "the event itself is not handled";
}

// With the setup state at 0, every listed event leaves the screen on SetupRequired, Refresh and
// Reset among them. Only the hidden installer key leaves it, and it needs no system screen here.
TEST_F(DispatcherTest, WhileSetupIsRequiredOnlyTheInstallerKeysAct) {
    LeaveClockEntry();
    SetSetupState(dev, 0);
    for (const uint32_t event : {kEventUp, kEventSoft1, kEventSoft3, kEventTimeout, kEventRefresh,
                                 kEventSwitchA, kEventReset}) {
        dispatchUiEvent(dev, event);
        EXPECT_EQ(State(), uistate::SetupRequired) << event;
    }
    EXPECT_EQ(TaskCount(dev, Task::UiTimeoutTask), 0u) << "and no timer runs";

    Click(key::Installer);
    EXPECT_EQ(State(), uistate::InstallerSetup);
    EXPECT_EQ(dev.installer.installerActive, 1);
    // Leaving before the equipment type was reached returns to the same screen.
    Press(key::Soft3);
    EXPECT_EQ(State(), uistate::SetupRequired);
    EXPECT_EQ(dev.installer.installerActive, 0);
}

TEST_F(DispatcherTest, TheInstallerIsEnteredFromTheSystemScreen) {
    LeaveClockEntry();
    Click(key::Installer);
    EXPECT_EQ(State(), uistate::Home) << "not from the home screen";

    Press(key::Soft1);
    ASSERT_EQ(State(), uistate::SystemFan);
    Click(key::Installer);
    EXPECT_EQ(State(), uistate::InstallerSetup);
    EXPECT_EQ(dev.installer.installerActive, 1);
    EXPECT_EQ(effectiveSystemMode(dev), kModeOff);
    EXPECT_EQ(dev.installer.setupVariant, 0u);
    // Six hundred counts for five minutes make each count half a second, which is why Tick(87)
    // below runs the 44 s out.
    EXPECT_EQ(TaskCount(dev, Task::UiTimeoutTask), 600u) << "five minutes";
    // Auto-repeat entries 2 and 3 are switched on for the installer, and the end of this test
    // checks that the timeout switches them off again.
    EXPECT_EQ(dev.keypad.autoRepeat[2], 1);
    EXPECT_EQ(dev.keypad.autoRepeat[3], 1);

    Press(key::Up);
    EXPECT_EQ(TaskCount(dev, Task::UiTimeoutTask), 87u) << "44 s after each key";
    Tick(87);
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(dev.installer.installerActive, 0);
    EXPECT_EQ(dev.keypad.autoRepeat[2], 0);
    EXPECT_EQ(dev.keypad.autoRepeat[3], 0);
}

TEST_F(DispatcherTest, TheSecondInstallerEntryOpensTheShortSetup) {
    LeaveClockEntry();
    Press(key::Soft1);
    KeyInput(dev, key::Installer);
    KeyInput(dev, key::Soft2);  // before the hidden key's hold event
    Tick();
    KeyInput(dev, key::Release);
    // Soft2 arrives while the Installer code still waits for its hold event, which picks the short
    // setup: setupVariant 1, against 0 for the full one.
    EXPECT_EQ(State(), uistate::InstallerSetupAlt);
    EXPECT_EQ(dev.installer.setupVariant, 1u);
}

TEST_F(DispatcherTest, AnEventThatChangesTheStateClearsTheDeadbandNotice) {
    LeaveClockEntry();
    Press(key::Soft1);
    // The notice is set by hand. Up keeps the system screen and so keeps the notice, while Soft3
    // moves to Home and clears it.
    dev.ui.deadbandNotice = 1;
    Press(key::Up);
    EXPECT_EQ(dev.ui.deadbandNotice, 1) << "same state";
    Press(key::Soft3);
    EXPECT_EQ(dev.ui.deadbandNotice, 0);
}

}  // namespace
