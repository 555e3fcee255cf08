// The shapes of the device's geometry tables (core/device_layout.h, written by the artwork
// generator): a key's hit area and a switch button's area.
#pragma once

#include <cstdint>

#include "core/picture.h"  // Area

// One key's rectangle in picture pixels, bounds inclusive.
struct HitArea {
    int32_t keyCode;  // used as its low byte
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    int32_t enabled;
};

// How a held control looks: the area of the picture it covers, and the first row of its
// look in the pressed-controls picture (columns from 0).
struct HeldLook {
    Area area;
    int32_t row;
};

// A picture button beside the device, picture pixels, bounds exclusive.
struct SwitchArea {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    constexpr bool Contains(int32_t px, int32_t py) const {
        return left < px && px < right && top < py && py < bottom;
    }
};
