// The screens of the system-and-fan choice, the fan choice and the clock setting.
#pragma once

struct Device;

void ComposeSystemFan(Device& dev);
void ComposeFanOnly(Device& dev);
void ComposeClockSet(Device& dev);
