/*
 * Computes the demand of the side in control and switches its stages, once per stageControl call.
 * A run picks that side's tuning and counts the usable stages. It updates the integral when its
 * timer reads 0, forms a clamped PI demand and subtracts a quarter of the cycle-rate accumulator.
 * It then switches stages against the result with hysteresis, a stage-up delay, a minimum on time
 * and per-kind minimum off times. Stage flags, timers and the accumulator persist in the control
 * loop record.
 */
#include "control/stage_control.h"

#include "config/config_rom.h"
#include "config/parameters.h"
#include "config/user_settings.h"
#include "device.h"
#include "kernel/tasks.h"
#include "shared.h"

namespace {

constexpr int32_t kErrorLimit = 1280;  // 10 F in 1/128 F
constexpr int32_t kDemandMin = -512;
constexpr int32_t kDemandMax = 8192;
constexpr int32_t kHysteresis = 512;     // a running stage stops two threshold steps lower
constexpr uint8_t kIntegralPeriod = 60;  // seconds
constexpr int kLastCycleRate = 12;

constexpr int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// The signed 16-bit multiply of the device: two 16-bit operands, a 32-bit product,
// shifted right arithmetically by 15.
constexpr int32_t MulShift15(int32_t a, int32_t b) {
    // Both operands are cut to 16 bits first, so 32768 acts as 1.0: 16384 x 16384 >> 15 = 8192.
    return (static_cast<int32_t>(S16(a)) * static_cast<int32_t>(S16(b))) >> 15;
}

// Stage-2 threshold scaled into the integral's range.
uint16_t ThresholdSpan(const SideTuning& side) {
    // Example: threshold[1] = 4 gives 4 x 1024 + 2048 = 6144.
    return U16(side.threshold[1] * 1024 + 2048);
}

// Errors above the window leave the integral alone.
int32_t IntegralWindow(const SideTuning& side, uint8_t n) {
    // Example: kp1 = 16 gives 2048 / 2 = 1024, an 8 F error; with two stages and threshold[1] = 4
    // the window is (1536 + 3584) / (kp2 / 8).
    if (n <= 1) return 2048 / (side.kp1 / 8);
    return (ThresholdSpan(side) / 4 + 3584) / (side.kp2 / 8);
}

bool IsCompressor(const Device& dev, int output) {
    return dev.control.loop.stageKind[output] == kCompressorStage;
}

uint8_t CountPresent(const Device& dev, int first, int count) {
    uint8_t n = 0;
    for (int i = first; i < first + count; ++i)
        if (dev.control.loop.stageKind[i] != kNoStage) ++n;
    return n;
}

// A stage that stops keeps its kind of equipment off for its minimum off time.
void StartOffTimer(Device& dev, int output) {
    ControlLoop& loop = dev.control.loop;
    if (IsCompressor(dev, output)) {
        const uint16_t t = U16(GetParameter(dev, param::CompressorMinOff) * 60);
        // Keeps the larger of the running and new time, so an off time already running is never
        // shortened.
        if (loop.compressorOffTimer < t) loop.compressorOffTimer = t;
    } else {
        const uint16_t t = U16(rom::ReadU8(rom::kNonCompressorMinOff) * 60);
        if (loop.heaterOffTimer < t) loop.heaterOffTimer = t;
    }
}

// Turns stages on and off against the net demand; answers whether a wanted stage is
// held off by a minimum off time ("Wait").
uint8_t SwitchStages(Device& dev, const SideTuning& side, uint8_t n, int32_t net) {
    ControlLoop& loop = dev.control.loop;
    uint8_t wait = 0;
    for (uint8_t g = 0; g < 3; ++g) {
        const int32_t threshold = stageThreshold(side, g);
        // Only the n available stages can be wanted. Example with threshold[1] = 4: stage 2 is
        // wanted at net 1024 or more, kept from 513 to 1023 and dropped at 512 or less.
        if (g < n && net >= threshold) {
            const bool offTimerBlocks =
                (loop.compressorOffTimer > 0 && IsCompressor(dev, side.first)) ||
                (loop.heaterOffTimer > 0 && !IsCompressor(dev, side.first + g));
            if (!offTimerBlocks && loop.stageUpDelay == 0) {
                if (loop.stageOn[g] == 0) {
                    loop.stageOn[g] = 1;
                    // Each start re-arms the stage-up delay, so a further stage waits for it;
                    // while the minimum on time runs no stage is turned off.
                    loop.minOnTimer = U16(rom::ReadU8(rom::kMinOnTime) * 60);
                    loop.stageUpDelay = rom::ReadU8(rom::kStageUpDelay);
                }
            } else if (loop.stageOn[g] == 0 && offTimerBlocks) {
                wait = 1;  // the stage-up delay alone is not worth a "Wait"
            }
        } else if (g < n && net > threshold - kHysteresis) {
            // inside the hysteresis band: keep the stage as it is
        } else if (loop.minOnTimer == 0) {
            // the stage that ran belonged to the side of the previous run
            if (loop.stageOn[g] != 0) StartOffTimer(dev, loop.lastFirstOutput + g);
            // Stages beyond n reach this branch too, so a stage that stops being available is
            // dropped once the minimum on time is over.
            loop.stageOn[g] = 0;
        }
    }
    return wait;
}

void WriteStageOutputs(Device& dev, const SideTuning& side, uint8_t n) {
    ControlLoop& loop = dev.control.loop;
    // Every stage output is cleared first, so stages of a side no longer in control go off.
    for (int i = out::Cool1; i <= out::EmHeat2; ++i) loop.outputs[i] = 0;
    if (loop.testActive == 0) {
        for (uint8_t g = 0; g < n; ++g) loop.outputs[side.first + g] = loop.stageOn[g];
        return;
    }
    int start = 0;
    if (loop.testGroup == 10) start = out::Heat1;
    if (loop.testGroup == 20) start = out::EmHeat1;
    if (loop.testGroup == 30) start = out::Cool1;
    // Any test group other than 10, 20 or 30 leaves every stage output off.
    if (start == 0) return;
    // The test count comes from the installer; only stage outputs are ever switched.
    for (int i = start; i < start + loop.testCount && i <= out::EmHeat2; ++i) loop.outputs[i] = 1;
}

}  // namespace

