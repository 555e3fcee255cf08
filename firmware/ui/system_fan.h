// The system-and-fan choice: the candidate system mode stepped over the modes the
// equipment allows, and the fan mode or speed of the fan screens.
#pragma once

#include <cstdint>

struct Device;

// Opens the system field with the candidates taken from the stored settings; 45 s timer.
void prepareSystemFan(Device& dev);
// Steps the candidate system mode by +1 or -1 within its range, skipping modes the
// equipment does not allow.
void stepSystemMode(Device& dev, int8_t direction);
// Steps the candidate fan mode (single-speed fans) or fan speed (multi-speed fans).
void cycleFan(Device& dev, int8_t direction);
// Stores the candidate fan mode or speed.
void applyFanChoice(Device& dev);

// The range the system mode may be chosen from; narrower with a changeover switch.
struct SystemModeRange {
    uint8_t low;
    uint8_t high;
};
SystemModeRange systemModeRange(const Device& dev);
