/*
 * Routes each user-interface event to the handler for dev.ui.UiState and stores the state that
 * handler returns. While setup is incomplete and no installer session is active, dispatchUiEvent
 * first forces SetupRequired, then picks the handler. Afterwards it clears the deadband notice on
 * a transition or restarts the inactivity timer of an unchanged state. It always requests a
 * display refresh and updates the key enables. The task entry points at the end turn timer and
 * refresh ticks into timeout, periodic and refresh events.
 */
#include "ui/dispatcher.h"

#include "clock/clock.h"
#include "config/parameters.h"
#include "config/user_settings.h"
#include "device.h"
#include "installer/installer_modes.h"
#include "kernel/tasks.h"
#include "keypad/keypad.h"
#include "sensing/sensing.h"
#include "shared.h"
#include "ui/home_mode.h"
#include "ui/home_screen.h"
#include "ui/keypad_lockout.h"
#include "ui/remote_switch.h"
#include "ui/schedule_editing.h"
#include "ui/system_fan.h"
#include "ui/time_adjust.h"

namespace {

// ClockSet: clockHour and clockMinute were loaded when the state was entered. Returns the
// next state.
uint32_t ClockSetEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    switch (event) {
        // A timeout saves a changed time just as Done does.
        case kEventTimeout:
        case kEventSoft3:  // "Done": only a changed time is set, so the seconds keep running
            if (ui.clockChanged) SetTime(dev, ui.clockHour, U8(ui.clockMinute), 0);
            [[fallthrough]];
        case kEventReset:
        case kEventSoft1:  // "Go Back"
        case kEventNone:
            ui.clockChanged = 0;
            goHome(dev);
            return uistate::Home;
        case kEventDown:
        case kEventUp:
            // adjustTime edits only the UI copies of the hour and minute; SetTime runs only on
            // Done or a timeout.
            adjustTime(ui.clockMinute, ui.clockHour, SignedSlewStep(dev, event), kClockMode);
            ui.clockChanged = 1;
            return uistate::ClockSet;
        default:
            return uistate::ClockSet;
    }
}

uint32_t ApplySystemFan(Device& dev) {
    SetSystemMode(dev, dev.ui.candidateSystemMode, 1);  // refused if the equipment cannot
    applyFanChoice(dev);
    goHome(dev);
    return uistate::Home;
}

uint32_t SystemFanEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventReset:
        case kEventNone:
            // Unlike Done, this returns home without calling goHome.
            return uistate::Home;  // nothing applied
        case kEventSoft1:          // "System"
            // With any keypad lockout the fan field is deselected first. The first System press
            // only selects the system field, and later presses step the mode forward.
            if (GetParameter(dev, param::KeypadLockout) >= 1) ui.fanFieldSelected = 0;
            if (ui.systemFieldSelected == 0)
                ui.systemFieldSelected = 1;
            else
                stepSystemMode(dev, +1);
            break;
        case kEventDown:
        case kEventUp: {
            const int8_t direction = event == kEventUp ? 1 : -1;
            // Up and Down act on whichever field is selected: the system mode or the fan choice.
            if (ui.systemFieldSelected)
                stepSystemMode(dev, direction);
            else
                cycleFan(dev, direction);
            break;
        }
        case kEventSoft2:  // "Fan"
            ui.fanFieldSelected = 1;
            // The fan field is marked selected in any case. The fan only cycles, or the system
            // field is only deselected, on a programmable unit or with switchUnoccupied at 1, and
            // only when the unit has a fan.
            if ((Programmable(dev) || ui.switchUnoccupied == 1) && HasFan(dev)) {
                if (ui.systemFieldSelected)
                    ui.systemFieldSelected = 0;
                else
                    cycleFan(dev, +1);
            }
            break;
        case kEventSoft3:  // "Done"
            // Done cancels the pending inactivity timeout before applying; on kEventTimeout that
            // timer has already fired.
            StartTask(dev, Task::UiTimeoutTask, 0);
            return ApplySystemFan(dev);
        case kEventTimeout:
            return ApplySystemFan(dev);
        case kEventInstaller:
            enterInstaller(dev, 0);
            return uistate::InstallerSetup;
        case kEventInstallerAlt:
            enterInstaller(dev, 1);
            return uistate::InstallerSetupAlt;
        case kEventSwitchA:
            switchEventA(dev);
            prepareSystemFan(dev);
            if (SwitchHoldsUnoccupied(dev)) switchUnoccupiedStart(dev);
            break;
        case kEventSwitchB:
            switchEventBAndResume(dev);
            prepareSystemFan(dev);
            break;
        default:
            break;
    }
    return uistate::SystemFan;
}

uint32_t FanOnlyEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventReset:
        case kEventNone:
            return uistate::Home;
        case kEventDown:
            // The direction of the last fan step is kept: Down records -1, while Up and the Fan
            // key record +1.
            ui.lastFanDirection = -1;
            cycleFan(dev, -1);
            break;
        case kEventUp:
        case kEventSoft2:  // "Fan"
            ui.lastFanDirection = 1;
            cycleFan(dev, +1);
            break;
        case kEventSoft3:  // "Done"
            StartTask(dev, Task::UiTimeoutTask, 0);
            [[fallthrough]];
        case kEventTimeout:
            applyFanChoice(dev);
            goHome(dev);
            return uistate::Home;
        case kEventSwitchA:
            if (SwitchHoldsUnoccupied(dev)) switchUnoccupiedStart(dev);
            break;
        case kEventSwitchB:
            switchEventBAndResume(dev);
            break;
        default:
            break;
    }
    return uistate::FanOnly;
}

