#include "wiring/wiring.h"

#include "clock/clock.h"
#include "config/store.h"
#include "control/control_loop.h"
#include "device.h"
#include "keypad/keypad_record.h"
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

    dev.keypad.pendingEvent = kNoEvent;
    dev.ui.installerActive = 0;
    dev.installer.testLevel = 0;
    resetUi(dev);
    dispatchUiEvent(dev, kEventReset);

    StartTask(dev, Task::InputPollTask, 1);
}
