// The command line of the simulator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/picture.h"  // kQuartersPerWhole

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
    int scaleQuarters = 0;  // the window's (and screenshots') enlargement in quarters, 4 to
                            // 16 (1x to 4x); 0: not given, the window fits the screen
    int speed = 1;         // firmware ticks per 500 ms in the window
    uint64_t ticks = 0;    // headless: ticks to run
    std::string screenshot;    // headless: PNG written after the ticks
    std::string scenario;      // headless: the scenario file to run, "-" for standard input
    std::string dumpSegments;  // segment map written here on pause and on exit
    std::string nvram;         // the device's memory: read at start, kept in step
    std::string loadState;     // the save state to start from (and F5/F9's file)
    bool trace = false;        // print key codes and events to standard error as they go to
                               // the firmware
    std::string recordScenario;  // window: what the user does, written as a scenario here
    bool panel = false;        // the equipment panel beside the device (F4 in the window)
    std::string record;        // the room recorded to this CSV file, a row each device minute
};

constexpr int kMaxScaleQuarters = 4 * kQuartersPerWhole;
// The enlargement of pictures written: --scale's, else 1x.
constexpr int PictureQuarters(const Options& o) {
    return o.scaleQuarters != 0 ? o.scaleQuarters : kQuartersPerWhole;
}
constexpr int kMaxSpeed = 1000;
constexpr uint64_t kMaxTicks = 1000000000;

struct ParsedOptions {
    bool ok = false;
    Options options;
    std::string error;  // one line, when not ok
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

// ---- climanova test [PATH...] [options]: a suite of scenarios ----

struct TestOptions {
    bool help = false;
    std::vector<std::string> paths;  // scenario files and folders; none: scenarios/
    unsigned jobs = 0;               // scenarios run at a time; 0: one per core
    std::string junit;               // JUnit XML report written here
    unsigned shard = 1;              // run the shard-th of `shards` slices
    unsigned shards = 1;
    std::string filter;              // only the cases whose name holds this text
    bool updateShots = false;        // screenshots rewrite their references
    std::string artifacts;           // what failed steps leave; default beside the report
    unsigned timeout = 0;            // seconds a scenario may take; 0: kDefaultScenarioTimeout
    std::string nvram;               // every case starts with this memory image (read only)
    std::string loadState;           // every case starts from this save state
};

constexpr unsigned kMaxJobs = 256;
constexpr unsigned kDefaultScenarioTimeout = 600;
constexpr unsigned kMaxScenarioTimeout = 86400;

struct ParsedTestOptions {
    bool ok = false;
    TestOptions options;
    std::string error;  // one line, when not ok
};

// The arguments after "test".
ParsedTestOptions ParseTestOptions(const std::vector<std::string>& args);
std::string TestUsageText();
// Every option's name ("--scale"), in the order --help lists them within their groups.
std::vector<std::string> OptionNames();