bool InstallerHandlesEvent(uint32_t event) {
    // Relies on the event numbering: every event from kEventDown through kEventInstaller, plus the
    // timeout, reaches the installer handlers.
    return event == kEventTimeout || (event >= kEventDown && event <= kEventInstaller);
}

// InstallerTest, InstallerSetup, InstallerSetupAlt. Leaving before the first setup is
// complete leads to SetupRequired, not home.
uint32_t InstallerEvent(Device& dev, uint32_t event) {
    const uint32_t state = dev.ui.UiState;
    // Reset and None leave without the SetupRequired check below.
    if (event == kEventReset || event == kEventNone) return uistate::Home;
    if (!InstallerHandlesEvent(event)) return state;
    const uint32_t next = state == uistate::InstallerTest ? installerTestEvent(dev, event)
                                                          : installerSetupEvent(dev, event);
    if (next == uistate::Home && SetupState(dev) == 0) {
        // Because UiState is written here, the dispatcher's epilogue sees no transition. It
        // therefore keeps deadbandNotice and restarts the timer with the installer rearm time
        // taken before the call.
        dev.ui.UiState = uistate::SetupRequired;
        return uistate::SetupRequired;
    }
    return next;
}

uint32_t InstallerViewEvent(Device& dev, uint32_t event) {
    switch (event) {
        case kEventTimeout:
        case kEventSoft1:
        case kEventSoft2:
        case kEventSoft3:
            return installerViewEvent(dev, event);
        default:
            // Other events leave the view as it is.
            return uistate::InstallerView;
    }
}

uint32_t SetupRequiredEvent(Device& dev, uint32_t event) {
    if (event == kEventInstaller) {
        enterInstaller(dev, 0);
        return uistate::InstallerSetup;
    }
    if (event == kEventInstallerAlt) {
        enterInstaller(dev, 1);
        return uistate::InstallerSetupAlt;
    }
    // Every other event, timeouts included, keeps the unit waiting for setup.
    return uistate::SetupRequired;
}

bool IsScheduleState(uint32_t state) {
    return state == uistate::SchedulePeriods || state == uistate::ScheduleDays ||
           (state >= uistate::SelectDays && state <= uistate::Saved);
}

// The inactivity time an unchanged state restarts; none on Start, Home (its sub-modes
// keep their own), Saved and SetupRequired.
uint32_t RearmTicks(uint32_t state) {
    if (state >= uistate::SchedulePeriods && state <= uistate::FanOnly && state != uistate::Saved)
        return kScreenTimeoutTicks;
    if (state >= uistate::InstallerTest && state <= uistate::InstallerView)
        return kInstallerRearmTicks;
    return 0;
}

}  // namespace

void resetUi(Device& dev) {
    dev.ui.UiState = uistate::Start;
    // The room reads 69.0 F until the first measurement, and the next dispatch sends Start home.
    PresetRoomTemperature(dev);
}

void enterInstaller(Device& dev, uint32_t variant) {
    StartTask(dev, Task::UiTimeoutTask, kInstallerEntryTicks);
    DayCountToDate(dev);
    EnterInstallerSetup(dev, variant);
    StartTask(dev, Task::ControlRunTask, 1);
    SetSoftKeyRepeat(dev, 1);
}

void dispatchUiEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    uint32_t newState = ui.UiState;
    if (SetupState(dev) == 0 && dev.installer.installerActive == 0) {
        ui.UiState = uistate::SetupRequired;
        newState = uistate::SetupRequired;
    }
    // The state is read after the forcing, so an event that arrives while setup is incomplete goes
    // to SetupRequiredEvent. The rearm time comes from this state before any handler can change
    // it.
    const uint32_t state = ui.UiState;
    const uint32_t rearm = RearmTicks(state);

    // An out-of-range state and Start both go home and drop the event.
    if (state >= uistate::Count) {
        goHome(dev);
        newState = uistate::Home;
    } else if (state == uistate::Start) {
        goHome(dev);
        newState = uistate::Home;
    } else if (state == uistate::Home) {
        newState = dispatchHomeEvent(dev, event);
    } else if (IsScheduleState(state)) {
        newState = dispatchScheduleEvent(dev, event);
    } else if (state == uistate::ClockSet) {
        newState = ClockSetEvent(dev, event);
    } else if (state == uistate::SystemFan) {
        newState = SystemFanEvent(dev, event);
    } else if (state == uistate::FanOnly) {
        newState = FanOnlyEvent(dev, event);
    } else if (state == uistate::InstallerView) {
        newState = InstallerViewEvent(dev, event);
    } else if (state >= uistate::InstallerTest && state <= uistate::InstallerSetupAlt) {
        newState = InstallerEvent(dev, event);
    } else {
        // Any state not matched above, SetupRequired among them, lands here.
        newState = SetupRequiredEvent(dev, event);
    }

    // Epilogue: an unchanged state restarts its inactivity timer; a transition set its own.
    if (ui.UiState != newState)
        ui.deadbandNotice = 0;
    else if (rearm != 0)
        StartTask(dev, Task::UiTimeoutTask, rearm);
    ui.UiState = newState;
    // Runs after every event, whatever the handler returned.
    StartTask(dev, Task::DisplayRefreshTask, 1);
    updateKeyEnables(dev);
}

void UiTimeoutTask(Device& dev) {
    dispatchUiEvent(dev, kEventTimeout);
}
// Delivers the same timeout event as UiTimeoutTask.
void SpareTimeoutTask(Device& dev) {
    dispatchUiEvent(dev, kEventTimeout);
}
void UiPeriodicTask(Device& dev) {
    dispatchUiEvent(dev, kEventPeriodic);
}
void UiRefreshTask(Device& dev) {
    dispatchUiEvent(dev, kEventRefresh);
}
