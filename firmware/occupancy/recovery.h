// The recovery ramp: turns the active setpoints into the control loop's two targets.
#pragma once

struct Device;

// Once per control run, before the changeover decision.
void computeTargets(Device& dev);
