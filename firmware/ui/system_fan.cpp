/*
 * Keeps the system-and-fan choices as candidates in UiRecord until they are stored.
 * prepareSystemFan loads them from the current settings, stepSystemMode and cycleFan step them,
 * and applyFanChoice writes the fan choice. The system mode's range comes from a table keyed on
 * equipment type, RemoteInput and switch position, and falls back to EmHeat through Auto.
 */
#include "ui/system_fan.h"

#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/fan_valve.h"
#include "device.h"
#include "kernel/tasks.h"
#include "ui/ui_states.h"

namespace {

// A changeover switch on a heat pump with a three-speed fan leaves one side and Off.
struct ChangeoverRange {
    // Matched against the EquipmentType parameter, the RemoteInput parameter and ui.switchState; a
    // combination that is not listed gets the full range.
    uint8_t type, remoteInput, switchState;
    SystemModeRange range;
};
constexpr ChangeoverRange kChangeoverRanges[] = {
    {8, remote::ChangeoverCoolOnA, 0, {kModeHeat, kModeOff}},
    {8, remote::ChangeoverCoolOnA, 1, {kModeOff, kModeCool}},
    {8, remote::ChangeoverHeatOnA, 0, {kModeOff, kModeCool}},
    {8, remote::ChangeoverHeatOnA, 1, {kModeHeat, kModeOff}},
    {9, remote::ChangeoverCoolOnA, 0, {kModeHeat, kModeOff}},
    {9, remote::ChangeoverHeatOnA, 1, {kModeHeat, kModeOff}},
};

}  // namespace

SystemModeRange systemModeRange(const Device& dev) {
    const uint8_t type = GetParameter(dev, param::EquipmentType);
    const uint8_t function = GetParameter(dev, param::RemoteInput);
    for (const ChangeoverRange& r : kChangeoverRanges)
        if (r.type == type && r.remoteInput == function && r.switchState == dev.ui.switchState)
            return r.range;
    return {kModeEmHeat, kModeAuto};
}

void prepareSystemFan(Device& dev) {
    UiRecord& ui = dev.ui;
    ui.systemFieldSelected = 1;
    if (HasMultiSpeedFan(dev))
        ui.candidateFanSpeed =
            dev.control.fan.autoFanSpeed ? AutoFanSpeedValue(dev) : StoredFanSpeed(dev);
    else
        ui.candidateFanMode = StoredFanMode(dev);
    ui.candidateSystemMode = effectiveSystemMode(dev);
    StartTask(dev, Task::UiTimeoutTask, kScreenTimeoutTicks);
}

// Wraps within [low, high] and asks the setter after each step; the first allowed mode
// stays. Off is allowed on every equipment, so at most `high` steps find one.
void stepSystemMode(Device& dev, int8_t direction) {
    const SystemModeRange range = systemModeRange(dev);
    int mode = dev.ui.candidateSystemMode;
    // The mode is an int, so a step below low is not wrapped through 255 before the range check.
    // When no mode is accepted within range.high steps, the last one tried stays as the candidate.
    for (int steps = 0; steps < range.high; ++steps) {
        mode += direction;
        if (mode > range.high) mode = range.low;
        if (mode < range.low) mode = range.high;
        if (SetSystemMode(dev, static_cast<uint8_t>(mode), 0)) break;
    }
    dev.ui.candidateSystemMode = static_cast<uint8_t>(mode);
}

void cycleFan(Device& dev, int8_t direction) {
    UiRecord& ui = dev.ui;
    if (HasMultiSpeedFan(dev)) {
        if (FanSpeedFixedOnAuto(dev)) return;  // the installer fixed the speed
        // Speeds run from 0 to top and wrap both ways: a two-speed fan has top 2 when the auto
        // speed is offered and 1 when it is not, so Down from 0 gives 1 in the second case.
        int top = AutoFanSpeedOffered(dev) ? 3 : 2;
        if (HasTwoSpeedFan(dev)) --top;
        int speed = ui.candidateFanSpeed + direction;
        if (speed > top) speed = 0;
        if (speed < 0) speed = top;
        ui.candidateFanSpeed = static_cast<uint8_t>(speed);
    } else if (HasFan(dev)) {
        // A single-speed fan only toggles, whatever the direction; with no fan the candidates stay
        // as they are.
        ui.candidateFanMode = ui.candidateFanMode == 0 ? 1 : 0;
    }
}

void applyFanChoice(Device& dev) {
    if (HasMultiSpeedFan(dev)) {
        SetFanSpeed(dev, dev.ui.candidateFanSpeed);
        // Compares the speed SetFanSpeed stored, not the candidate, so the auto flag follows the
        // speed that was kept.
        SetAutoFanSpeed(dev, StoredFanSpeed(dev) == AutoFanSpeedValue(dev) ? 1 : 0);
    } else if (HasFan(dev)) {
        SetFanMode(dev, dev.ui.candidateFanMode);
    }
}
