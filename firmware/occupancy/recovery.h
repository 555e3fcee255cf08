// The recovery ramp: turns the active setpoints into the control loop's two targets
// (dev.occupancy.heatTarget, coolTarget). Ahead of a more demanding period the target
// moves along a straight ramp (parameters 40 and 41, degrees F per hour) so that the room
// reaches the coming setpoint 12 minutes before the period starts. Heat pumps do not ramp:
// when the room lags behind the ramp they take the next setpoint at once, with auxiliary
// heat (hpNoAux 0) only when the room is far behind.
#pragma once

#include <cstdint>

struct Device;

// recoveryFlags bits: shown as "Recovery" for the displayed side.
constexpr uint8_t kHeatRecovery = 0x01;
constexpr uint8_t kCoolRecovery = 0x02;

// Recovery states
constexpr int32_t kRecoveryNone = 0;
constexpr int32_t kRecoveryRamp = 1;
constexpr int32_t kRecoveryHeatPumpNoAux = 2;
constexpr int32_t kRecoveryHeatPumpAux = 3;

// Once per control run, before the changeover decision.
void computeTargets(Device& dev);
