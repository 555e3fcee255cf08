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

// The device's non-volatile memory: what a power cut keeps. Out of the box it is zeroed, so
// the first power-on is a first start; the host may put a kept image here before the
// start-up, whose store check then verifies and repairs it as after any power cut.
struct NonVolatileStore {
    StoredBlock<kParameterBlockSize> parameters;
    StoredBlock<kUserSettingsSize> userSettings;
    StoredBlock<kWeekScheduleSize> week;
    StoredBlock<1> clockTrim;
    StoredBlock<2> calibration;
    StoredBlock<2> dayCount;
};

struct Device;

// The host's hook into the store: told after every save, so the host can keep the image
// somewhere that outlives the process. With none installed a save does nothing more.
struct StoreHooks {
    void* context = nullptr;
    void (*Saved)(void* context, const Device& dev) = nullptr;
};

struct ConfigRecord {
    uint8_t parameters[kParameterCount] = {};       // working copy, parameter n at n
    uint8_t userSettings[kUserSettingsSize] = {};  // working copy of the user-settings block
    NonVolatileStore store;
};
