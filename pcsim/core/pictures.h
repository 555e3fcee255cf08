// The device's pictures: the photograph, the six LCD layer pictures, the two switch arrows
// the window icon and the held looks of the controls.
#pragma once

#include <array>

#include "core/picture.h"
#include "core/segment_rects.h"

struct PictureSet {
    Picture photo;                          // 800 x 600, the LCD area blank glass
    std::array<Picture, kLcdLayers> lcdOn;  // 260 x 144, segments lit on the LCD green
    std::array<Picture, kLcdLayers> lcdOff;  // 260 x 144, segments faint on white
    Picture arrowUpLeft;                    // 48 x 48, towards "Switch Open"
    Picture arrowDownLeft;                  // 48 x 100, towards "Switch Closed"
    Picture icon;                           // the window icon, with alpha
    Picture controlsPressed;  // each key and switch button held down (device_layout.h's looks)
};

// The pictures built into the program, decoded on first use. Throws std::runtime_error if
// one is missing or damaged (a broken build).
const PictureSet& BuiltInPictures();
