// The top of the firmware: which handler runs in which row of the task table, and where the
// keypad's events go. With the start-up sequence beside it (startup.cpp), it is the only
// code that knows every subsystem.
//
// The layers (firmware/layers.txt) run one way, with the exception of these cycles the
// device's design makes (tools/check_layers.py allows exactly these upward includes):
//   config/store.cpp -> clock/clock.h: the store's check reloads the clock's day count, and
//       the clock writes the date parameters back through the parameter setter, whose
//       factory reset runs the store's check.
//   sensing/sensing.cpp -> control/outputs.h: every relay change aborts a measurement in
//       progress, and the abort restarts the relay settle timer.
// The keypad lies below the user interface that sets its key enables and repeat; its events
// reach the dispatcher through DeliverUiEvent, defined here.
#include "wiring/wiring.h"

#include "clock/clock.h"
#include "config/store.h"
#include "control/control_loop.h"
#include "control/fan_valve.h"
#include "control/outputs.h"
#include "control/status_frame.h"
#include "display/refresh.h"
#include "display/segment_map.h"
#include "keypad/keypad.h"
#include "schedule/evaluation.h"
#include "sensing/sensing.h"
#include "ui/dispatcher.h"
#include "ui/remote_switch.h"

const TaskHandler kTaskWiring[kTaskTableSize] = {
    OutputFlushTask,     // 0
    nullptr,             // 1  OutputFlushTimer
    UiTimeoutTask,       // 2
    KeyRepeatTask,       // 3
    BlinkTask,           // 4
    SpareTimeoutTask,    // 5
    SpareFlagTask,       // 6
    nullptr,             // 7  SpareTask7
    OutputRefreshTask,   // 8
    UiPeriodicTask,      // 9
    nullptr,             // 10 ScheduleGuardTimer
    nullptr,             // 11 RelaySettleTimer
    ClockTask,           // 12
    SensePeriodTask,     // 13
    SenseSampleTask,     // 14
    nullptr,             // 15 SpareTask15
    nullptr,             // 16 SpareTask16
    ReferenceSenseTask,  // 17
    ScheduleTask,        // 18
    UiRefreshTask,       // 19
    ControlDelayTask,    // 20
    ControlCycleTask,    // 21
    ControlRunTask,      // 22
    StatusFrameTask,     // 23
    SpareOutputTask,     // 24
    RelayRefreshTask,    // 25
    RelaySequenceTask,   // 26
    KeyHoldTask,         // 27
    KeypadLockTask,      // 28
    DisplayRefreshTask,  // 29
    nullptr,             // 30 SpareTask30
    StoreSaveTask,       // 31
    StoreCheckTask,      // 32
    RunTimeLimitTask,    // 33
    SwitchDelayTask,     // 34
    InputPollTask,       // 35
};

void TickTasks(Device& dev) {
    WalkTaskTable(dev, kTaskWiring);
}

void DeliverUiEvent(Device& dev, uint32_t event) {
    dispatchUiEvent(dev, event);
}
