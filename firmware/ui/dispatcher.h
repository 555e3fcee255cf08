// The key dispatcher: every user action and user-interface timer ends here.
#pragma once

#include <cstdint>

#include "kernel/events.h"
#include "ui/ui_states.h"

struct Device;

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
