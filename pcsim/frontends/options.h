// The command line of the simulator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Options {
    bool help = false;
    bool headless = false;
    int scale = 1;         // whole-pixel enlargement of the window (and of screenshots)
    int speed = 1;         // firmware ticks per 500 ms in the window
    uint64_t ticks = 0;    // headless: ticks to run
    std::string screenshot;    // headless: PNG written after the ticks
    std::string scenario;      // headless: the scenario file to run, "-" for standard input
    std::string dumpSegments;  // segment map written here on pause and on exit
    bool trace = false;        // print key codes and events as they go to the firmware
    bool panel = false;        // the equipment panel beside the device (F4 in the window)
    std::string record;        // the room recorded to this CSV file, a row each device minute
};

constexpr int kMaxScale = 4;
constexpr int kMaxSpeed = 1000;
// The speeds the window steps through (and its panel offers).
constexpr int kSpeedSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
constexpr uint64_t kMaxTicks = 1000000000;

struct ParsedOptions {
    bool ok = false;
    Options options;
    std::string error;  // one line, when not ok
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
