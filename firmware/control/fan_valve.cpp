/*
 * Decides the fan outputs and the changeover valve during each control run, after staging has set
 * the stage outputs. fanControl first notes stages that just went off and arms ControlDelayTask as
 * a fan overrun, then takes the single-speed decision, keeps it as fanDemand and, on a multi-speed
 * fan, replaces it through MultiSpeedFan and applyFan, which add the occupancy rules. Installer
 * tests reach the fan through testFanSpeed and the valve through the loop's test group.
 * RunTimeLimitTask and SetAutoFanSpeed set the autoFanSpeed flag that forces the automatic speed
 * choice.
 */
#include "control/fan_valve.h"

#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/outputs.h"
#include "device.h"
#include "kernel/tasks.h"
#include "schedule/evaluation.h"
#include "shared.h"

namespace {

constexpr int32_t kSixteenthsPerHour = 960;
constexpr uint32_t kRunTimeLimitTwoHours = 14400;  // ticks
constexpr uint32_t kRunTimeLimitFourHours = 28800;

// Auto fan: runs in the hours before an occupied period.
bool RunAheadOfOccupiedPeriod(const Device& dev) {
    const uint8_t hours = GetParameter(dev, param::FanRunAhead);
    if (hours == 0) return false;
    const ScheduleStatus& status = dev.schedule.status;
    // Only an even-numbered next period counts as the occupied period the fan runs ahead of.
    if (!status.nextValid || status.nextPeriod % 2 != 0) return false;
    const int16_t untilNext = minutesToNextPeriod(dev);
    // The hour setting is scaled by 960 to match minutesToNextPeriod's result: 2 hours allows up
    // to 1920.
    return untilNext != kNoNextPeriod && untilNext <= hours * kSixteenthsPerHour;
}

// The single-speed fan decision, first rule that applies.
uint8_t FanDecision(const Device& dev) {
    const ControlLoop& loop = dev.control.loop;
    const bool electric = GetParameter(dev, param::ElectricHeat) == 1;
    // A relay index of kRelayCount or more means FanLow drives no relay, so the fan stays off
    // whatever else applies.
    if (relayOfOutput(dev, out::FanLow) >= kRelayCount) return 0;
    // The fan test with count 1 wins over every demand and over mode Off.
    if (loop.testGroup == 40 && loop.testCount == 1) return 1;
    if (loop.outputs[out::Cool1]) return 1;
    // A furnace runs its own fan, unless its heat is electric.
    if (loop.outputs[out::EmHeat1] &&
        (loop.stageKind[out::EmHeat1] != kFossilHeatStage || electric))
        return 1;
    if (loop.outputs[out::Heat1] && (loop.stageKind[out::Heat1] != kFossilHeatStage || electric))
        return 1;
    if (effectiveSystemMode(dev) == kModeOff) return 0;
    // An activeFan of 0 keeps the fan on without demand; a pending ControlDelayTask keeps it on as
    // an overrun after a stage stopped.
    if (dev.schedule.active.activeFan == 0) return 1;
    if (TaskCount(dev, Task::ControlDelayTask) != 0) return 1;
    return RunAheadOfOccupiedPeriod(dev) ? 1 : 0;
}

void StartOverruns(Device& dev) {
    ControlLoop& loop = dev.control.loop;
    FanValve& fan = dev.control.fan;
    // Heating tracks all three heat stages, cooling only the first; the overrun starts on the run
    // in which the tracked stages drop.
    if (loop.outputs[out::Heat1] || loop.outputs[out::Heat2] || loop.outputs[out::Heat3]) {
        fan.heatWasOn = 1;
    } else if (fan.heatWasOn) {
        const uint8_t delay = GetParameter(dev, param::HeatFanOffDelay);
        // Only heat the thermostat's own fan carries (electric heat, heat pumps) overruns.
        if (delay != 0 && (GetParameter(dev, param::ElectricHeat) == 1 || EquipmentClass(dev) != 0))
            StartTask(dev, Task::ControlDelayTask, delay / 4);
        fan.heatWasOn = 0;
    }
    if (loop.outputs[out::Cool1]) {
        fan.coolWasOn = 1;
    } else if (fan.coolWasOn) {
        const uint8_t delay = GetParameter(dev, param::CoolFanOffDelay);
        if (delay != 0) StartTask(dev, Task::ControlDelayTask, delay / 4);
        fan.coolWasOn = 0;
    }
    // A side change restarts the delay task with 0, after the overruns above have been armed.
    if (loop.modeChanged) StartTask(dev, Task::ControlDelayTask, 0);
}

void ApplyTestFanSpeed(Device& dev) {
    // Values other than 0 to 3 and 0xFF leave the fan outputs as fanControl set them.
    switch (dev.control.fan.testFanSpeed) {
        case 0:
        case 0xFF:
            applyFan(dev, 0, 0, 0);
            break;
        case 1:
            applyFan(dev, 1, 0, 0);
            break;
        case 2:
            applyFan(dev, 0, 1, 0);
            break;
        case 3:
            applyFan(dev, 0, 0, 1);
            break;
        default:
            break;
    }
}

// Selection values: three speeds 0 high, 1 medium, 2 low, 3 Auto; two speeds 0 high,
// 1 low, 2 Auto.
void ApplySpeedSelection(Device& dev, uint8_t selection) {
    // The Auto value matches no branch, so it leaves the outputs as they were.
    if (selection == 0) applyFan(dev, 0, 0, 1);
    if (HasTwoSpeedFan(dev)) {
        if (selection == 1) applyFan(dev, 1, 0, 0);
    } else {
        if (selection == 1) applyFan(dev, 0, 1, 0);
        if (selection == 2) applyFan(dev, 1, 0, 0);
    }
}

void MultiSpeedFan(Device& dev) {
    FanValve& fan = dev.control.fan;
    if (dev.installer.installerActive) {
        ApplyTestFanSpeed(dev);
        return;
    }
    const uint8_t selection = StoredFanSpeed(dev);
    const uint8_t autoSelection = AutoFanSpeedValue(dev);
    fan.autoSpeedActive = 0;
    ApplySpeedSelection(dev, selection);
    // Auto is in force when the stored speed is the Auto value or when autoFanSpeed was set by the
    // run-time limit or SetAutoFanSpeed.
    if (selection == autoSelection || fan.autoFanSpeed) fan.autoSpeedActive = 1;

    // Stops with the stored speed applied unless Auto is in force, the unoccupied switch is shown
    // or an unoccupied fan is active.
    if (!fan.autoSpeedActive && dev.ui.switchUnoccShown == 0 && dev.schedule.unoccupiedFan == 0)
        return;
    fan.autoSpeedChoice = autoSpeedFor(dev, dev.control.loop.demandPercent);
    ApplySpeedSelection(dev, fan.autoSpeedChoice);
    // The display shows the running speed while autoFanSpeed keeps Auto in force. Occupied,
    // applyFan has just cleared unoccupiedFan, so the first occupied run shows it already.
    if (dev.ui.switchUnoccShown == 0 && dev.schedule.unoccupiedFan == 0)
        SetFanSpeed(dev, fan.autoSpeedChoice);
}

}  // namespace

