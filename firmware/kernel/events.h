// The firmware's shared vocabulary of input: the user-interface events every part of the
// device hands to the key dispatcher, and the key codes the pointer layer hands to the keypad.
#pragma once

#include <cstdint>

struct Device;

// User-interface events
constexpr uint32_t kEventReset = 0;
constexpr uint32_t kEventRefresh = 1;
constexpr uint32_t kEventTimeout = 2;
constexpr uint32_t kEventDown = 4;
constexpr uint32_t kEventUp = 5;
constexpr uint32_t kEventSoft1 = 6;
constexpr uint32_t kEventSoft2 = 7;
constexpr uint32_t kEventSoft3 = 8;
constexpr uint32_t kEventInstaller = 9;
constexpr uint32_t kEventInstallerAlt = 10;
constexpr uint32_t kEventPeriodic = 11;
constexpr uint32_t kEventSwitchA = 12;
constexpr uint32_t kEventSwitchB = 13;
constexpr uint32_t kEventNone = 14;

// The keypad's "no event pending".
constexpr uint32_t kNoEvent = kEventNone;

// The user interface's entry for the events the keypad makes. The keypad lies below the
// user interface that sets its key enables and repeat, so the wiring (wiring/wiring.cpp)
// binds this entry to the key dispatcher.
void DeliverUiEvent(Device& dev, uint32_t event);

// Key codes handed to KeyInput by the pointer layer.
namespace key {
constexpr uint8_t Release = 0;  // no key down
constexpr uint8_t Up = 1;
constexpr uint8_t Down = 2;
constexpr uint8_t Soft1 = 3;      // left soft key
constexpr uint8_t Soft2 = 4;      // middle soft key
constexpr uint8_t Soft3 = 5;      // right soft key
constexpr uint8_t Installer = 6;  // the hidden installer key
constexpr uint8_t SwitchA = 7;    // remote switch input
constexpr uint8_t SwitchB = 8;
}  // namespace key

constexpr int kKeyCodeCount = 9;
