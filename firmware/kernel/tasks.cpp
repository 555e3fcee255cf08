#include "kernel/tasks.h"

#include "device.h"

void StartTask(Device& dev, Task task, uint32_t ticks) {
    TaskEntry& row = dev.kernel.tasks[static_cast<int>(task)];
    if (ticks == 0) row.running = 0;
    if (row.autoReload) row.running = 1;  // a periodic row keeps running even when stopped
    row.count = ticks;
}

uint32_t TaskCount(const Device& dev, Task task) {
    return dev.kernel.tasks[static_cast<int>(task)].count;
}

void WalkTaskTable(Device& dev, const TaskHandler (&handlers)[kTaskTableSize]) {
    for (int i = 0; i < kTaskTableSize; ++i) {
        TaskEntry& row = dev.kernel.tasks[i];
        if (row.count == 0) continue;
        if (--row.count != 0) continue;
        // The reload comes first, so a handler that re-arms its own row overrides the period.
        if (row.autoReload && row.running) row.count = row.reload;
        if (handlers[i] != nullptr) handlers[i](dev);
    }
    ++dev.kernel.ticksRun;
}

void SpareFlagTask(Device& dev) {
    dev.kernel.spareFlags[0] = 1;
    dev.kernel.spareFlags[1] = 1;
}
