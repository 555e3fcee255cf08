// The value editor of the installer items: a step up or down that skips the values a
// parameter does not allow and stops at its limits (there is no wrap-around).
#pragma once

#include <cstdint>

struct Device;

constexpr uint8_t kStepUp = 0;
constexpr uint8_t kStepDown = 1;

// The value one step (of `step`) away from `value` in the direction, or `value` itself
// when the parameter's limits leave no room.
uint8_t stepParameterValue(const Device& dev, uint8_t parameter, uint8_t value, uint8_t step,
                           uint8_t direction);
