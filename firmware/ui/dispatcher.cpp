#include "ui/dispatcher.h"

#include "config/user_settings.h"
#include "device.h"
#include "shared.h"

uint8_t effectiveSystemMode(const Device& dev) {
    if (dev.ui.installerActive) return kModeOff;
    if (IsFaultyTemperature(dev.sensing.roomTemperature)) return kModeOff;
    return StoredSystemMode(dev);
}

void resetUi(Device& dev) {
    dev.ui.UiState = 0;
    dev.sensing.roomTemperature = 0x4500;  // 69.0 F until the first measurement
}

void dispatchUiEvent(Device&, uint32_t) {}

void UiTimeoutTask(Device& dev) { dispatchUiEvent(dev, kEventTimeout); }
void SpareTimeoutTask(Device& dev) { dispatchUiEvent(dev, kEventTimeout); }
void UiPeriodicTask(Device& dev) { dispatchUiEvent(dev, kEventPeriodic); }
void UiRefreshTask(Device& dev) { dispatchUiEvent(dev, kEventRefresh); }
void SwitchDelayTask(Device&) {}
