// The task table: 36 soft timers advanced by one tick every 500 ms. The kernel keeps the
// rows' counts and flags in the device record; which handler runs in which row is wired at
// the top of the firmware (wiring/wiring.cpp), so a saved device holds no code address.
#pragma once

#include <cstdint>

#include "kernel/kernel_record.h"

struct Device;

// The work of one row; null for a pure timer.
using TaskHandler = void (*)(Device&);

// Arms (ticks > 0) or stops (ticks = 0) a task, replacing any count in progress.
void StartTask(Device& dev, Task task, uint32_t ticks);
uint32_t TaskCount(const Device& dev, Task task);
// One 500 ms scheduler tick with the given handler of every row: walks the table once,
// from row 0 to row 35. The firmware's own tick is TickTasks (wiring/wiring.h).
void WalkTaskTable(Device& dev, const TaskHandler (&handlers)[kTaskTableSize]);

// Row 6: sets two flags that nothing reads.
void SpareFlagTask(Device& dev);
