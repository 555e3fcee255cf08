// Demand and staging: the PI demand of the side in control, spread over time by the
// cycle-rate limiter, switched into up to three stages with hysteresis, a stage-up delay
// and minimum off times. Temperatures are in 1/256 F; the error is in 1/128 F.
#pragma once

#include <cstdint>

struct Device;

// The side in control and its constants, from the tuning set the installer chose for it.
struct SideTuning {
    uint8_t first;  // first logical output: 5 cooling, 8 heating, 11 emergency heat
    int8_t kp1, kp2, ki, kiOver, overshoot;
    int8_t threshold[3];  // per stage, in units of 256 demand counts
};

SideTuning sideTuning(const Device& dev);
// Which logical outputs exist on this equipment, and of which kind.
void computeStageKinds(Device& dev);
// Stages the side in control may use now (stage kinds must be current).
uint8_t availableStages(const Device& dev);

// Target minus room in 1/128 F (room minus target when cooling), within +-10 F.
int16_t controlError(const Device& dev);
// One integral update for error e with n stages available, before the clamp.
int16_t integralIncrement(const Device& dev, int16_t e, uint8_t n);
// The integral stays within 0..this limit.
int16_t integralLimit(const Device& dev, uint8_t n);
// Proportional part plus a quarter of the integral, within -512..8192.
int16_t demandFor(const Device& dev, int16_t e, uint8_t n, int16_t integral);
// 0..100.
int32_t demandPercentOf(int16_t demand);
// Cycle-rate coefficient for a configured cycle rate; rates above 12 use 12.
int16_t cycleRateCoefficient(uint8_t index);
// One 20-second step of the filtered stage activity towards stagesOn x 8192.
uint16_t cycleAccumulatorStep(uint16_t accumulator, uint8_t stagesOn, int16_t k);
// The coefficient the limiter steps with now: the cycle rate of the stage it follows.
int16_t cycleStepCoefficient(const Device& dev, const SideTuning& side);
// The demand the stages are switched against: the demand less a quarter of the filtered
// stage activity, so recent running holds the next start back.
int32_t cycleLimitedDemand(int16_t demand, uint16_t accumulator);
// Stage g is wanted while the limited demand reaches this.
int32_t stageThreshold(const SideTuning& side, uint8_t g);

// Asks for a display refresh when "Wait" comes or goes.
void setWaitIndicator(Device& dev, uint8_t on);
// One run of the demand and staging logic; writes logical outputs 5..12.
void stageControl(Device& dev);
