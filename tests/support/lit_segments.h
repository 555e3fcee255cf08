// Reading the LCD back in tests: which segments are lit, which are on the blink list.
#pragma once

#include <cstdint>
#include <vector>

#include "device.h"
#include "display/segment_map.h"

inline std::vector<uint32_t> LitSegments(const Device& dev) {
    std::vector<uint32_t> lit;
    for (uint32_t n = 0; n < kSegmentCount; ++n)
        if (TestSegment(dev, n)) lit.push_back(n);
    return lit;
}

// The occupied entries of the blink list, in list order.
inline std::vector<uint32_t> BlinkingSegments(const Device& dev) {
    std::vector<uint32_t> listed;
    for (const uint32_t entry : dev.display.BlinkList)
        if (entry != kFreeBlinkEntry) listed.push_back(entry);
    return listed;
}