void setWaitIndicator(Device& dev, uint8_t on) {
    if (dev.control.loop.waitIndicator == on) return;
    dev.control.loop.waitIndicator = on;
    StartTask(dev, Task::DisplayRefreshTask, 1);
}

SideTuning sideTuning(const Device& dev) {
    SideTuning side{};
    const uint8_t heatSet = GetParameter(dev, param::HeatingTuning);
    const int8_t heatStage2 = rom::Tuning(rom::kHeatStage2Offset, heatSet);
    const int8_t heatStage3 = S8(heatStage2 + rom::Tuning(rom::kHeatStage3Extra, heatSet));
    uint8_t set = heatSet;
    // Cooling takes gains and thresholds from the cooling set; heating and emergency heat use the
    // heating set.
    if (dev.control.loop.coolMode == 1) {
        set = GetParameter(dev, param::CoolingTuning);
        const int8_t coolStage2 = rom::Tuning(rom::kCoolStage2Offset, set);
        side.first = out::Cool1;
        side.threshold[1] = coolStage2;
        side.threshold[2] = S8(coolStage2 + rom::Tuning(rom::kCoolStage3Extra, set));
    } else if (effectiveSystemMode(dev) == kModeEmHeat) {
        side.first = out::EmHeat1;
        side.threshold[1] = heatStage2;
        side.threshold[2] = heatStage3;  // never used: there is at most one emergency stage
    } else {
        side.first = out::Heat1;
        // A heat pump with two heat stages brings on its electric second stage at the auxiliary
        // offset.
        side.threshold[1] = (EquipmentClass(dev) != 0 && HeatKind(dev) == 2)
                                ? rom::Tuning(rom::kHeatPumpAuxOffset, heatSet)
                                : heatStage2;
        side.threshold[2] = heatStage3;
    }
    side.threshold[0] = 0;
    side.kp1 = rom::Tuning(rom::kKp1, set);
    side.kp2 = rom::Tuning(rom::kKp2, set);
    side.ki = rom::Tuning(rom::kKi, set);
    side.kiOver = rom::Tuning(rom::kKiOver, set);
    side.overshoot = rom::Tuning(rom::kOvershoot, set);
    return side;
}

