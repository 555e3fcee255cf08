// Values the tests write often: temperatures in degrees F and the days of the test week.
#pragma once

#include <cstdint>

// A temperature in whole or fractional degrees F, in the device's 1/256 F.
constexpr int16_t F(double degrees) {
    return static_cast<int16_t>(degrees * 256);
}

// Monday 16 June 2008; the week runs Monday (day index 0) to Sunday (6).
constexpr uint16_t kMonday = 2723;
constexpr uint16_t DayOfWeek(int weekday) {
    return static_cast<uint16_t>(kMonday + weekday);
}
