// Key codes and what each key means to the user interface.
#pragma once

#include <cstdint>

#include "ui/dispatcher.h"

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

constexpr int kKeyTableRows = 8;
constexpr int kKeyCodeCount = 9;

struct KeyTableRow {
    uint8_t code;
    uint32_t event;
    uint8_t autoRepeat;  // power-up value; the working copy lives in the keypad record
};

// Row i is also the index of the key's KeyEnable flag.
inline constexpr KeyTableRow KeyTable[kKeyTableRows] = {
    {key::Up, kEventUp, 1},
    {key::Down, kEventDown, 1},
    {key::Soft1, kEventSoft1, 0},
    {key::Soft2, kEventSoft2, 0},
    {key::Soft3, kEventSoft3, 0},
    {key::Installer, kEventInstaller, 0},
    {key::SwitchA, kEventSwitchA, 0},
    {key::SwitchB, kEventSwitchB, 0},
};

// What holding a key means, by key code: the hidden key enters installer setup, the middle
// soft key pressed during a pending hold gives the second installer entry, the switch keys
// give their switch events.
inline constexpr uint32_t HoldEventByKey[kKeyCodeCount] = {
    kEventNone, kEventNone,      kEventNone,    kEventNone,   kEventInstallerAlt,
    kEventNone, kEventInstaller, kEventSwitchA, kEventSwitchB};
