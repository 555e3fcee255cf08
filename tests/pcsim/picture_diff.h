// Helpers for comparing frames in the shell's tests.
#pragma once

#include <algorithm>
#include <ostream>

#include "core/picture.h"

// The pixels where two frames of the same size differ: how many, and their bounding box
// (right and bottom exclusive; all zero when nothing differs).
struct FrameDiff {
    int count = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

inline FrameDiff Diff(const Picture& a, const Picture& b) {
    FrameDiff d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (RgbOf(a.at(x, y)) == RgbOf(b.at(x, y))) continue;
            if (d.count++ == 0) {
                d.left = x, d.top = y, d.right = x + 1, d.bottom = y + 1;
            } else {
                d.left = std::min(d.left, x), d.top = std::min(d.top, y);
                d.right = std::max(d.right, x + 1), d.bottom = std::max(d.bottom, y + 1);
            }
        }
    }
    return d;
}

// How gtest shows a picture in a failed comparison.
inline void PrintTo(const Picture& p, std::ostream* os) {
    *os << p.width() << " x " << p.height() << " picture";
}
