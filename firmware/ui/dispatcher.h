// The key dispatcher: every user action and user-interface timer ends here.
#pragma once

#include <cstdint>

struct Device;

// User-interface events
constexpr uint32_t kEventReset = 0;
constexpr uint32_t kEventRefresh = 1;
constexpr uint32_t kEventTimeout = 2;
constexpr uint32_t kEventDown = 4;
constexpr uint32_t kEventUp = 5;
constexpr uint32_t kEventSoft1 = 6;
constexpr uint32_t kEventSoft2 = 7;
constexpr uint32_t kEventSoft3 = 8;
constexpr uint32_t kEventInstaller = 9;
constexpr uint32_t kEventInstallerAlt = 10;
constexpr uint32_t kEventPeriodic = 11;
constexpr uint32_t kEventSwitchA = 12;
constexpr uint32_t kEventSwitchB = 13;
constexpr uint32_t kEventNone = 14;

void dispatchUiEvent(Device& dev, uint32_t event);
void resetUi(Device& dev);
// The stored system mode, but Off while an installer state runs or the temperature is
// absent or faulty.
uint8_t effectiveSystemMode(const Device& dev);

void UiTimeoutTask(Device& dev);
void SpareTimeoutTask(Device& dev);
void UiPeriodicTask(Device& dev);
void UiRefreshTask(Device& dev);
void SwitchDelayTask(Device& dev);
