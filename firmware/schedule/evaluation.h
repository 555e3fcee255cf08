// Schedule evaluation: moves the hold state along, finds the current and the next period,
// and publishes ScheduleStatus and ActiveSetpoints (dev.schedule) for the control loop,
// the recovery ramp and the display.
#pragma once

#include <cstdint>

struct Device;

// At start-up: no value shown yet, evaluation on the first tick.
void initSchedule(Device& dev);
// The task body: one evaluation each time the task is armed.
void ScheduleTask(Device& dev);
void evaluateSchedule(Device& dev);
// The period part: current and next period into dev.schedule.status.
void evaluatePeriods(Device& dev);

// An occupied control run hands the fan back to the user's fan mode.
void ClearUnoccupiedFan(Device& dev);

// 1 occupied, 2 unoccupied, 0 neither (clock not set).
uint8_t occupancy(const Device& dev);
// Time to the next period in sixteenths of a minute; 0x7FFF when there is none.
int16_t minutesToNextPeriod(const Device& dev);
constexpr int16_t kNoNextPeriod = 0x7FFF;
// The number the home screen shows: the setpoint of the displayed side while the room is
// within 1.5 F of it, else the room temperature; NoValue without a sound reading. Also
// kept in shownValue.
int16_t displayValue(Device& dev);
