// The command line of the simulator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the program prints instead of running.
enum class Listing : uint8_t {
    None,
    Parameters,  // --list-parameters
    Words,       // --list-words
};

struct Options {
    bool help = false;
    Listing listing = Listing::None;
    bool headless = false;
    int scale = 1;         // whole-pixel enlargement of the window (and of screenshots)
    int speed = 1;         // firmware ticks per 500 ms in the window
    uint64_t ticks = 0;    // headless: ticks to run
    std::string screenshot;    // headless: PNG written after the ticks
    std::string scenario;      // headless: the scenario file to run, "-" for standard input
    std::string dumpSegments;  // segment map written here on pause and on exit
    bool trace = false;        // print key codes and events to standard error as they go to
                               // the firmware
};

constexpr int kMaxScale = 4;
constexpr int kMaxSpeed = 1000;
constexpr uint64_t kMaxTicks = 1000000000;

struct ParsedOptions {
    bool ok = false;
    Options options;
    std::string error;  // one line, when not ok
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
// Every option's name ("--scale"), in the order --help lists them within their groups.
std::vector<std::string> OptionNames();
