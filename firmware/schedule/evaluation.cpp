#include "schedule/evaluation.h"

#include "device.h"

void initSchedule(Device& dev) {
    dev.schedule.shownValue = NoValue;
    StartTask(dev, Task::ScheduleTask, 1);
}

void ScheduleTask(Device&) {}

uint8_t occupancy(const Device&) { return 0; }
int16_t minutesToNextPeriod(const Device&) { return 0x7FFF; }
