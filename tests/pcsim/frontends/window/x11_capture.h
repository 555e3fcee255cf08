// Captures a window's pixels from the X server, for the window tests' checkers. Include it
// last: the X headers define macros (None, NoValue) that clash with our names.
#pragma once

#include <cstdlib>
#include <iostream>
#include <utility>

#include "core/picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Counts the zero bits below the mask's lowest set bit, so that masking and shifting a pixel moves
// that channel into the low bits. For example, 0xff0000 gives 16 and 0x0000ff gives 0. A zero mask
// also gives 0.
inline int MaskShift(unsigned long mask) {
    int s = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Reads the whole window from the default display and converts it to opaque RGB. `out` is replaced
// only on success. Each failure prints one line to standard error, closes the display and returns
// false.
inline bool Capture(const char* idText, Picture& out) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "cannot open the X display\n";
        return false;
    }
    // Base 0 accepts a "0x" hex id, a leading-zero octal id or a decimal one. Text that does not
    // parse gives 0.
    const Window window = std::strtoul(idText, nullptr, 0);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::cerr << "no window " << idText << '\n';
        XCloseDisplay(display);
        return false;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::cerr << "cannot read the window's pixels\n";
        XCloseDisplay(display);
        return false;
    }
    // Each channel is masked, shifted down, then cast to uint8_t, which keeps its low eight bits.
    // With a mask such as 0x00ff00, green lands exactly in that byte.
    const int rs = MaskShift(image->red_mask), gs = MaskShift(image->green_mask),
              bs = MaskShift(image->blue_mask);
    Picture picture(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            picture.set(x, y, OpaqueRgb(static_cast<uint8_t>((p & image->red_mask) >> rs),
                                        static_cast<uint8_t>((p & image->green_mask) >> gs),
                                        static_cast<uint8_t>((p & image->blue_mask) >> bs)));
        }
    }
    // The image and display are released before `out` is touched, as on the failure paths above.
    XDestroyImage(image);
    XCloseDisplay(display);
    out = std::move(picture);
    return true;
}

