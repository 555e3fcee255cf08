#pragma once

#include <cstdint>

#include "shared.h"

// The simulated sensor and converter. In this system they yield fixed values; the
// host may change them (a scripted room temperature) without touching the firmware.
struct SimulatedSensor {
    uint16_t rawSample = 0x4500;
    int16_t converterA = 0x4500;  // room sensor: 69.0 F
    int16_t converterB = 0x4B00;  // remote input 2: 75.0 F
    int16_t converterC = 0x02D0;  // reference
};

struct SensingRecord {
    int16_t roomTemperature = NoValue;
    int16_t referenceReading = NoValue;
    int16_t accumulator = 0;
    uint8_t sampleCounter = 0;
    int16_t calibration = 0;  // working copy of the stored calibration factor
    SimulatedSensor sensor;
};

// The store's check loads the working copy of the calibration factor.
inline void LoadCalibration(SensingRecord& sensing, int16_t calibration) {
    sensing.calibration = calibration;
}
