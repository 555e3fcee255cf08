// The kernel's section of the device record: the task table's rows (counts and flags; the
// handlers are wired at the top, wiring/wiring.cpp) and the tick count.
#pragma once

#include <cstdint>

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

struct TaskEntry {
    uint32_t count;  // ticks until the handler runs; 0 = idle
    uint8_t running;
    uint8_t autoReload;  // 1 = periodic, 0 = one-shot
    uint32_t reload;     // period in ticks
};

// A row at power-up: idle, with running equal to autoReload.
constexpr TaskEntry InitialRow(uint8_t autoReload, uint32_t reload) {
    return TaskEntry{0, autoReload, autoReload, reload};
}

struct KernelRecord {
    TaskEntry tasks[kTaskTableSize] = {
        InitialRow(1, 4),    // 0  OutputFlushTask
        InitialRow(1, 1),    // 1  OutputFlushTimer
        InitialRow(0, 0),    // 2  UiTimeoutTask
        InitialRow(0, 0),    // 3  KeyRepeatTask
        InitialRow(1, 1),    // 4  BlinkTask
        InitialRow(1, 2),    // 5  SpareTimeoutTask
        InitialRow(1, 2),    // 6  SpareFlagTask
        InitialRow(1, 2),    // 7  SpareTask7
        InitialRow(0, 0),    // 8  OutputRefreshTask
        InitialRow(1, 4),    // 9  UiPeriodicTask
        InitialRow(0, 0),    // 10 ScheduleGuardTimer
        InitialRow(0, 0),    // 11 RelaySettleTimer
        InitialRow(1, 4),    // 12 ClockTask
        InitialRow(1, 40),   // 13 SensePeriodTask
        InitialRow(1, 2),    // 14 SenseSampleTask
        InitialRow(0, 0),    // 15 SpareTask15
        InitialRow(0, 0),    // 16 SpareTask16
        InitialRow(0, 0),    // 17 ReferenceSenseTask
        InitialRow(0, 0),    // 18 ScheduleTask
        InitialRow(0, 0),    // 19 UiRefreshTask
        InitialRow(0, 0),    // 20 ControlDelayTask
        InitialRow(1, 40),   // 21 ControlCycleTask
        InitialRow(0, 0),    // 22 ControlRunTask
        InitialRow(1, 20),   // 23 StatusFrameTask
        InitialRow(0, 0),    // 24 SpareOutputTask
        InitialRow(1, 255),  // 25 RelayRefreshTask
        InitialRow(1, 1),    // 26 RelaySequenceTask
        InitialRow(0, 0),    // 27 KeyHoldTask
        InitialRow(0, 0),    // 28 KeypadLockTask
        InitialRow(0, 0),    // 29 DisplayRefreshTask
        InitialRow(1, 2),    // 30 SpareTask30
        InitialRow(0, 0),    // 31 StoreSaveTask
        InitialRow(0, 0),    // 32 StoreCheckTask
        InitialRow(0, 2),    // 33 RunTimeLimitTask
        InitialRow(0, 2),    // 34 SwitchDelayTask
        InitialRow(0, 2),    // 35 InputPollTask
    };
    uint8_t spareFlags[2] = {};  // set by SpareFlagTask, read by nothing
    uint64_t ticksRun = 0;       // ticks since power-on, for the host's clock and dumps
};
