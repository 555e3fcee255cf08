#pragma once

#include <cstdint>

#include "shared.h"

struct InstallerRecord {
    uint32_t setupVariant = 0;  // 0 full setup, 1 short variant
    uint32_t itemIndex = 0;
    uint8_t itemValue = 0;
    int16_t itemTempView = NoValue;
    int16_t itemOffsetView = NoValue;
    uint32_t testIndex = 0;
    int8_t testLevel = 0;
    uint8_t firmwareView = 1;
    // The output test table's maximum levels; its availability tests overwrite them.
    uint8_t testMaxLevel[4] = {2, 3, 3, 2};
};
