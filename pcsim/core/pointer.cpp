#include "core/pointer.h"

#include "core/device_host.h"

void PointerLayer::PointerPress(int32_t x, int32_t y) {
    pressedKey_ = key::Release;
    if (x < 0 || y < 0) return;
    for (const HitArea& area : kHitAreas) {
        if (area.enabled && area.left <= x && x <= area.right && area.top <= y &&
            y <= area.bottom) {
            pressedKey_ = static_cast<uint8_t>(area.keyCode);  // the code's low byte
            sink_(pressedKey_);
            return;
        }
    }
}

void PointerLayer::PointerRelease(int32_t x, int32_t y) {
    // The hidden corner stands for the installer key.
    if (x < kInstallerCornerWidth && y < kInstallerCornerHeight) {
        ClickInstallerCorner();
        return;
    }
    const int32_t px = x - kPhotoLeft;
    const int32_t py = y - kPhotoTop;
    if (kSwitchOpenArea.Contains(px, py)) ClickSwitchButton(true);
    if (kSwitchClosedArea.Contains(px, py)) ClickSwitchButton(false);
}

void PointerLayer::ClickInstallerCorner() { sink_(key::Installer); }

void PointerLayer::ClickSwitchButton(bool open) {
    // Which switch input a button drives depends on the remote input's function; the raw
    // parameter byte decides, as the wiring does.
    const uint8_t function = RawParameter(dev_, param::RemoteInput);
    const bool normal = IsChangeoverFunction(function) || function == remote::HoldUnoccupied;
    const bool swapped = function == remote::HoldUnoccupiedSwapped;
    if (normal) sink_(open ? key::SwitchB : key::SwitchA);
    if (swapped) sink_(open ? key::SwitchA : key::SwitchB);
}

void PointerLayer::ReleasePressedKey() {
    if (pressedKey_ == key::Release) return;
    sink_(key::Release);
    pressedKey_ = key::Release;
}
