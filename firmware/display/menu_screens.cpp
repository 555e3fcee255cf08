#include "display/menu_screens.h"

#include "device.h"

// Drawn with the schedule screens; until then these screens show the soft-key frames only.
void ComposeSystemFan(Device&) {}
void ComposeFanOnly(Device&) {}
void ComposeClockSet(Device&) {}
