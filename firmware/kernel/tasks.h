// The task table: 36 soft timers advanced by one tick every 500 ms.
#pragma once

#include <cstdint>

struct Device;

enum class Task : uint8_t {
    OutputFlushTask = 0,
    OutputFlushTimer = 1,
    UiTimeoutTask = 2,
    KeyRepeatTask = 3,
    BlinkTask = 4,
    SpareTimeoutTask = 5,
    SpareFlagTask = 6,
    SpareTask7 = 7,
    OutputRefreshTask = 8,
    UiPeriodicTask = 9,
    ScheduleGuardTimer = 10,
    RelaySettleTimer = 11,
    ClockTask = 12,
    SensePeriodTask = 13,
    SenseSampleTask = 14,
    SpareTask15 = 15,
    SpareTask16 = 16,
    ReferenceSenseTask = 17,
    ScheduleTask = 18,
    UiRefreshTask = 19,
    ControlDelayTask = 20,
    ControlCycleTask = 21,
    ControlRunTask = 22,
    StatusFrameTask = 23,
    SpareOutputTask = 24,
    RelayRefreshTask = 25,
    RelaySequenceTask = 26,
    KeyHoldTask = 27,
    KeypadLockTask = 28,
    DisplayRefreshTask = 29,
    SpareTask30 = 30,
    StoreSaveTask = 31,
    StoreCheckTask = 32,
    RunTimeLimitTask = 33,
    SwitchDelayTask = 34,
    InputPollTask = 35,
};

constexpr int kTaskTableSize = 36;

using TaskHandler = void (*)(Device&);

struct TaskEntry {
    uint32_t count;      // ticks until the handler runs; 0 = idle
    TaskHandler handler;  // null for pure timers
    uint8_t running;
    uint8_t autoReload;  // 1 = periodic, 0 = one-shot
    uint32_t reload;     // period in ticks
};

struct KernelRecord {
    TaskEntry tasks[kTaskTableSize] = {};
    uint8_t outputFlushRuns = 0;  // run counter of OutputFlushTask
    uint8_t spareFlags[2] = {};   // set by SpareFlagTask, read by nothing
    uint64_t ticksRun = 0;        // ticks since power-on, for the host's clock and dumps
};

// Arms (ticks > 0) or stops (ticks = 0) a task, replacing any count in progress.
void StartTask(Device& dev, Task task, uint32_t ticks);
uint32_t TaskCount(const Device& dev, Task task);
// One 500 ms scheduler tick: walks the table once, from row 0 to row 35.
void TickTasks(Device& dev);
// The power-up values of the table (every count 0).
void LoadInitialTaskTable(KernelRecord& kernel);
