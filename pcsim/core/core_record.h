// What the simulator core keeps between ticks beside the device and that changes what the
// device does next: a save state holds it with the device record.
#pragma once

#include <cstdint>

struct CoreRecord {
    uint8_t firstRepaint = 1;  // the next repaint of the window resets the user interface
    uint8_t heldKey = 0;       // the device key held from the keyboard (0: none)
    uint8_t pressedKey = 0;    // the device key the pointer holds down (0: none)
};
