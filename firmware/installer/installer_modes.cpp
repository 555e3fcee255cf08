/*
 * Handles the installer's key events: moving through the offered items, committing each edited
 * value as it is left, entering the output test, and handing the unit back to normal operation. An
 * item move commits itemValue, searches with itemOffered, then reloads with loadItem. Past the end
 * of the items, the full setup enters the output test when the ROM test-mode flag is set and
 * otherwise wraps. Test moves reset the level and fall back to the item list past either end.
 * Leaving stores the current item and restarts tasks before Home.
 */
#include "installer/installer_modes.h"

#include "clock/clock.h"
#include "config/config_rom.h"
#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/control_loop.h"
#include "control/fan_valve.h"
#include "control/outputs.h"
#include "device.h"
#include "installer/installer_items.h"
#include "installer/item_editor.h"
#include "installer/output_test.h"
#include "kernel/events.h"
#include "kernel/tasks.h"
#include "occupancy/holds.h"
#include "ui/home_mode.h"
#include "ui/remote_switch.h"
#include "ui/ui_states.h"

namespace {

// Only Soft1 and Soft2 reach the callers, so anything but Soft2 means backward.
bool Forward(uint32_t event) { return event == kEventSoft2; }

uint32_t FirstOfferedItemFrom(Device& dev, uint32_t from) {
    for (uint32_t j = from; j < kInstallerItemCount; ++j)
        if (itemOffered(dev, j)) return j;
    return kNoItem;
}

// A from of -1, as when itemIndex is 0, skips the loop and gives kNoItem.
uint32_t LastOfferedItemFrom(Device& dev, int32_t from) {
    if (from >= int32_t(kInstallerItemCount)) from = kInstallerItemCount - 1;
    for (int32_t j = from; j >= 0; --j)
        if (itemOffered(dev, uint32_t(j))) return uint32_t(j);
    return kNoItem;
}

uint32_t FirstOfferedItem(Device& dev) { return FirstOfferedItemFrom(dev, 0); }
uint32_t LastOfferedItem(Device& dev) { return LastOfferedItemFrom(dev, kInstallerItemCount - 1); }

// Moves itemIndex to the next offered item. Past either end the short setup wraps around;
// the full setup answers false and leaves the index.
bool NextItem(Device& dev, bool backward) {
    InstallerRecord& inst = dev.installer;
    const uint32_t j = backward ? LastOfferedItemFrom(dev, int32_t(inst.itemIndex) - 1)
                                : FirstOfferedItemFrom(dev, inst.itemIndex + 1);
    if (j != kNoItem) {
        inst.itemIndex = j;
        return true;
    }
    // The short variant wraps here, so PastEndOfItems is reached only from other variants.
    if (inst.setupVariant != 1) return false;
    inst.itemIndex = backward ? LastOfferedItem(dev) : FirstOfferedItem(dev);
    return true;
}

void CommitItem(Device& dev) {
    // A value the parameter refuses is simply not stored.
    SetParameter(dev, itemParameter(dev.installer.itemIndex), dev.installer.itemValue);
}

// Switches on the test group's outputs at the current testLevel, which callers leave as it is.
void EnterTest(Device& dev, uint32_t test) {
    dev.installer.testIndex = test;
    setTest(dev, testGroup(test), uint8_t(dev.installer.testLevel));
}

// The value is committed first, so that restartAfterSetup rebuilds the date from date items that
// are already stored.
uint32_t LeaveSetup(Device& dev) {
    CommitItem(dev);
    ResumeAfterSetup(dev);
    restartAfterSetup(dev);
    goHome(dev);
    StartChangeoverSwitch(dev);
    return uistate::Home;
}

// Go Back before the first item or Next after the last one.
uint32_t PastEndOfItems(Device& dev, bool backward, uint32_t state) {
    if (rom::ReadU8(rom::kTestModeFlag) != 0) {
        restartAfterSetup(dev);
        // Go Back enters the last offered test and Next enters the first. Each test checked on the
        // way refreshes its maximum level.
        EnterTest(dev, backward ? lastTestFrom(dev, kOutputTestCount - 1) : firstTestFrom(dev, 0));
        return uistate::InstallerTest;
    }
    dev.installer.itemIndex = backward ? LastOfferedItem(dev) : FirstOfferedItem(dev);
    loadItem(dev, dev.installer.itemIndex);
    return state;
}

// Up and Down in the test: the level moves within 0..the test's highest level.
void StepTestLevel(Device& dev, int8_t delta) {
    InstallerRecord& inst = dev.installer;
    const uint32_t test = inst.testIndex;
    // The ceiling is whatever testOffered last wrote. On a three-speed fan, Up at level 3 stays at
    // 3, and Down at level 0 stays at 0.
    const int32_t maxLevel = test < kOutputTestCount ? inst.testMaxLevel[test] : 0;
    int32_t level = inst.testLevel + delta;
    if (level > maxLevel) level = maxLevel;
    if (level < 0) level = 0;
    inst.testLevel = int8_t(level);
    setTest(dev, testGroup(test), uint8_t(level));
    setTestFanSpeed(dev, uint8_t(level), 1, uint8_t(test));
}

// Go Back and Next in the test: the neighbouring offered test at level 0, or back to the
// item list past either end.
uint32_t MoveTest(Device& dev, bool backward) {
    InstallerRecord& inst = dev.installer;
    const uint32_t current = inst.testIndex;
    uint32_t state = uistate::InstallerTest;
    // Every test move starts at level 0. The fan speed call below is made for the test being left.
    inst.testLevel = 0;
    const uint32_t t = backward ? lastTestFrom(dev, int32_t(current) - 1)
                                : firstTestFrom(dev, int32_t(current) + 1);
    // With no neighbouring test, the outputs are switched off and control returns to
    // InstallerSetup. Go Back lands on the last item and Next lands on the first.
    if (t == kNoTest) {
        setTest(dev, 0, 0);
        inst.itemIndex = backward ? LastOfferedItem(dev) : FirstOfferedItem(dev);
        loadItem(dev, inst.itemIndex);
        state = uistate::InstallerSetup;
    } else {
        setTest(dev, testGroup(t), 0);
        inst.testIndex = t;
    }
    setTestFanSpeed(dev, 0, 1, uint8_t(current));
    return state;
}

}  // namespace

