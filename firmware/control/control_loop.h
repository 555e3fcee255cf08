// The control loop: changeover, PI demand, staging, cycle-rate limiting, minimum off times.
#pragma once

struct Device;

void initControl(Device& dev);
void ControlCycleTask(Device& dev);
void ControlRunTask(Device& dev);
