/*
 * Picks the home screen's resting sub-mode and prepares the return to it; goHome takes its
 * sub-mode from homeModeFor, so each return re-derives it from the current clock, system mode and
 * hold type.
 */
#include "ui/home_mode.h"

#include "config/parameters.h"
#include "config/user_settings.h"
#include "device.h"
#include "kernel/events.h"
#include "kernel/tasks.h"
#include "keypad/keypad.h"
#include "ui/ui_states.h"

// The event argument is unused; every call also restarts UiPeriodicTask with 0, whatever sub-mode
// results.
uint32_t homeModeFor(Device& dev, uint32_t) {
    StartTask(dev, Task::UiPeriodicTask, 0);
    // A lost clock outranks Off and every hold type.
    if (dev.clock.notSet) return homemode::ClockLostDate;
    if (effectiveSystemMode(dev) == kModeOff) return homemode::HomeOff;
    switch (HoldType(dev)) {
        case kHoldTemporary:
            return homemode::HomeTempHold;
        case kHoldHoliday:
            return homemode::HomeHoliday;
        case kHoldPermanent:
            if (Programmable(dev)) return homemode::HomeSchedule;
            // Both switch flags must be set.
            if (dev.ui.switchUnoccupied && dev.ui.switchUnoccArmed)
                return homemode::HomeSwitchUnocc;
            return homemode::HomeManual;
        default:
            // No hold, or any other hold type, rests on the schedule.
            return homemode::HomeSchedule;
    }
}

void goHome(Device& dev) {
    dev.ui.HomeMode = homeModeFor(dev, kEventRefresh);
    StartTask(dev, Task::UiTimeoutTask, 0);
    SetSoftKeyRepeat(dev, 0);
    StartTask(dev, Task::DisplayRefreshTask, 1);
}