void computeStageKinds(Device& dev) {
    uint8_t* kind = dev.control.loop.stageKind;
    for (int i = 0; i < kLogicalOutputs; ++i) kind[i] = kNoStage;
    const bool heatPump = EquipmentClass(dev) != 0;
    const bool electric = GetParameter(dev, param::ElectricHeat) == 1;
    const uint8_t heatStages = HeatKind(dev);
    for (uint8_t s = 1; s <= heatStages; ++s) {
        uint8_t k = electric ? kElectricHeatStage : kFossilHeatStage;
        if (heatPump)
            k = (heatStages == 2 && s == heatStages) ? kElectricHeatStage : kCompressorStage;
        kind[out::Heat1 + s - 1] = k;
    }
    if (HasEmergencyHeat(dev)) kind[out::EmHeat1] = kElectricHeatStage;
    if (HasCooling(dev)) kind[out::Cool1] = kCompressorStage;
}

uint8_t availableStages(const Device& dev) {
    const ControlLoop& loop = dev.control.loop;
    const uint8_t mode = effectiveSystemMode(dev);
    // With no stage available, stageControl empties the integral on its next update.
    if (mode == kModeOff || IsFaultyTemperature(dev.sensing.roomTemperature) || loop.modeChanged)
        return 0;
    if (loop.coolMode == 1) return CountPresent(dev, out::Cool1, 3);
    if (mode == kModeEmHeat) return CountPresent(dev, out::EmHeat1, 2);
    uint8_t n = CountPresent(dev, out::Heat1, 3);
    // A heat pump recovering without auxiliary heat keeps its last stage back.
    if (n > 1 && dev.occupancy.hpNoAux) --n;
    return n;
}

int16_t controlError(const Device& dev) {
    const bool cooling = dev.control.loop.coolMode == 1;
    const int16_t target = cooling ? dev.occupancy.coolTarget : dev.occupancy.heatTarget;
    // Both are halved from 1/256 F to 1/128 F before subtracting: heat target 17920 (70 F) and
    // room 17408 (68 F) give 8960 - 8704 = 256, which is 2 F.
    int32_t e = (target >> 1) - (dev.sensing.roomTemperature >> 1);
    if (cooling) e = -e;
    return S16(Clamp(e, -kErrorLimit, kErrorLimit));
}

int16_t integralIncrement(const Device& dev, int16_t e, uint8_t n) {
    const SideTuning side = sideTuning(dev);
    int32_t gain = 0;
    if (e <= IntegralWindow(side, n)) {
        // past the target the integral unwinds faster
        gain = e <= -(side.overshoot * 64) ? side.kiOver * 256 : side.ki * 256;
    }
    // Positive errors count at most 256 (2 F). Example: ki = 8 and e = 256 give 2048 x 1024 >> 15
    // = 64 per update.
    const int32_t limited = e < 256 ? e : 256;
    return S16(MulShift15(gain, limited * 4));
}

int16_t integralLimit(const Device& dev, uint8_t n) {
    if (n <= 1) return 6144;
    return S16(12288 + ThresholdSpan(sideTuning(dev)));
}

int16_t demandFor(const Device& dev, int16_t e, uint8_t n, int16_t integral) {
    const SideTuning side = sideTuning(dev);
    const int32_t kp = (n == 2 ? side.kp2 : side.kp1) * 256;
    // Example: e = 256 with kp1 = 16 gives kp 4096 and (4096 x 4096) >> 15 = 512 counts.
    const int32_t p = MulShift15(e * 16, kp);
    return S16(Clamp(p + (integral >> 2), kDemandMin, kDemandMax));
}

