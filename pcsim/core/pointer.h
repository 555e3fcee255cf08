// Pointer hot spots: left-button presses and releases on the device picture become key codes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

struct Device;

// One key's rectangle in photograph pixels, bounds inclusive.
struct HitArea {
    int32_t keyCode;  // used as its low byte
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    int32_t enabled;
};

// Up, Down and the three soft keys, in the order they are searched.
extern const std::array<HitArea, 5> kHitAreas;

// A picture button beside the device, photograph pixels, bounds exclusive.
struct SwitchArea {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    constexpr bool Contains(int32_t px, int32_t py) const {
        return left < px && px < right && top < py && py < bottom;
    }
};
inline constexpr SwitchArea kSwitchOpenArea = {629, 465, 735, 501};
inline constexpr SwitchArea kSwitchClosedArea = {629, 507, 735, 545};

// The hidden installer corner: client points with x < 50 and y < 100.
inline constexpr int32_t kInstallerCornerWidth = 50;
inline constexpr int32_t kInstallerCornerHeight = 100;

// Where key codes go: the firmware's KeyInput in the program, a recorder in tests.
using KeySink = std::function<void(uint8_t code)>;

class PointerLayer {
public:
    PointerLayer(const Device& dev, KeySink sink) : dev_(dev), sink_(std::move(sink)) {}

    // A press at photograph pixel (x, y): the shell passes the client point plus (55, 45).
    void PointerPress(int32_t x, int32_t y);
    // A release at client point (x, y): the hidden installer corner and the switch buttons.
    void PointerRelease(int32_t x, int32_t y);
    // After every release: a key pressed on the device is let go, wherever the pointer is.
    void ReleasePressedKey();

    uint8_t pressedKey() const { return pressedKey_; }

private:
    const Device& dev_;
    KeySink sink_;
    uint8_t pressedKey_ = 0;
};
