/*
 * Carries out what the remote switch input does, chosen by the RemoteInput parameter. A changeover
 * function turns the switch's two events into a system-mode change and records the position in
 * switchState, which systemModeRange reads. An unoccupied function saves the active setpoints in
 * savedHeat and savedCool and holds the switch setpoints permanently under HomeSwitchUnocc;
 * switchUnoccupiedEnd or FinishSwitchHold puts the saved pair back.
 */
#include "ui/remote_switch.h"

#include "config/parameters.h"
#include "config/user_settings.h"
#include "device.h"
#include "kernel/tasks.h"
#include "occupancy/holds.h"
#include "schedule/setpoint_limits.h"
#include "ui/keypad_lockout.h"

namespace {

constexpr uint8_t kSwitchDelayTwoMinutes = 2;
constexpr uint32_t kSwitchDelayTicks = 240;

// Both events come here: editSide follows the new mode, 1 for Cool and 0 otherwise, so the edited
// setpoint is the one the mode uses.
void Changeover(Device& dev, uint8_t mode, uint8_t position) {
    SetSystemMode(dev, mode, 1);
    dev.ui.holdEdit.editSide = mode == kModeCool ? 1 : 0;
    dev.ui.switchState = position;
}

}  // namespace

// A RemoteInput value other than the two changeover functions makes either event do nothing.
void switchEventA(Device& dev) {
    const uint8_t function = GetParameter(dev, param::RemoteInput);
    if (function == remote::ChangeoverCoolOnA) Changeover(dev, kModeCool, 1);
    if (function == remote::ChangeoverHeatOnA) Changeover(dev, kModeHeat, 1);
}

void switchEventB(Device& dev) {
    const uint8_t function = GetParameter(dev, param::RemoteInput);
    if (function == remote::ChangeoverCoolOnA) Changeover(dev, kModeHeat, 0);
    if (function == remote::ChangeoverHeatOnA) Changeover(dev, kModeCool, 0);
}

void switchEventBAndResume(Device& dev) {
    if (SwitchChangesOver(dev)) switchEventB(dev);
    if (SwitchHoldsUnoccupied(dev)) switchUnoccupiedEnd(dev);
}

// Unarmed with the delay parameter at its two-minute value, the call only starts the timer and
// returns; SwitchDelayTask sets the arm flag first, so its own call gets past this block. With
// system mode Off the flag stays armed, but nothing is saved or held.
void switchUnoccupiedStart(Device& dev) {
    UiRecord& ui = dev.ui;
    if (!ui.switchUnoccArmed) {
        if (GetParameter(dev, param::SwitchDelay) == kSwitchDelayTwoMinutes) {
            StartTask(dev, Task::SwitchDelayTask, kSwitchDelayTicks);
            return;
        }
        ui.switchUnoccArmed = 1;
    }
    if (effectiveSystemMode(dev) == kModeOff) return;
    loadActiveSetpoints(dev, dev.ui.holdEdit);
    ui.savedHeat = ui.holdEdit.editHeat;
    ui.savedCool = ui.holdEdit.editCool;
    // The switch parameters count setpoint steps: a parameter of 40 with a step of 5 gives an edit
    // setpoint of 200.
    const int16_t step = SetpointStep(dev);
    ui.holdEdit.editHeat = S16(GetParameter(dev, param::SwitchHeatSetpoint) * step);
    ui.holdEdit.editCool = S16(GetParameter(dev, param::SwitchCoolSetpoint) * step);
    applyHold(dev, dev.ui.holdEdit, kHoldPermanent);
    ui.switchUnoccupied = 1;
    ui.switchLatched = 1;
    ui.HomeMode = homemode::HomeSwitchUnocc;
}

void switchUnoccupiedEnd(Device& dev) {
    UiRecord& ui = dev.ui;
    // An action still waiting for its delay never saved any setpoints: it is dropped, and
    // the hold stays as it is.
    StartTask(dev, Task::SwitchDelayTask, 0);
    // Only a hold that actually began has a saved pair; in Off the edit buffer is applied as it
    // stands.
    if (ui.switchUnoccupied) {
        if (effectiveSystemMode(dev) != kModeOff) restoreSwitchSavedSetpoints(dev);
        applyHold(dev, dev.ui.holdEdit, kHoldPermanent);
    }
    ui.switchUnoccupied = 0;
    ui.switchUnoccShown = 0;
    ui.switchUnoccArmed = 0;
}

// Copies into the edit buffer only; callers apply the hold themselves.
void restoreSwitchSavedSetpoints(Device& dev) {
    dev.ui.holdEdit.editHeat = dev.ui.savedHeat;
    dev.ui.holdEdit.editCool = dev.ui.savedCool;
}

void FinishSwitchHold(Device& dev) {
    restoreSwitchSavedSetpoints(dev);
    applyHold(dev, dev.ui.holdEdit, kHoldPermanent);
    dev.ui.switchUnoccupied = 0;
    dev.ui.switchLatched = 0;
}

void SetSwitchUnoccupiedShown(Device& dev, uint8_t shown) {
    dev.ui.switchUnoccShown = shown;
}

// Auto and Off leave editSide as it was.
void EditSystemModeSide(Device& dev) {
    const uint8_t mode = effectiveSystemMode(dev);
    if (mode == kModeCool) dev.ui.holdEdit.editSide = 1;
    if (mode == kModeHeat || mode == kModeEmHeat) dev.ui.holdEdit.editSide = 0;
}

void StartChangeoverSwitch(Device& dev) {
    // Open (event B), the switch selects Heat for function 3 and Cool for function 4.
    const uint8_t function = GetParameter(dev, param::RemoteInput);
    // Any other RemoteInput value leaves the mode, the hold and switchState untouched.
    if (!IsChangeoverFunction(function)) return;
    loadActiveSetpoints(dev, dev.ui.holdEdit);
    SetSystemMode(dev, function == remote::ChangeoverCoolOnA ? kModeHeat : kModeCool, 1);
    applyHold(dev, dev.ui.holdEdit, kHoldPermanent);
    dev.ui.switchState = 0;
}

void SwitchDelayTask(Device& dev) {
    dev.ui.switchUnoccArmed = 1;
    switchUnoccupiedStart(dev);
    updateKeyEnables(dev);  // the home sub-mode may have changed outside a dispatch
}
