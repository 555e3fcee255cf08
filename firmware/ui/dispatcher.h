// The key dispatcher: every user action and user-interface timer ends here.
#pragma once

#include <cstdint>

#include "ui/ui_states.h"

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

// Inactivity times, in ticks of UiTimeoutTask.
constexpr uint32_t kScreenTimeoutTicks = 90;    // 45 s on the menu and schedule screens
constexpr uint32_t kInstallerRearmTicks = 88;   // 44 s after each key in the installer
constexpr uint32_t kInstallerEntryTicks = 600;  // 5 min after entering the installer

// The only entry point for events: handles the event in the current state, then restarts
// the inactivity timer (state unchanged), asks for a refresh and recomputes the key enables.
void dispatchUiEvent(Device& dev, uint32_t event);
// Back to the state before the first event; the room temperature reads 69.0 F until
// the first measurement.
void resetUi(Device& dev);
// Prepares the home screen for a return from another screen: the resting sub-mode from
// the hold state, no inactivity timer, no auto-repeat on soft keys 1 and 2. The caller
// sets the next state to Home.
void goHome(Device& dev);
// Enters installer setup; variant 0 for the hidden key, 1 for the second installer entry.
void enterInstaller(Device& dev, uint32_t variant);
// The stored system mode, but Off while an installer state runs or the temperature is
// absent or faulty.
uint8_t effectiveSystemMode(const Device& dev);
// One user-interface step of a setpoint: 1 F, or 0.5 C (230 in 1/256 F) in Celsius.
int16_t SetpointStep(const Device& dev);
// Gives the keypad's slew step the sign of the arrow (Down negative) and returns it.
int8_t SignedSlewStep(Device& dev, uint32_t event);

void UiTimeoutTask(Device& dev);
void SpareTimeoutTask(Device& dev);
void UiPeriodicTask(Device& dev);
void UiRefreshTask(Device& dev);
// The delayed remote-switch action (ui/remote_switch.cpp).
void SwitchDelayTask(Device& dev);