void InitInstaller(Device& dev) {
    dev.installer.installerActive = 0;
    dev.installer.testLevel = 0;
}

// The variant is stored before the first search because itemOffered picks its level bit from it.
void EnterInstallerSetup(Device& dev, uint32_t variant) {
    dev.installer.setupVariant = variant;
    selectFirstInstallerItem(dev);
    dev.installer.installerActive = 1;
}

void ResumeAfterSetup(Device& dev) {
    dev.installer.installerActive = 0;
    // With 0 ticks, StartTask stops the guard timer; the other rows run one tick later.
    StartTask(dev, Task::ScheduleGuardTimer, 0);
    StartTask(dev, Task::ControlRunTask, 1);
    StartTask(dev, Task::KeypadLockTask, 1);
    StartTask(dev, Task::RelayRefreshTask, 1);
    // If the stored mode is refused, the unit falls back to Off.
    if (!SetSystemMode(dev, StoredSystemMode(dev), 0)) SetSystemMode(dev, kModeOff, 1);
    if (!HasFan(dev)) SetFanMode(dev, 1);
}

void selectFirstInstallerItem(Device& dev) {
    dev.installer.itemIndex = FirstOfferedItem(dev);
    loadItem(dev, dev.installer.itemIndex);
}

void restartAfterSetup(Device& dev) {
    StartTask(dev, Task::ScheduleTask, 1);
    StartTask(dev, Task::SensePeriodTask, 1);
    refreshOutputs(dev);
    resetControl(dev);
    StartTask(dev, Task::ControlRunTask, 1);
    SetDateFromParameters(dev);
}

uint32_t installerSetupEvent(Device& dev, uint32_t event) {
    InstallerRecord& inst = dev.installer;
    const uint32_t state = dev.ui.UiState;
    switch (event) {
        case kEventDown:
        case kEventUp:  // nothing is stored until the item is left
            editItem(dev, inst.itemIndex, event == kEventDown ? kStepDown : kStepUp);
            computeItemViews(dev, inst.itemIndex);
            return state;
        case kEventSoft1:  // "Go Back"
        case kEventSoft2:  // "Next"
            CommitItem(dev);
            if (NextItem(dev, !Forward(event))) {
                loadItem(dev, inst.itemIndex);
                return state;
            }
            return PastEndOfItems(dev, !Forward(event), state);
        case kEventSoft3:  // "Done"
        case kEventTimeout:
            return LeaveSetup(dev);
        case kEventInstaller:  // the versions, from the full setup only
            if (inst.setupVariant != 0) return state;
            CommitItem(dev);
            inst.firmwareView = 1;
            return uistate::InstallerView;
        default:
            return state;
    }
}

uint32_t installerTestEvent(Device& dev, uint32_t event) {
    InstallerRecord& inst = dev.installer;
    switch (event) {
        case kEventUp:
            StepTestLevel(dev, 1);
            return uistate::InstallerTest;
        case kEventDown:
            // The fan speed is applied for the level being left, then again by StepTestLevel for
            // the lowered level.
            setTestFanSpeed(dev, uint8_t(inst.testLevel), 1, uint8_t(inst.testIndex));
            StepTestLevel(dev, -1);
            return uistate::InstallerTest;
        case kEventSoft1:  // "Go Back"
        case kEventSoft2:  // "Next"
            return MoveTest(dev, !Forward(event));
        case kEventSoft3:  // "Done"
        case kEventTimeout:
            // Normal running is restored before the test is ended with group 0 at level 0.
            ResumeAfterSetup(dev);
            inst.testLevel = 0;
            setTest(dev, 0, 0);
            goHome(dev);
            return uistate::Home;
        default:
            return uistate::InstallerTest;
    }
}

uint32_t installerViewEvent(Device& dev, uint32_t event) {
    switch (event) {
        case kEventSoft3:
            // Both exits return to InstallerSetup, not the short variant, since this view is
            // opened only from the full setup.
            return uistate::InstallerSetup;
        case kEventTimeout:
            // The time-out used up the inactivity timer: start it again, so that a setup
            // nobody returns to still ends by its own time-out and the unit runs again.
            StartTask(dev, Task::UiTimeoutTask, kInstallerRearmTicks);
            return uistate::InstallerSetup;
        case kEventSoft1:
        case kEventSoft2:  // the other version
            // Toggles between 1 and 0; any other stored value becomes 1.
            dev.installer.firmwareView = dev.installer.firmwareView == 1 ? 0 : 1;
            return uistate::InstallerView;
        default:
            return uistate::InstallerView;
    }
}
