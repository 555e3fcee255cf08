// Key codes in, user-interface events out: short presses on release, arrow repeat with
// acceleration, hold events, the per-key enables of the lockout and the "Locked" indicator.
#pragma once

#include <cstdint>

#include "keypad/key_table.h"

struct Device;

// The key processor; code is a key code (key::Release .. key::SwitchB).
void KeyInput(Device& dev, uint8_t code);
// The one way from the keypad to the dispatcher: notes the event in the keypad record,
// then dispatches it.
void DeliverKeyEvent(Device& dev, uint32_t event);

void KeyRepeatTask(Device& dev);
void KeyHoldTask(Device& dev);
void KeypadLockTask(Device& dev);
void InputPollTask(Device& dev);
