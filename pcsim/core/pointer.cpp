#include "core/pointer.h"

#include "config/parameters.h"
#include "device.h"
#include "shared.h"

const std::array<HitArea, 5> kHitAreas = {{
    {1, 585, 231, 648, 280, 1},  // Up
    {2, 585, 296, 648, 345, 1},  // Down
    {3, 272, 386, 348, 413, 1},  // left soft key
    {4, 361, 386, 438, 413, 1},  // middle soft key
    {5, 449, 386, 523, 413, 1},  // right soft key
}};

namespace {

constexpr uint8_t kInstallerKey = 6;
constexpr uint8_t kSwitchA = 7;
constexpr uint8_t kSwitchB = 8;

}  // namespace

void PointerLayer::PointerPress(int32_t x, int32_t y) {
    pressedKey_ = 0;
    if (x < 0 || y < 0) return;
    for (const HitArea& area : kHitAreas) {
        if (area.enabled && area.left <= x && x <= area.right && area.top <= y &&
            y <= area.bottom) {
            pressedKey_ = U8(area.keyCode);
            sink_(pressedKey_);
            return;
        }
    }
}

void PointerLayer::PointerRelease(int32_t x, int32_t y) {
    // The hidden corner stands for the installer key.
    if (x < kInstallerCornerWidth && y < kInstallerCornerHeight) {
        sink_(kInstallerKey);
        return;
    }
    const int32_t px = x + 55;
    const int32_t py = y + 45;
    // Which switch input a button drives depends on the remote input's function; the raw
    // parameter byte decides, as the wiring does.
    const uint8_t function = dev_.config.parameters[param::RemoteInput];
    const bool normal = function == 3 || function == 4 || function == 5;
    const bool swapped = function == 6;
    if (kSwitchOpenArea.Contains(px, py)) {
        if (normal) sink_(kSwitchB);
        if (swapped) sink_(kSwitchA);
    }
    if (kSwitchClosedArea.Contains(px, py)) {
        if (normal) sink_(kSwitchA);
        if (swapped) sink_(kSwitchB);
    }
}

void PointerLayer::ReleasePressedKey() {
    if (pressedKey_ == 0) return;
    sink_(0);
    pressedKey_ = 0;
}
