// What each key code means to the user interface.
#pragma once

#include <cstdint>

#include "kernel/events.h"

constexpr int kKeyTableRows = 8;

// Key-table rows, which also index the keypad's KeyEnable and autoRepeat flags.
namespace keyrow {
constexpr int Up = 0;
constexpr int Down = 1;
constexpr int Soft1 = 2;
constexpr int Soft2 = 3;
constexpr int Soft3 = 4;
constexpr int Installer = 5;
constexpr int SwitchA = 6;
constexpr int SwitchB = 7;
}  // namespace keyrow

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
