/*
 * Runs the control loop: each run computes targets, picks the heating or cooling side, stages
 * equipment, drives fan and valve and hands the logical outputs to the relay layer, in that order,
 * because the fan and valve read the stage outputs decided just before them. Runs come from a
 * periodic task that first ages the loop's second counters by 20, and from on-demand runs armed by
 * setters, by a side change and by the delay task. Installer output tests are recorded in the loop
 * and wiped by any run made outside an installer state.
 */
#include "control/control_loop.h"

#include "config/config_rom.h"
#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/fan_valve.h"
#include "control/outputs.h"
#include "control/stage_control.h"
#include "device.h"
#include "kernel/tasks.h"
#include "occupancy/recovery.h"
#include "shared.h"

namespace {

// The loop's timers count seconds and are aged in 20-second steps.
constexpr uint8_t kAgeingStep = 20;

// Saturating subtraction serving both the 8-bit and 16-bit timers: 35 becomes 15, and 15 becomes 0
// instead of wrapping.
template <typename T>
void Age(T& timer) {
    timer = timer < kAgeingStep ? 0 : static_cast<T>(timer - kAgeingStep);
}

void AgeTimers(ControlLoop& loop) {
    Age(loop.integralTimer);
    Age(loop.compressorOffTimer);
    Age(loop.heaterOffTimer);
    Age(loop.minOnTimer);
    Age(loop.stageUpDelay);
}

}  // namespace

void setDisplayedSide(Device& dev, uint8_t side) {
    if (dev.control.loop.displayedSide == side) return;
    dev.control.loop.displayedSide = side;
    StartTask(dev, Task::DisplayRefreshTask, 1);
}

// The compressor and heater off timers are left alone, so a reset cannot shorten a minimum off
// time already running.
void resetControl(Device& dev) {
    ControlLoop& loop = dev.control.loop;
    loop.coolMode = 0;
    setDisplayedSide(dev, 0);
    loop.integralTimer = 0;
    loop.controlTick = 0;
    loop.minOnTimer = 0;
    loop.stageUpDelay = 0;
    StartTask(dev, Task::ControlDelayTask, 0);
    // Every cycle-rate index starts at 0; only the first stage of cooling, heating and emergency
    // heat takes its configured rate.
    for (uint8_t& index : loop.cycleRateIndex) index = 0;
    loop.cycleRateIndex[out::Cool1] = GetParameter(dev, param::CoolCycleRate);
    loop.cycleRateIndex[out::Heat1] = GetParameter(dev, param::HeatCycleRate);
    loop.cycleRateIndex[out::EmHeat1] = GetParameter(dev, param::EmHeatCycleRate);
    loop.integral = 0;
    loop.cycleAccumulator = 0;
    for (uint8_t& on : loop.stageOn) on = 0;
    loop.cycleStage = 0;
    dev.control.fan.heatWasOn = 0;
    dev.control.fan.coolWasOn = 0;
}

void initControl(Device& dev) {
    resetControl(dev);
    // Minutes to seconds: a CompressorMinOff of 5 gives 300, which the periodic ageing clears in
    // 15 runs.
    dev.control.loop.compressorOffTimer = U16(GetParameter(dev, param::CompressorMinOff) * 60);
    dev.control.loop.heaterOffTimer = U16(rom::ReadU8(rom::kNonCompressorMinOff) * 60);
    StartTask(dev, Task::ControlCycleTask, 40);
}

void setTest(Device& dev, uint8_t group, uint8_t count) {
    ControlLoop& loop = dev.control.loop;
    // A running test clears both off timers so its stages are not held back by a minimum off time.
    if (count != 0) {
        loop.compressorOffTimer = 0;
        loop.heaterOffTimer = 0;
    }
    loop.testGroup = group;
    loop.testCount = count;
    // Nonzero whenever a group or a count is set: group 30 with count 2 gives 32.
    loop.testActive = U8(group + count);
    StartTask(dev, Task::ControlRunTask, 1);
}

void changeover(Device& dev) {
    ControlLoop& loop = dev.control.loop;
    loop.modeChanged = 0;
    const uint8_t mode = effectiveSystemMode(dev);
    const int16_t room = dev.sensing.roomTemperature;
    const int32_t heat = dev.occupancy.heatTarget;
    const int32_t cool = dev.occupancy.coolTarget;

    // With mode Off or a faulty room reading the side stays as it was.
    if (mode != kModeOff && !IsFaultyTemperature(room)) {
        const int32_t deadband = GetParameter(dev, param::Deadband) * 256;
        // Heating hands over only above the larger of heat plus deadband and the cool target: with
        // heat 5120, cool 5376 and deadband 2 (512) the switch point is 5632.
        if (mode == kModeAuto && loop.coolMode == 0) {
            const int32_t switchPoint = heat + deadband > cool ? heat + deadband : cool;
            if (room > switchPoint) {
                loop.coolMode = 1;
                loop.modeChanged = 1;
            }
        } else if (mode == kModeAuto) {
            // Going back uses the smaller of cool minus deadband and the heat target, so the room
            // must fall below both; the gap between the two switch points keeps the side from
            // flapping.
            const int32_t switchPoint = cool - deadband < heat ? cool - deadband : heat;
            if (room < switchPoint) {
                loop.coolMode = 0;
                loop.modeChanged = 1;
            }
        } else if (mode == kModeHeat && loop.coolMode == 1) {
            loop.coolMode = 0;
            loop.modeChanged = 1;
        } else if (mode == kModeCool && loop.coolMode == 0) {
            loop.coolMode = 1;
            loop.modeChanged = 1;
        } else if (mode == kModeEmHeat) {
            loop.coolMode = 0;  // entering Em Heat is noticed just below
        }
    }

    const uint8_t emHeat = mode == kModeEmHeat ? 1 : 0;
    // Entering or leaving Em Heat counts as a change even when coolMode was already 0.
    if (emHeat != loop.wasEmHeat) loop.modeChanged = 1;
    loop.wasEmHeat = emHeat;

    if (loop.modeChanged) {
        // The side taking over starts from nothing; this run drops the old side's stages
        // and the next one works on the side taking over.
        loop.integral = 0;
        loop.cycleAccumulator = 0;
        setDisplayedSide(dev, loop.coolMode);
        StartTask(dev, Task::ControlRunTask, 1);
    }
}

void runControl(Device& dev) {
    ControlLoop& loop = dev.control.loop;
    // Test settings survive only while an installer state is active; any other run clears them
    // before staging reads them.
    if (!dev.installer.installerActive) {
        loop.testGroup = 0;
        loop.testCount = 0;
        loop.testActive = 0;
    }
    computeTargets(dev);
    changeover(dev);
    stageControl(dev);
    fanControl(dev);
    valveControl(dev);
    for (uint8_t i = 0; i < kLogicalOutputs; ++i) setLogicalOutput(dev, i, loop.outputs[i]);
}

void ControlCycleTask(Device& dev) {
    // controlTick reads 0 only inside the periodic run and 20 afterwards, so code called from a
    // run can tell the two kinds of run apart.
    dev.control.loop.controlTick = 0;
    AgeTimers(dev.control.loop);
    runControl(dev);
    dev.control.loop.controlTick = kAgeingStep;
}

void ControlRunTask(Device& dev) {
    runControl(dev);
}
