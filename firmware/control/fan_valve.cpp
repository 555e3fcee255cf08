#include "control/fan_valve.h"

#include "config/parameters.h"
#include "device.h"

void ControlDelayTask(Device& dev) { StartTask(dev, Task::ControlRunTask, 1); }

void RunTimeLimitTask(Device& dev) {
    if (GetParameter(dev, param::EquipmentType) >= 7) dev.control.fan.autoFanSpeed = 1;
}
