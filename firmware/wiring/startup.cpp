/*
 * Brings the device up in a fixed order: reset marker and store check, then sensing, clock,
 * control and schedule, then keypad, installer and user interface, which gets a reset event before
 * input polling starts.
 */
#include "wiring/wiring.h"

#include "clock/clock.h"
#include "config/store.h"
#include "control/control_loop.h"
#include "device.h"
#include "installer/installer_modes.h"
#include "kernel/tasks.h"
#include "keypad/keypad.h"
#include "schedule/evaluation.h"
#include "sensing/sensing.h"
#include "ui/dispatcher.h"

void FirmwareStart(Device& dev) {
    SetResetMarker(dev);
    StoreCheck(dev);
    SenseInit(dev);
    ClockInit(dev);
    initControl(dev);
    initSchedule(dev);

    InitKeypad(dev);
    InitInstaller(dev);
    resetUi(dev);
    dispatchUiEvent(dev, kEventReset);

    StartTask(dev, Task::InputPollTask, 1);
}
