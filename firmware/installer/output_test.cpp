/*
 * Decides which output tests the equipment offers and how many levels each can run, and gives each
 * test's control-loop group. kTests is indexed by the outtest numbers. Every availability check
 * also writes the test's maximum level into the installer record, and StepTestLevel uses that as
 * its ceiling.
 */
#include "installer/output_test.h"

#include "config/parameters.h"
#include "device.h"

namespace {

uint8_t Type(const Device& dev) { return GetParameter(dev, param::EquipmentType); }

// Each answers whether the test is offered and gives its highest level.
struct Availability {
    bool offered;
    uint8_t maxLevel;
};

Availability CoolingTest(const Device& dev) {
    const bool cools = HasCooling(dev);
    return {cools, uint8_t(cools ? 1 : 0)};
}

// Single-speed fans run at one level, three-speed fans at three, two-speed fans at two.
Availability FanTest(const Device& dev) {
    uint8_t speeds = 1;
    if (HasThreeSpeedFan(dev)) speeds = 3;
    // Checked after the three-speed test, so a fan reported as both runs at two levels.
    if (HasTwoSpeedFan(dev)) speeds = 2;
    return {HasFan(dev), speeds};
}

// The heating level count is HeatKind's value; equipment type 4 has no heating test.
Availability HeatingTest(const Device& dev) { return {Type(dev) != 4, HeatKind(dev)}; }

Availability EmHeatTest(const Device& dev) {
    const bool emHeat = HasEmergencyHeat(dev);
    return {emHeat, uint8_t(emHeat ? 1 : 0)};
}

struct OutputTest {
    Availability (*availability)(const Device&);
    uint8_t group;
};

constexpr OutputTest kTests[kOutputTestCount] = {
    {CoolingTest, 30},
    {FanTest, 40},
    {HeatingTest, 10},
    {EmHeatTest, 20},
};

}  // namespace

bool testOffered(Device& dev, uint32_t test) {
    if (test >= kOutputTestCount) return false;
    const Availability a = kTests[test].availability(dev);
    dev.installer.testMaxLevel[test] = a.maxLevel;
    return a.offered;
}

// A negative from starts at 0. Each test checked refreshes its testMaxLevel entry, so the searches
// keep the ceilings current.
uint32_t firstTestFrom(Device& dev, int32_t from) {
    for (int32_t t = from < 0 ? 0 : from; t < int32_t(kOutputTestCount); ++t)
        if (testOffered(dev, uint32_t(t))) return uint32_t(t);
    return kNoTest;
}

uint32_t lastTestFrom(Device& dev, int32_t from) {
    for (int32_t t = from >= int32_t(kOutputTestCount) ? kOutputTestCount - 1 : from; t >= 0; --t)
        if (testOffered(dev, uint32_t(t))) return uint32_t(t);
    return kNoTest;
}

uint8_t testGroup(uint32_t test) {
    return test < kOutputTestCount ? kTests[test].group : 0;
}
