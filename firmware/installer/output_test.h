// The installer's output test: cooling, fan, heating and emergency heat, switched on stage
// by stage to check the wiring. A test is offered when the equipment has what it switches;
// its highest level is the number of stages (fan speeds) it can run.
#pragma once

#include <cstdint>

struct Device;

constexpr uint32_t kOutputTestCount = 4;
constexpr uint32_t kNoTest = kOutputTestCount;  // "none found" of the test searches

namespace outtest {
constexpr uint32_t Cooling = 0;
constexpr uint32_t Fan = 1;
constexpr uint32_t Heating = 2;
constexpr uint32_t EmHeat = 3;
}  // namespace outtest

// Whether the equipment offers the test; notes the test's highest level in the installer
// record as it answers.
bool testOffered(Device& dev, uint32_t test);
// The first offered test at or after `from`, or kNoTest; `from` may lie beyond the table.
uint32_t firstTestFrom(Device& dev, int32_t from);
// The last offered test at or before `from`, or kNoTest; `from` may be negative.
uint32_t lastTestFrom(Device& dev, int32_t from);
// The control loop's test group of a test (10 heating, 20 emergency heat, 30 cooling, 40 fan).
uint8_t testGroup(uint32_t test);