int32_t demandPercentOf(int16_t demand) {
    // Linear from -512..8192 onto 0..100, truncated: demand 0 gives 51200 / 8704 = 5.
    return (static_cast<int32_t>(demand) - kDemandMin) * 100 / (kDemandMax - kDemandMin);
}

int16_t cycleRateCoefficient(uint8_t index) {
    const int i = index > kLastCycleRate ? kLastCycleRate : index;
    return rom::ReadS16(rom::kCycleRateCoefficients + 2 * i);
}

uint16_t cycleAccumulatorStep(uint16_t accumulator, uint8_t stagesOn, int16_t k) {
    // First-order filter moving k / 32768 of the way to stagesOn x 8192. Example: accumulator 0,
    // one stage on, k = 4096 gives 1024.
    const int16_t x = S16(stagesOn * 8192 - accumulator);
    return U16(accumulator + MulShift15(x, k));
}

int16_t cycleStepCoefficient(const Device& dev, const SideTuning& side) {
    const ControlLoop& loop = dev.control.loop;
    return cycleRateCoefficient(loop.cycleRateIndex[side.first + loop.cycleStage]);
}

int32_t cycleLimitedDemand(int16_t demand, uint16_t accumulator) {
    // Example: an accumulator settled at 8192 by one steadily running stage holds the demand back
    // by 2048.
    return demand - (accumulator >> 2);
}

int32_t stageThreshold(const SideTuning& side, uint8_t g) { return side.threshold[g] * 256; }

void stageControl(Device& dev) {
    ControlLoop& loop = dev.control.loop;
    const SideTuning side = sideTuning(dev);
    // With no stage running, a leftover stage-up delay cannot hold back the first stage.
    if (loop.stagesOn == 0) loop.stageUpDelay = 0;
    computeStageKinds(dev);
    const uint8_t n = availableStages(dev);
    const int16_t e = controlError(dev);

    // The integral moves only when its timer reads 0, which is then set back to 60.
    if (loop.integralTimer == 0) {
        if (n == 0) {
            loop.integral = 0;
        } else {
            const int32_t sum = loop.integral + integralIncrement(dev, e, n);
            // The floor of 0 means a negative error can only unwind what was built up.
            loop.integral = S16(Clamp(sum, 0, integralLimit(dev, n)));
        }
        loop.integralTimer = kIntegralPeriod;
    }

    loop.demand = demandFor(dev, e, n, loop.integral);
    loop.demandPercent = demandPercentOf(loop.demand);
    // The limiter's view of recent activity, as it stood before this run.
    const int32_t net = cycleLimitedDemand(loop.demand, loop.cycleAccumulator);

    setWaitIndicator(dev, SwitchStages(dev, side, n, net));
    WriteStageOutputs(dev, side, n);

    uint8_t running = 0;
    for (uint8_t on : loop.stageOn)
        if (on) ++running;
    loop.stagesOn = running;
    // cycleStage stays within stagesOn - 1..stagesOn: from 0 with two stages on it becomes 1; with
    // no stage on it returns to 0.
    if (loop.stagesOn > loop.cycleStage + 1) loop.cycleStage = U8(loop.stagesOn - 1);
    if (loop.stagesOn < loop.cycleStage) loop.cycleStage = loop.stagesOn;

    const bool auxOn =
        (loop.outputs[out::Heat2] && loop.stageKind[out::Heat2] == kElectricHeatStage) ||
        (loop.outputs[out::Heat3] && loop.stageKind[out::Heat3] == kElectricHeatStage);
    // Shown only on a heat pump, when an electric stage on Heat2 or Heat3 is on.
    loop.auxIndicator = (EquipmentClass(dev) != 0 && auxOn) ? 1 : 0;

    // The accumulator steps only on runs where controlTick is 0, at the cycle rate of the stage
    // cycleStage follows.
    if (loop.controlTick == 0) {
        const int16_t k = cycleStepCoefficient(dev, side);
        loop.cycleAccumulator = cycleAccumulatorStep(loop.cycleAccumulator, loop.stagesOn, k);
    }
    // Set last so that the next run's SwitchStages starts off timers for the outputs that actually
    // ran, even after a side change.
    loop.lastFirstOutput = side.first;
}
