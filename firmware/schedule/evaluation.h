// Schedule evaluation: the hold state, the current and next period, the active setpoints.
#pragma once

struct Device;

void initSchedule(Device& dev);
void ScheduleTask(Device& dev);
