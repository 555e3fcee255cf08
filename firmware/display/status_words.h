// The words of the status rows that several screens share: the system mode, the fan, the
// equipment status, today's day name and the "System & Fan" soft-key label.
#pragma once

#include <cstdint>

struct Device;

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
