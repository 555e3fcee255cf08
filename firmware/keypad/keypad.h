// Key codes in, user-interface events out.
#pragma once

#include <cstdint>

struct Device;

void KeyInput(Device& dev, uint8_t code);
void KeyRepeatTask(Device& dev);
void KeyHoldTask(Device& dev);
void KeypadLockTask(Device& dev);
void InputPollTask(Device& dev);
