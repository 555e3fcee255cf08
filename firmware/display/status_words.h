// The words of the status rows that several screens share: the system mode, the fan, the
// equipment status, today's day name and the "System & Fan" soft-key label.
#pragma once

#include <cstdint>

struct Device;

// The applied value of a logical output is on.
bool OutputOn(const Device& dev, int output);
// A heating, cooling or emergency-heat stage runs (outputs 5, 6, 8 to 11).
bool AnyStageOn(const Device& dev);

// The speed words of the equipment's multi-speed fan, by fan-speed setting.
const uint32_t* FanSpeedWords(const Device& dev);

// Soft key 1: "System", or "System & Fan" when the fan can be chosen there.
void ShowSystemAndFanLabel(Device& dev);
// The day name of the clock's weekday.
void ShowToday(Device& dev);
// "System" and the word of the mode (0 Em Heat .. 4 Auto).
void ShowSystemMode(Device& dev, uint8_t mode);
// The stored fan mode or speed in the status row. Also settles autoFanSpeed when the
// installer fixed the fan speed.
void ShowFanHome(Device& dev);
// "Wait", "Cool On", or "Aux" and "Heat On".
void ShowEquipmentStatus(Device& dev);
