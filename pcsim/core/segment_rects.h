// The segment rectangle table: where each of the 160 LCD segments sits in its layer pictures.
#pragma once

#include <array>
#include <cstdint>

// Pixels of the LCD layer pictures, right and bottom exclusive; layer 0, 1 or 2 picks the
// picture pair the segment is copied from. Segments with nothing on the glass are all zero.
struct SegmentRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    int32_t layer;
};

constexpr int kSegmentRectCount = 160;
constexpr int kLcdLayers = 3;

// Generated together with the layer pictures by tools/make_artwork.py.
extern const std::array<SegmentRect, kSegmentRectCount> kSegmentRects;
