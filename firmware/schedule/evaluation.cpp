#include "schedule/evaluation.h"

#include "device.h"

void initSchedule(Device& dev) {
    dev.schedule.shownValue = NoValue;
    StartTask(dev, Task::ScheduleTask, 1);
}

void ScheduleTask(Device&) {}
