// The key dispatcher: every user action and user-interface timer ends here.
#pragma once

#include <cstdint>

#include "kernel/events.h"
#include "ui/ui_states.h"

struct Device;

// The only entry point for events: handles the event in the current state, then restarts
// the inactivity timer (state unchanged), asks for a refresh and recomputes the key enables.
void dispatchUiEvent(Device& dev, uint32_t event);
// Back to the state before the first event; the room temperature reads 69.0 F until
// the first measurement.
void resetUi(Device& dev);
// Enters installer setup; variant 0 for the hidden key, 1 for the second installer entry.
void enterInstaller(Device& dev, uint32_t variant);

void UiTimeoutTask(Device& dev);
void SpareTimeoutTask(Device& dev);
void UiPeriodicTask(Device& dev);
void UiRefreshTask(Device& dev);
