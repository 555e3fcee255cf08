#pragma once

#include <cstdint>

#include "shared.h"

struct InstallerRecord {
    uint8_t installerActive = 0;  // an installer state runs: the unit's system mode is Off
    uint32_t setupVariant = 0;    // 0 full setup, 1 short variant
    // The item shown and the value being edited; stored only when the item is left.
    uint32_t itemIndex = 0;
    uint8_t itemValue = 0;
    int16_t itemTempView = NoValue;    // the value as a temperature, for Celsius display
    int16_t itemOffsetView = NoValue;  // the room offset item's value, in 1/256 F
    // The output test being run and its level (stages or fan speed switched on).
    uint32_t testIndex = 0;
    int8_t testLevel = 0;
    uint8_t firmwareView = 1;  // version view: 1 firmware, 0 configuration data
    // The output test table's maximum levels; its availability tests overwrite them.
    uint8_t testMaxLevel[4] = {2, 3, 3, 2};
};
