#include "control/control_loop.h"

#include "device.h"

void initControl(Device& dev) { StartTask(dev, Task::ControlCycleTask, 40); }
void ControlCycleTask(Device&) {}
void ControlRunTask(Device&) {}
