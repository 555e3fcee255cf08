/*
 * Checks the setpoint limiter and the display-grid rounding against fixed cases, with temperatures
 * held as degrees times 256 (F(72) is 18432, as the last test shows). limitSetpoints takes heat
 * and cool by reference and clamps them to the absolute and parameter limits. With auto changeover
 * on, it then keeps them a deadband apart by moving the side that coolWins does not protect. It
 * returns 0 for no change, 1 when a limit applied and 2 for a deadband shift, and it keeps that
 * status on the device.
 */
#include <gtest/gtest.h>

#include "config/parameters.h"
#include "schedule/setpoint_limits.h"
#include "support/device_fixture.h"
#include "support/test_values.h"

namespace {

class SetpointLimits : public FreshDevice {};

TEST_F(SetpointLimits, TableOfCases) {
    struct Case {
        const char* what;
        uint8_t autoChangeover, deadband, maxHeat, minCool, celsius;
        int16_t heat, cool;
        uint8_t coolWins;
        int16_t wantHeat, wantCool;
        uint8_t status;
    };
    // In "deadband, cool wins" cool is 75 and the deadband 3, so heat drops from 74 to 72; when
    // heat wins, cool rises to 77 instead. In "limit reported before deadband" cool first rises to
    // the 80 minimum, then heat 79 drops to 77, and the status stays 1.
    const Case cases[] = {
        {"deadband, cool wins", 1, 3, 90, 50, 0, F(74), F(75), 1, F(72), F(75), 2},
        {"deadband, heat wins", 1, 3, 90, 50, 0, F(74), F(75), 0, F(74), F(77), 2},
        {"absolute limits", 1, 3, 90, 50, 0, F(35), F(105), 1, F(40), F(99), 1},
        {"highest heat", 1, 3, 60, 50, 0, F(70), F(75), 1, F(60), F(75), 1},
        {"lowest cool", 1, 3, 90, 80, 0, F(70), F(75), 0, F(70), F(80), 1},
        {"limit reported before deadband", 1, 3, 90, 80, 0, F(79), F(75), 1, F(77), F(80), 1},
        {"highest heat under the widest deadband", 1, 9, 90, 50, 0, F(95), F(99), 0, F(90), F(99), 1},
        {"lowest cool under the widest deadband", 1, 9, 90, 50, 0, F(40), F(45), 1, F(40), F(50), 1},
        {"no deadband rule", 0, 3, 90, 50, 0, F(80), F(75), 1, F(80), F(75), 0},
        {"no change", 1, 3, 90, 50, 0, F(68), F(76), 1, F(68), F(76), 0},
        {"rounding is not a change", 1, 3, 90, 50, 0, 0x4580, 0x4B10, 1, 0x4600, 0x4B00, 0},
        {"celsius rounding", 0, 3, 90, 50, 1, 0x4580, 0x4500, 1, 0x45CC, 0x44E6, 0},
        {"celsius deadband", 1, 2, 90, 50, 1, F(70), F(71), 1, 0x4400, 0x46B3, 2},  // 20.0 / 21.5 C
        {"celsius deadband, heat wins", 1, 2, 90, 50, 1, F(70), F(71), 0, 0x45CC, 0x4880, 2},
        {"celsius bound on the half-degree grid", 1, 3, 60, 50, 1, F(70), F(75), 1, 0x3BE6, 0x4B33,
         1},  // 15.5 / 24.0 C: 60 F itself is not on the grid
        {"no deadband rule, limits still apply", 0, 3, 90, 50, 0, F(35), F(105), 1, F(40), F(99),
         1},
    };
    for (const Case& c : cases) {
        // The device is not reset between cases, but every case writes all five parameters, so no
        // case depends on the one before.
        uint8_t* p = dev.config.parameters;
        p[param::AutoChangeover] = c.autoChangeover;
        p[param::Deadband] = c.deadband;
        p[param::MaxHeatSetpoint] = c.maxHeat;
        p[param::MinCoolSetpoint] = c.minCool;
        p[param::DisplayScale] = c.celsius;
        int16_t heat = c.heat;
        int16_t cool = c.cool;
        const uint8_t status = limitSetpoints(dev, heat, cool, c.coolWins);
        EXPECT_EQ(heat, c.wantHeat) << c.what;
        EXPECT_EQ(cool, c.wantCool) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(dev.schedule.lastLimitStatus, c.status) << c.what;
    }
}

// Fahrenheit rounds to whole degrees with a half rounding up: 0x4580 goes to 0x4600 and 0x457F to
// 0x4500. With DisplayScale 1, values snap to the Fahrenheit form of half-degree Celsius steps, so
// 0x4580 and 0x4600 both land on 0x45CC.
TEST_F(SetpointLimits, RoundingToTheDisplayGrid) {
    EXPECT_EQ(roundToDisplay(dev, 0x4580), 0x4600);
    EXPECT_EQ(roundToDisplay(dev, 0x457F), 0x4500);
    dev.config.parameters[param::DisplayScale] = 1;
    EXPECT_EQ(roundToDisplay(dev, 0x4580), 0x45CC);
    EXPECT_EQ(roundToDisplay(dev, 0x4600), 0x45CC);
    EXPECT_EQ(roundToDisplay(dev, 0x4500), 0x44E6);
}

// The result is Celsius times 256 on a half-degree grid: 32 F gives 0, and 16 F, about -8.9 C,
// gives -9.0.
TEST(CelsiusHalf, ConvertsToTheNearestHalfDegree) {
    EXPECT_EQ(toCelsiusHalf(0x4580, true), 0x1500);  // 21.0 C
    EXPECT_EQ(toCelsiusHalf(0x4500, true), 0x1480);  // 20.5 C
    EXPECT_EQ(toCelsiusHalf(18432, true), 5632);     // 72 F is 22.0 C
    EXPECT_EQ(toCelsiusHalf(0x2000, true), 0);
    EXPECT_EQ(toCelsiusHalf(0x1000, true), -2304);   // 16 F is -8.9 C: -9.0
}

}  // namespace