bool anyStageApplied(const Device& dev) {
    return dev.control.loop.waitIndicator || AnyStageOn(dev);
}

// Three speeds: 40 % or less gives low (2), up to 80 % medium (1), above that high (0); 65 % gives
// medium, or high (0) on a two-speed fan.
uint8_t autoSpeedFor(const Device& dev, int32_t demandPercent) {
    if (HasTwoSpeedFan(dev)) return demandPercent <= 40 ? 1 : 0;
    if (demandPercent <= 40) return 2;
    return demandPercent <= 80 ? 1 : 0;
}

void applyFan(Device& dev, uint8_t low, uint8_t medium, uint8_t high) {
    uint8_t* outputs = dev.control.loop.outputs;
    // The stage check is taken before the outputs change; installer states skip all occupancy
    // gating below.
    const bool applied = anyStageApplied(dev);
    if (!dev.installer.installerActive) {
        if (occupancy(dev) == 1) {
            ClearUnoccupiedFan(dev);
            // Occupied, with the unoccupied switch shown or Auto forced, the fan runs only
            // together with a stage.
            if ((dev.ui.switchUnoccShown == 1 || dev.control.fan.autoFanSpeed) && !applied)
                low = medium = high = 0;
        } else if (!applied) {
            // Unoccupied: the fan runs with a stage, or ahead of an occupied period.
            low = GetParameter(dev, param::FanRunAhead) == 0 ? 0 : dev.control.fan.fanDemand;
            medium = high = 0;
        }
    }
    outputs[out::FanLow] = low;
    outputs[out::FanMedium] = medium;
    outputs[out::FanHigh] = high;
}

