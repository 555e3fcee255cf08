// Pointer hot spots: left-button presses and releases on the device picture become key codes.
#pragma once

#include <cstdint>
#include <functional>

// The hit areas of Up, Down and the three soft keys (kHitAreas, in the order they are
// searched), the switch buttons and the hidden installer corner.
#include "core/device_layout.h"

// Where key codes go: the firmware's KeyInput in the program, a recorder in tests.
using KeySink = std::function<void(uint8_t code)>;

class PointerLayer {
public:
    PointerLayer(const Device& dev, KeySink sink) : dev_(dev), sink_(std::move(sink)) {}

    // A press at photograph pixel (x, y): the shell passes the client point less the
    // picture's offset in the window (kPhotoLeft, kPhotoTop).
    void PointerPress(int32_t x, int32_t y);
    // A release at client point (x, y): the hidden installer corner and the switch buttons.
    void PointerRelease(int32_t x, int32_t y);
    // After every release: a key pressed on the device is let go, wherever the pointer is.
    void ReleasePressedKey();

    // What a release on the hidden corner and on a switch button sends (the keyboard's
    // equivalents of those clicks use them too).
    void ClickInstallerCorner();
    void ClickSwitchButton(bool open);

    uint8_t pressedKey() const { return pressedKey_; }
    // A loaded save state's pressed key: its release goes to the device as usual.
    void RestorePressedKey(uint8_t code) { pressedKey_ = code; }

private:
    const Device& dev_;
    KeySink sink_;
    uint8_t pressedKey_ = key::Release;  // none
};
