// The one rule for every heating/cooling setpoint pair: configured limits, the heat/cool
// deadband, and rounding to the display grid (1 F, or 0.5 C in Celsius).
#pragma once

#include <cstdint>

struct Device;

constexpr uint8_t kLimitNoChange = 0;
constexpr uint8_t kLimitMoved = 1;          // an absolute or configured limit moved a value
constexpr uint8_t kLimitDeadbandOnly = 2;   // only the deadband separation moved a value

// Celsius rounded to the nearest half degree; in 1/256 C when wantCelsius, else back in 1/256 F.
int16_t toCelsiusHalf(int16_t value, bool wantCelsius);
int16_t roundToDisplay(const Device& dev, int16_t value);
// One user-interface step of a setpoint on the display grid: 1 F, or 0.5 C (230 in
// 1/256 F) in Celsius.
int16_t SetpointStep(const Device& dev);
// The heat/cool separation in 1/256 F (0 when the deadband rule is off).
int16_t DeadbandWidth(const Device& dev);
// coolWins: a deadband conflict lowers heat (cool stays); otherwise it raises cool.
uint8_t limitSetpoints(Device& dev, int16_t& heat, int16_t& cool, uint8_t coolWins);