void fanControl(Device& dev) {
    // Runs first so the delay task FanDecision checks already covers a stage that stopped in this
    // run.
    StartOverruns(dev);
    uint8_t* outputs = dev.control.loop.outputs;
    const uint8_t f = FanDecision(dev);
    outputs[out::FanLow] = f;
    // A non-programmable single-speed unit with the unoccupied switch shown runs the fan only
    // together with a stage.
    if (!Programmable(dev) && !HasMultiSpeedFan(dev) && dev.ui.switchUnoccShown == 1)
        outputs[out::FanLow] = anyStageApplied(dev) ? 1 : 0;
    // Keeps the single-speed decision for applyFan, which uses it in an unoccupied run without a
    // stage when run-ahead is configured.
    dev.control.fan.fanDemand = f;
    if (HasMultiSpeedFan(dev)) MultiSpeedFan(dev);
}

void valveControl(Device& dev) {
    const ControlLoop& loop = dev.control.loop;
    uint8_t v = dev.control.fan.valvePosition;
    // Without a test the valve follows the side only while a stage runs; a faulty room reading
    // freezes the relay.
    if (loop.testGroup == 0) {
        if (IsFaultyTemperature(dev.sensing.roomTemperature)) {
            v = kFrozen;
        } else if (loop.stagesOn > 0) {
            v = loop.coolMode;
        }  // idle, the valve stays where it was
    } else if (loop.testCount != 0) {
        if (loop.testGroup == 30) v = 1;
        if (loop.testGroup == 10 || loop.testGroup == 20) v = 0;
    }
    dev.control.fan.valvePosition = v;
    dev.control.loop.outputs[out::ValvePosition] = v;
    dev.control.loop.outputs[out::Valve] = ValveOutputFor(dev, v);
}

uint8_t ValveOutputFor(const Device& dev, uint8_t position) {
    // Polarity 1 inverts: 0 gives 1 and any other position except 16 gives 0.
    if (position == kFrozen || GetParameter(dev, param::ValvePolarity) != 1) return position;
    return position ? 0 : 1;
}

void setTestFanSpeed(Device& dev, uint8_t speed, uint8_t active, uint8_t kind) {
    FanValve& fan = dev.control.fan;
    if (active != 1) {
        fan.testFanSpeed = 0xFF;
        return;
    }
    // So on two speeds the test drives the high output instead of medium.
    if (HasTwoSpeedFan(dev) && speed == 2) speed = 3;  // two speeds: low and high
    fan.testFanSpeed = speed;
    // Checked after the two-speed mapping, so kind 2 forces low for any nonzero speed.
    if (kind == 2 && speed != 0) fan.testFanSpeed = 1;  // the heating test runs the fan low
}

void ControlDelayTask(Device& dev) {
    // When the delay ends a control run is armed, so the fan decision is taken again.
    StartTask(dev, Task::ControlRunTask, 1);
}

void SetAutoFanSpeed(Device& dev, uint8_t on) {
    dev.control.fan.autoFanSpeed = on;
}

void RestartRunTimeLimit(Device& dev) {
    // Only a running stage starts the limit; RunTimeLimit 1 selects 14400 ticks, 2 selects 28800,
    // and other values start nothing.
    if (!AnyStageOn(dev)) return;
    const uint8_t limit = GetParameter(dev, param::RunTimeLimit);
    if (limit == 1) StartTask(dev, Task::RunTimeLimitTask, kRunTimeLimitTwoHours);
    if (limit == 2) StartTask(dev, Task::RunTimeLimitTask, kRunTimeLimitFourHours);
}

void RunTimeLimitTask(Device& dev) {
    // Only multi-speed fans react: the flag makes MultiSpeedFan choose the automatic speed.
    if (HasMultiSpeedFan(dev)) dev.control.fan.autoFanSpeed = 1;
}
