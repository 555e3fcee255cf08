#include "kernel/tasks.h"

#include "clock/clock.h"
#include "config/store.h"
#include "control/control_loop.h"
#include "control/fan_valve.h"
#include "control/outputs.h"
#include "control/status_frame.h"
#include "device.h"
#include "display/refresh.h"
#include "display/segment_map.h"
#include "keypad/keypad.h"
#include "sensing/sensing.h"
#include "schedule/evaluation.h"
#include "ui/dispatcher.h"

namespace {

// Row 6: sets two flags that nothing reads.
void SpareFlagTask(Device& dev) {
    dev.kernel.spareFlags[0] = 1;
    dev.kernel.spareFlags[1] = 1;
}

// Row 0: flushes a pending output refresh; stops itself on its third run.
void OutputFlushTask(Device& dev) {
    StartTask(dev, Task::OutputFlushTimer, 0);
    if (TaskCount(dev, Task::OutputRefreshTask) != 0) {
        StartTask(dev, Task::OutputRefreshTask, 0);
        refreshOutputs(dev);
    }
    if (++dev.kernel.outputFlushRuns >= 3) {
        dev.kernel.outputFlushRuns = 0;
        StartTask(dev, Task::OutputFlushTask, 0);
    }
}

struct InitialRow {
    TaskHandler handler;
    uint8_t autoReload;
    uint32_t reload;
};

// In every row running starts equal to autoReload, and every count starts at 0.
constexpr InitialRow kInitialRows[kTaskTableSize] = {
    {OutputFlushTask, 1, 4},     // 0  OutputFlushTask
    {nullptr, 1, 1},             // 1  OutputFlushTimer
    {UiTimeoutTask, 0, 0},       // 2  UiTimeoutTask
    {KeyRepeatTask, 0, 0},       // 3  KeyRepeatTask
    {BlinkTask, 1, 1},           // 4  BlinkTask
    {SpareTimeoutTask, 1, 2},    // 5  SpareTimeoutTask
    {SpareFlagTask, 1, 2},       // 6  SpareFlagTask
    {nullptr, 1, 2},             // 7  SpareTask7
    {OutputRefreshTask, 0, 0},   // 8  OutputRefreshTask
    {UiPeriodicTask, 1, 4},      // 9  UiPeriodicTask
    {nullptr, 0, 0},             // 10 ScheduleGuardTimer
    {nullptr, 0, 0},             // 11 RelaySettleTimer
    {ClockTask, 1, 4},           // 12 ClockTask
    {SensePeriodTask, 1, 40},    // 13 SensePeriodTask
    {SenseSampleTask, 1, 2},     // 14 SenseSampleTask
    {nullptr, 0, 0},             // 15 SpareTask15
    {nullptr, 0, 0},             // 16 SpareTask16
    {ReferenceSenseTask, 0, 0},  // 17 ReferenceSenseTask
    {ScheduleTask, 0, 0},        // 18 ScheduleTask
    {UiRefreshTask, 0, 0},       // 19 UiRefreshTask
    {ControlDelayTask, 0, 0},    // 20 ControlDelayTask
    {ControlCycleTask, 1, 40},   // 21 ControlCycleTask
    {ControlRunTask, 0, 0},      // 22 ControlRunTask
    {StatusFrameTask, 1, 20},    // 23 StatusFrameTask
    {SpareOutputTask, 0, 0},     // 24 SpareOutputTask
    {RelayRefreshTask, 1, 255},  // 25 RelayRefreshTask
    {RelaySequenceTask, 1, 1},   // 26 RelaySequenceTask
    {KeyHoldTask, 0, 0},         // 27 KeyHoldTask
    {KeypadLockTask, 0, 0},      // 28 KeypadLockTask
    {DisplayRefreshTask, 0, 0},  // 29 DisplayRefreshTask
    {nullptr, 1, 2},             // 30 SpareTask30
    {StoreSaveTask, 0, 0},       // 31 StoreSaveTask
    {StoreCheckTask, 0, 0},      // 32 StoreCheckTask
    {RunTimeLimitTask, 0, 2},    // 33 RunTimeLimitTask
    {SwitchDelayTask, 0, 2},     // 34 SwitchDelayTask
    {InputPollTask, 0, 2},       // 35 InputPollTask
};

}  // namespace

void LoadInitialTaskTable(KernelRecord& kernel) {
    for (int i = 0; i < kTaskTableSize; ++i) {
        const InitialRow& row = kInitialRows[i];
        kernel.tasks[i] = TaskEntry{0, row.handler, row.autoReload, row.autoReload, row.reload};
    }
}

void StartTask(Device& dev, Task task, uint32_t ticks) {
    TaskEntry& row = dev.kernel.tasks[static_cast<int>(task)];
    if (ticks == 0) row.running = 0;
    if (row.autoReload) row.running = 1;  // a periodic row keeps running even when stopped
    row.count = ticks;
}

uint32_t TaskCount(const Device& dev, Task task) {
    return dev.kernel.tasks[static_cast<int>(task)].count;
}

void TickTasks(Device& dev) {
    for (int i = 0; i < kTaskTableSize; ++i) {
        TaskEntry& row = dev.kernel.tasks[i];
        if (row.count == 0) continue;
        if (--row.count != 0) continue;
        // The reload comes first, so a handler that re-arms its own row overrides the period.
        if (row.autoReload && row.running) row.count = row.reload;
        if (row.handler != nullptr) row.handler(dev);
    }
    ++dev.kernel.ticksRun;
}
