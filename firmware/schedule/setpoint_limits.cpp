/*
 * Clamps a heat/cool setpoint pair first against the absolute limits read from the configuration
 * ROM and then against the configured parameter limits. When auto changeover is on, it then keeps
 * the pair a deadband apart and snaps both values to the display grid. DeadbandWidth and
 * roundToDisplay feed limitSetpoints, which returns its outcome and also records it in
 * dev.schedule.lastLimitStatus.
 */
#include "schedule/setpoint_limits.h"

#include "config/config_rom.h"
#include "config/parameters.h"
#include "device.h"
#include "shared.h"

namespace {

// Deadband by parameter 13 when the display is in Celsius: 1.5 C .. 5.0 C in 1/256 F.
constexpr uint16_t kCelsiusDeadband[12] = {0,      0,      0x02B3, 0x039A, 0x0480, 0x0566,
                                           0x064D, 0x0733, 0x081A, 0x0900, 0,      0x0100};

constexpr int16_t kStepFahrenheit = 256;  // 1 F
constexpr int16_t kStepCelsius = 230;     // 0.5 C in 1/256 F

}  // namespace

int16_t toCelsiusHalf(int16_t value, bool wantCelsius) {
    // Example: 70.0 F (0x4600) gives c = 9728 * 5 / 9 = 5404; adding 64 gives 5468, and the mask
    // leaves 5376, which is 21.0 C. Converted back that is 17868, about 69.8 F.
    int32_t c = ((static_cast<int32_t>(value) - kThirtyTwoF) * 5) / 9;
    c += 64;
    const int16_t half = S16(c & 0xFF80);  // floor to a half degree: with +64, the nearest
    if (wantCelsius) return half;
    return S16((static_cast<int32_t>(half) * 9) / 5 + kThirtyTwoF);
}

int16_t roundToDisplay(const Device& dev, int16_t value) {
    if (DisplaysCelsius(dev)) return toCelsiusHalf(value, false);
    // Adding half a degree (128) and clearing the fraction rounds to the nearest whole F, with
    // halves going up: 0x46A0 (70.625 F) becomes 0x4700.
    return S16((static_cast<uint16_t>(value) + 128u) & 0xFF00u);
}

int16_t SetpointStep(const Device& dev) {
    return DisplaysCelsius(dev) ? kStepCelsius : kStepFahrenheit;
}

int16_t DeadbandWidth(const Device& dev) {
    if (GetParameter(dev, param::AutoChangeover) == 0) return 0;
    const uint8_t n = GetParameter(dev, param::Deadband);
    // Parameter values of 12 or more use the last table entry.
    if (DisplaysCelsius(dev)) return static_cast<int16_t>(kCelsiusDeadband[n < 12 ? n : 11]);
    return S16(n * 256);
}

uint8_t limitSetpoints(Device& dev, int16_t& heat, int16_t& cool, uint8_t coolWins) {
    const uint16_t absMin = rom::ReadU16(rom::kAbsoluteMinSetpoint);
    const uint16_t absMax = rom::ReadU16(rom::kAbsoluteMaxSetpoint);
    const int16_t deadband = DeadbandWidth(dev);
    bool changed = false;

    // Raise or lower a value to a bound on the display grid, comparing unsigned.
    auto raise = [&](int16_t& x, int32_t bound) {
        // Each bound is put on the display grid before the comparison, so a value clamped to it
        // already sits on the grid.
        const int16_t b = roundToDisplay(dev, S16(bound));
        if (static_cast<uint16_t>(x) < static_cast<uint16_t>(b)) {
            x = b;
            changed = true;
        }
    };
    auto lower = [&](int16_t& x, int32_t bound) {
        const int16_t b = roundToDisplay(dev, S16(bound));
        if (static_cast<uint16_t>(x) > static_cast<uint16_t>(b)) {
            x = b;
            changed = true;
        }
    };

    raise(heat, absMin);
    lower(cool, absMax);
    lower(heat, GetParameter(dev, param::MaxHeatSetpoint) * 256);
    raise(cool, GetParameter(dev, param::MinCoolSetpoint) * 256);
    // Heat stays a deadband below the absolute maximum and cool a deadband above the minimum,
    // which leaves room for the separation step below. With auto changeover off the deadband is 0,
    // and these two calls repeat the absolute bounds.
    lower(heat, absMax - deadband);
    raise(cool, absMin + deadband);
    uint8_t status = changed ? kLimitMoved : kLimitNoChange;

    if (GetParameter(dev, param::AutoChangeover) != 0) {
        changed = false;
        if (coolWins)
            lower(heat, cool - deadband);
        else
            raise(cool, heat + deadband);
        // A move by the separation alone reports kLimitDeadbandOnly; any earlier limit move keeps
        // kLimitMoved.
        if (changed && status == kLimitNoChange) status = kLimitDeadbandOnly;
    }
    heat = roundToDisplay(dev, heat);
    cool = roundToDisplay(dev, cool);
    dev.schedule.lastLimitStatus = status;
    return status;
}
