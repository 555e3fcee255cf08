// Installer parameters, user settings and the two-copy non-volatile store.
#pragma once

#include <cstdint>

constexpr int kParameterCount = 44;
constexpr int kStoredParameterFirst = 4;  // parameters 4..43 are stored
constexpr int kParameterBlockSize = 40;
constexpr int kUserSettingsSize = 32;
constexpr int kWeekScheduleSize = 224;

// Copies A and B of one stored block, each followed by its 16-bit little-endian checksum.
template <int N>
struct StoredBlock {
    static constexpr int kSize = N;
    uint8_t a[N + 2] = {};
    uint8_t b[N + 2] = {};
};

// The simulator's non-volatile memory: it starts zeroed, so every power-on is a first start.
struct NonVolatileStore {
    StoredBlock<kParameterBlockSize> parameters;
    StoredBlock<kUserSettingsSize> userSettings;
    StoredBlock<kWeekScheduleSize> week;
    StoredBlock<1> clockTrim;
    StoredBlock<2> calibration;
    StoredBlock<2> dayCount;
};

struct ConfigRecord {
    uint8_t parameters[kParameterCount] = {};       // working copy, parameter n at n
    uint8_t userSettings[kUserSettingsSize] = {};  // working copy of the user-settings block
    NonVolatileStore store;
};
