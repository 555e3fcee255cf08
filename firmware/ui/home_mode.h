// The way home: the home screen's resting sub-mode for the clock, the system mode and the
// hold state, and the go-home procedure with which the other screens and the installer
// modes return to it.
#pragma once

#include <cstdint>

struct Device;

// The resting sub-mode for the clock, the system mode and the hold state.
uint32_t homeModeFor(Device& dev, uint32_t event);
// Prepares the home screen for a return from another screen: the resting sub-mode from
// the hold state, no inactivity timer, no auto-repeat on soft keys 1 and 2. The caller
// sets the next state to Home.
void goHome(Device& dev);
