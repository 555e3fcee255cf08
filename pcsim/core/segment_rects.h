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

// What the artwork draws at a segment, so the glass can be held against the firmware's
// catalogue of what each segment shows.
enum class SegmentArt : uint8_t { None, Word, Stroke, Tenths, Sign, Colon, CheckMark, Icon, Frame };

struct SegmentLabel {
    SegmentArt art;
    // A word exactly as drawn; a stroke's name ("top"); ".", ".0" or ".5"; "1" or "-"; ":";
    // a check mark's day; the icon ("fan", "up arrow"); "frame".
    const char* shows;
    const char* digit;  // a stroke's digit or a tenths part's field; "" for the rest
};

// Generated with the table above, from the same entries of the panel's artwork.
extern const std::array<SegmentLabel, kSegmentRectCount> kSegmentLabels;
