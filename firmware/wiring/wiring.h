// The top of the firmware: the task table's wiring, the tick and the start-up sequence.
// Only these files know every subsystem.
#pragma once

#include "kernel/tasks.h"

struct Device;

// The handler of every row of the task table, by row.
extern const TaskHandler kTaskWiring[kTaskTableSize];

// One 500 ms scheduler tick: the table walked once with the firmware's handlers.
void TickTasks(Device& dev);
// The firmware start-up sequence; run once after a power-on reset, before the first tick.
void FirmwareStart(Device& dev);
