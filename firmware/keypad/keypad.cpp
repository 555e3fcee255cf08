#include "keypad/keypad.h"

#include "device.h"

void KeyInput(Device&, uint8_t) {}
void KeyRepeatTask(Device&) {}
void KeyHoldTask(Device&) {}
void KeypadLockTask(Device&) {}
void InputPollTask(Device&) {}
