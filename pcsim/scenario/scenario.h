// A scenario: a YAML file of steps (presses, waits, expectations, screenshots) that drives
// the simulator without a window. Loading checks every step and key, so a scenario with a
// mistake is refused as a whole before anything runs.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/state_dump.h"

// Where the pointer goes: the five keys, the hidden installer corner, the switch buttons.
enum class PointerPlace : uint8_t {
    Up,
    Down,
    Soft1,
    Soft2,
    Soft3,
    Installer,
    SwitchOpen,
    SwitchClosed,
};

// A point in client coordinates of the unscaled window.
struct ClientPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ClientPoint&) const = default;
};

struct AdvanceTicks {  // ticks, delay
    uint64_t ticks = 0;
    bool operator==(const AdvanceTicks&) const = default;
};
struct PressKey {
    PointerPlace key = PointerPlace::Up;
    bool operator==(const PressKey&) const = default;
};
struct ReleasePointer {
    std::optional<ClientPoint> at;  // none: at the last press point
    bool operator==(const ReleasePointer&) const = default;
};
struct ClickPlace {
    PointerPlace place = PointerPlace::Up;
    bool operator==(const ClickPlace&) const = default;
};
struct HoldKey {
    PointerPlace key = PointerPlace::Up;
    uint64_t ticks = 0;
    bool operator==(const HoldKey&) const = default;
};
struct TouchPoint {
    ClientPoint at;
    bool operator==(const TouchPoint&) const = default;
};
struct SetParameterValue {
    uint8_t n = 0;
    uint8_t value = 0;
    bool operator==(const SetParameterValue&) const = default;
};
struct SetTimeOfDay {
    int8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    bool operator==(const SetTimeOfDay&) const = default;
};
struct SetDate {
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    bool operator==(const SetDate&) const = default;
};
struct SetRoom {
    int16_t reading = 0;  // 1/256 degree F
    bool operator==(const SetRoom&) const = default;
};
struct DumpState {
    bool operator==(const DumpState&) const = default;
};
struct ExpectedValue {
    std::string path;  // dotted dump path
    DumpJson value;
    bool operator==(const ExpectedValue&) const = default;
};
struct ExpectValues {
    std::vector<ExpectedValue> values;
    bool operator==(const ExpectValues&) const = default;
};
struct ExpectLcd {
    std::vector<uint32_t> shows;  // lit or blinking
    std::vector<uint32_t> hides;  // dark and not blinking
    std::vector<uint32_t> blinks;
    std::optional<std::string> main;
    std::optional<std::string> setpoint;
    std::optional<std::string> small;
    bool operator==(const ExpectLcd&) const = default;
};
struct Screenshot {
    std::string path;
    bool operator==(const Screenshot&) const = default;
};

using StepAction = std::variant<AdvanceTicks, PressKey, ReleasePointer, ClickPlace, HoldKey,
                                TouchPoint, SetParameterValue, SetTimeOfDay, SetDate, SetRoom,
                                DumpState, ExpectValues, ExpectLcd, Screenshot>;

struct ScenarioStep {
    std::string name;  // as written: "click", "delay", ...
    int line = 0;      // 1-based line of the step in the file
    StepAction action;
};

struct Scenario {
    std::string source;  // the file name as given, "-" for standard input
    std::string name;    // the optional `name:`
    std::vector<ScenarioStep> steps;
};

struct ScenarioLoad {
    bool ok = false;
    Scenario scenario;
    std::string error;  // "FILE:LINE:COLUMN: what was expected", one line
};

// Loads a scenario from its text; `source` names it in messages.
ScenarioLoad LoadScenario(const std::string& text, const std::string& source);
// Reads the file (or `in` when the path is "-") and loads it.
ScenarioLoad LoadScenarioFile(const std::string& path, std::istream& in);

// The name a message uses for a scenario source.
std::string SourceName(const std::string& source);
