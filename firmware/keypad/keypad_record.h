#pragma once

#include <cstdint>

#include "keypad/key_table.h"

struct KeypadRecord {
    // Key accepted (1) or ignored (0), by key-table row; set by the keypad lockout.
    uint8_t KeyEnable[kKeyTableRows] = {1, 1, 1, 1, 1, 1, 1, 1};
    // The key table's auto-repeat column; the user interface turns it on for soft keys 1
    // and 2 in the installer states and off again on the way home.
    uint8_t autoRepeat[kKeyTableRows] = {KeyTable[0].autoRepeat, KeyTable[1].autoRepeat,
                                         KeyTable[2].autoRepeat, KeyTable[3].autoRepeat,
                                         KeyTable[4].autoRepeat, KeyTable[5].autoRepeat,
                                         KeyTable[6].autoRepeat, KeyTable[7].autoRepeat};
    int8_t SlewStep = 1;  // 1, or 10 once an arrow has repeated long; the dispatcher signs it
    uint8_t lastKeyCode = 0;
    uint8_t accepted = 0;  // KeyEnable of the last matched row
    uint8_t repeatCount = 0;
    uint8_t OldSlewCount = 0;  // the repeat count when the key code last changed
    uint32_t pendingEvent = kNoEvent;
    uint32_t holdEvent = kNoEvent;
    uint8_t lockedIndicator = 0;  // "Locked" is shown while set
    uint8_t remoteInput = 1;
    uint8_t remoteInputLast = 1;

    // Every event the keypad hands to the dispatcher is noted here.
    uint32_t deliveredCount = 0;
    uint32_t lastDelivered = kNoEvent;
};
