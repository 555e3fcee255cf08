// Schedule evaluation: the hold state, the current and next period, the active setpoints.
#pragma once

#include <cstdint>

struct Device;

void initSchedule(Device& dev);
void ScheduleTask(Device& dev);

// 1 occupied, 2 unoccupied, 0 neither (clock not set).
uint8_t occupancy(const Device& dev);
// Time to the next period in sixteenths of a minute; 0x7FFF when there is none.
int16_t minutesToNextPeriod(const Device& dev);
