// The house model's tick update against the closed-form solution of the same equations, and
// the rule that turns its sensor temperature into a converter reading.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/room/house_model.h"
#include "core/room/room_model.h"

namespace {

constexpr double kTickSeconds = 0.5;
constexpr int kTicksPerHour = 7200;

// The solution of the two nodes and the sensor for a constant heat input and outdoor
// temperature, from their eigenvalues (time in hours).
struct ClosedForm {
    double steady, lambda[2], air[2], mass[2], sensorDecay, lag;

    ClosedForm(const HouseSettings& s, const HouseTemperatures& start, double heatInput) {
        const double a11 = -(s.ua + s.airToMass) / s.airCapacity;
        const double a12 = s.airToMass / s.airCapacity;
        const double a21 = s.airToMass / s.massCapacity;
        const double a22 = -s.airToMass / s.massCapacity;
        steady = s.outdoor + heatInput / s.ua;
        const double half = (a11 + a22) / 2;
        const double root = std::sqrt(half * half - (a11 * a22 - a12 * a21));
        lambda[0] = half + root;
        lambda[1] = half - root;
        // Start deviation = c0 v0 + c1 v1 with eigenvectors v = (a12, lambda - a11).
        const double y0 = start.air - steady, y1 = start.mass - steady;
        const double det = a12 * (lambda[1] - a11) - a12 * (lambda[0] - a11);
        const double c0 = (y0 * (lambda[1] - a11) - a12 * y1) / det;
        const double c1 = (a12 * y1 - (lambda[0] - a11) * y0) / det;
        const double c[2] = {c0, c1};
        lag = s.sensorLag / 60.0;
        sensorDecay = start.sensor - steady;
        for (int i = 0; i < 2; ++i) {
            air[i] = c[i] * a12;
            mass[i] = c[i] * (lambda[i] - a11);
            sensorDecay -= air[i] / (1 + lambda[i] * lag);
        }
    }

    HouseTemperatures At(double hours) const {
        HouseTemperatures t{steady, steady, steady + sensorDecay * std::exp(-hours / lag)};
        for (int i = 0; i < 2; ++i) {
            const double e = std::exp(lambda[i] * hours);
            t.air += air[i] * e;
            t.mass += mass[i] * e;
            t.sensor += air[i] / (1 + lambda[i] * lag) * e;
        }
        return t;
    }
};

struct CurveCase {
    const char* name;
    double outdoor;
    double heatInput;  // BTU/h
    HouseTemperatures start;
};

class HouseTickUpdate : public ::testing::TestWithParam<CurveCase> {};

TEST_P(HouseTickUpdate, FollowsTheClosedFormOverADay) {
    const CurveCase& c = GetParam();
    HouseSettings settings;  // the defaults: an ordinary house
    settings.outdoor = c.outdoor;
    const HouseStep step = DiscretiseHouse(settings, kTickSeconds);
    const HouseDrive drive = DriveFor(step, c.heatInput, settings.outdoor);
    const ClosedForm exact(settings, c.start, c.heatInput);
    HouseTemperatures t = c.start;
    double worst = 0;
    for (int hour = 1; hour <= 24; ++hour) {
        for (int i = 0; i < kTicksPerHour; ++i) AdvanceHouse(t, step, drive);
        const HouseTemperatures want = exact.At(hour);
        for (const auto& [got, expected] : {std::pair{t.air, want.air}, std::pair{t.mass, want.mass},
                                           std::pair{t.sensor, want.sensor}})
            worst = std::max(worst, std::fabs(got - expected));
    }
    EXPECT_LT(worst, 1e-10) << c.name;
    // The curve went somewhere: it is not a house standing still.
    EXPECT_GT(std::fabs(t.air - c.start.air), 5.0);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, HouseTickUpdate,
    ::testing::Values(CurveCase{"cooling_with_the_heat_off", 20, 0, {70, 70, 70}},
                      CurveCase{"step_response_with_a_furnace_stage", 20, 50000, {60, 58, 61}},
                      CurveCase{"cooling_stage_on_a_hot_day", 95, -36000, {80, 80, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HouseModel, TimeConstantsOfTheDefaultHouse) {
    // About 9 hours for the house and a few minutes for the air against the mass.
    const HouseSettings s;
    const ClosedForm f(s, {70, 70, 70}, 0);
    EXPECT_NEAR(-1 / f.lambda[1] * 60, 5.0, 1.0);  // minutes
    EXPECT_NEAR(-1 / f.lambda[0], 9.0, 0.5);       // hours
}

TEST(HouseModel, WithoutASensorLagTheSensorReadsTheAir) {
    HouseSettings settings;
    settings.sensorLag = 0;
    const HouseStep step = DiscretiseHouse(settings, kTickSeconds);
    const HouseDrive drive = DriveFor(step, 50000, settings.outdoor);
    HouseTemperatures t{60, 60, 60};
    for (int i = 0; i < 600; ++i) AdvanceHouse(t, step, drive);
    EXPECT_GT(t.air, 61.5);
    EXPECT_EQ(t.sensor, t.air);
}

TEST(HouseModel, HeatPumpCapacityFallsWithTheOutdoorTemperature) {
    EXPECT_NEAR(HeatPumpCapacityFactor(47), 1.0, 0.002);
    EXPECT_NEAR(HeatPumpCapacityFactor(17), 0.52, 0.01);
    EXPECT_LT(HeatPumpCapacityFactor(0), HeatPumpCapacityFactor(17));
}

TEST(RoomReading, NearestSixteenthOfADegreeWithinTheSensorRange) {
    const struct {
        double degrees;
        int16_t reading;
    } cases[] = {
        {69.0, 0x4500},
        {69.0 + 0.49 / 256, 0x4500},
        {69.0 + 0.5 / 256, 0x4501},  // a half rounds up
        {-0.5 / 256, 0},             // also below zero: towards warmer
        {-0.51 / 256, -1},
        {-20.3, -5197},
        {-112.0, -28672},
        {-130.0, -28672},  // colder than the sensor range: never a faulty reading
        {127.998, 32767},
        {400.0, 32767},
        {std::numeric_limits<double>::quiet_NaN(), -28672},
    };
    for (const auto& c : cases) EXPECT_EQ(ToReading(c.degrees), c.reading) << c.degrees;
}

}  // namespace
