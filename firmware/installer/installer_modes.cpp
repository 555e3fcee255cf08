#include "installer/installer_modes.h"

#include "config/parameters.h"
#include "device.h"
#include "ui/dispatcher.h"

namespace {

// "Done" and the time-out leave the installer; the item list and the output test come
// with the installer setup itself.
uint32_t LeaveOnDone(Device& dev, uint32_t event) {
    if (event != kEventSoft3 && event != kEventTimeout) return dev.ui.UiState;
    ResumeAfterSetup(dev);
    goHome(dev);
    return uistate::Home;
}

}  // namespace

void selectFirstInstallerItem(Device&) {}

uint32_t installerSetupEvent(Device& dev, uint32_t event) {
    return LeaveOnDone(dev, event);
}

uint32_t installerTestEvent(Device& dev, uint32_t event) {
    return LeaveOnDone(dev, event);
}

uint32_t installerViewEvent(Device&, uint32_t event) {
    if (event == kEventSoft3 || event == kEventTimeout) return uistate::InstallerSetup;
    return uistate::InstallerView;
}
