#pragma once

#include <cstdint>

constexpr int kKeyTableRows = 8;
constexpr uint32_t kNoEvent = 14;

struct KeypadRecord {
    uint8_t KeyEnable[kKeyTableRows] = {1, 1, 1, 1, 1, 1, 1, 1};
    // The key table's auto-repeat column; the user interface turns it on for soft keys 1
    // and 2 in the installer states and off again on the way home.
    uint8_t autoRepeat[kKeyTableRows] = {1, 1, 0, 0, 0, 0, 0, 0};
    int8_t SlewStep = 1;
    uint8_t lastKeyCode = 0;
    uint8_t accepted = 0;
    uint8_t repeatCount = 0;
    uint8_t OldSlewCount = 0;
    uint32_t pendingEvent = kNoEvent;
    uint32_t holdEvent = kNoEvent;
    uint8_t lockedIndicator = 0;
    uint8_t remoteInput = 1;
    uint8_t remoteInputLast = 1;
};
