// The control loop: which side is in control, then demand and staging, then fan and
// valve, then the 16 logical outputs go to the relay layer.
#pragma once

#include <cstdint>

struct Device;

// Start-up: a fresh loop whose compressor stays off for the configured minimum off time.
void initControl(Device& dev);
// Back to a fresh loop (start-up and the installer modes); the off timers keep running.
void resetControl(Device& dev);
// Installer output test: group 10 heating, 20 emergency heat, 30 cooling, 40 fan; count
// stages of the group run regardless of demand.
void setTest(Device& dev, uint8_t group, uint8_t count);

// Every 20 s: ages the loop's timers and runs the loop with the cycle-rate limiter.
void ControlCycleTask(Device& dev);
// On demand, whenever something the loop depends on changed.
void ControlRunTask(Device& dev);

void runControl(Device& dev);
// Decides the side in control (automatic changeover, Em Heat) and notes a side change.
void changeover(Device& dev);

// Asks for a display refresh when the side changes.
void setDisplayedSide(Device& dev, uint8_t side);
