// Fan outputs and the changeover valve, decided right after the stages of each run.
#pragma once

#include <cstdint>

struct Device;

// Fan outputs 13..15: overrun, fan mode, run-ahead of an occupied period, multi-speed fans.
void fanControl(Device& dev);
// Writes the three fan outputs under the occupancy rules.
void applyFan(Device& dev, uint8_t low, uint8_t medium, uint8_t high);
// Valve outputs 1 and 2: follows the side of a running stage, holds while idle.
void valveControl(Device& dev);
// The valve's output for a position (0 heating, 1 cooling; frozen stays frozen): the valve
// polarity (parameter 32) inverts it. Inverting is its own inverse, so the same procedure
// reads the position back from the output.
uint8_t ValveOutputFor(const Device& dev, uint8_t position);
// Installer fan test speed (kind = the output test being run; 2 = the heating test).
void setTestFanSpeed(Device& dev, uint8_t speed, uint8_t active, uint8_t kind);

// A heating, cooling or emergency stage is applied, or one is held off by "Wait".
bool anyStageApplied(const Device& dev);
// The fan speed selection a multi-speed fan takes at this demand (0 high, 1 medium or
// low on two speeds, 2 low on three speeds).
uint8_t autoSpeedFor(const Device& dev, int32_t demandPercent);

// autoFanSpeed: a multi-speed fan runs at the speed the demand asks for while it is set.
void SetAutoFanSpeed(Device& dev, uint8_t on);
// While heating or cooling runs, every home screen refresh restarts the run-time limit
// (parameter 29: 2 or 4 hours).
void RestartRunTimeLimit(Device& dev);

// The fan overrun timer: when it runs out, the loop runs again.
void ControlDelayTask(Device& dev);
// A multi-speed fan falls back to automatic speed when the run-time limit expires.
void RunTimeLimitTask(Device& dev);
