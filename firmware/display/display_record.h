#pragma once

#include <cstdint>

constexpr int kSegmentCount = 160;
constexpr int kSegmentMapBytes = 20;
constexpr int kBlinkListSize = 49;
constexpr uint32_t kFreeBlinkEntry = 160;

struct Device;

// The only way out of the firmware to the screen. The shell installs these; with none
// installed the firmware still runs and the segment map stays the whole truth.
struct RendererHooks {
    void* context = nullptr;
    void (*PaintBackground)(void* context, const Device& dev) = nullptr;
    void (*RedrawAll)(void* context, const Device& dev) = nullptr;
};

struct DisplayRecord {
    uint8_t SegmentMap[kSegmentMapBytes] = {};
    uint32_t BlinkList[kBlinkListSize] = {
        160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160,
        160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160,
        160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160};
    uint8_t startupSetpointView = 1;
};
