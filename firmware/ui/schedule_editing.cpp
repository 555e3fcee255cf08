#include "ui/schedule_editing.h"

#include "device.h"
#include "ui/dispatcher.h"

// For now the schedule screens only lead back home; the viewer and the editor come next.
uint32_t dispatchScheduleEvent(Device& dev, uint32_t event) {
    switch (event) {
        case kEventReset:
        case kEventNone:
            return uistate::Home;
        case kEventTimeout:
        case kEventSoft1:
        case kEventSoft3:
            goHome(dev);
            return uistate::Home;
        default:
            return dev.ui.UiState;
    }
}

void openScheduleViewer(Device& dev) {
    StartTask(dev, Task::UiTimeoutTask, kScreenTimeoutTicks);
}
