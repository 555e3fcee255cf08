// Key codes in, user-interface events out: short presses on release, arrow repeat with
// acceleration, hold events, the per-key enables of the lockout and the "Locked" indicator.
#pragma once

#include <cstdint>

#include "keypad/key_table.h"

struct Device;

// The key processor; code is a key code (key::Release .. key::SwitchB).
void KeyInput(Device& dev, uint8_t code);
// The one way from the keypad to the dispatcher: notes the event in the keypad record,
// then hands it to the user interface.
void DeliverKeyEvent(Device& dev, uint32_t event);

// The keypad's part of the start-up: no key event pending.
void InitKeypad(Device& dev);
// Soft keys 1 and 2 repeat while held (on, in the installer states) or not.
void SetSoftKeyRepeat(Device& dev, uint8_t on);
// Gives the slew step the sign of the arrow (Down negative) and returns it.
int8_t SignedSlewStep(Device& dev, uint32_t event);
// The keys the keypad lockout accepts (1) or ignores (0), by key-table row.
void SetKeyEnables(Device& dev, const uint8_t (&enabled)[kKeyTableRows]);
// Accepts the key of one key-table row.
void EnableKey(Device& dev, int row);
// The next poll of the remote input in 1 s.
void RestartInputPoll(Device& dev);

void KeyRepeatTask(Device& dev);
void KeyHoldTask(Device& dev);
void KeypadLockTask(Device& dev);
void InputPollTask(Device& dev);
