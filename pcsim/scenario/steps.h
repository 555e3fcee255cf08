// The kinds of step a scenario can take. Each kind has its own struct of arguments, a read
// function (the document node -> the struct) and a run function (the struct -> what it does
// to the simulator), bound together in one row of the table in steps.cpp. A new kind of
// step is a struct here, its two functions and its row there.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/picture.h"
#include "core/room/room_model.h"
#include "core/state_dump.h"
#include "scenario/document.h"
#include "scenario/step_action.h"

class DeferredFrame;
class SimulatorCore;

// ---- Arguments ----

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
struct SetUpRoom {
    RoomChange change;
    bool operator==(const SetUpRoom&) const = default;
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
struct RecordRoom {
    std::string path;
    bool operator==(const RecordRoom&) const = default;
};
struct ChartFile {
    std::string path;
    bool operator==(const ChartFile&) const = default;
};

// ---- Running ----

// Paints the whole picture of a front end's window (the device and the panel beside it),
// enlarged `scale` times, for the screenshot step; false with the reason when it cannot.
using WindowPicture =
    std::function<bool(const SimulatorCore& core, int scale, Picture& out, std::string& error)>;

// What a step runs on: the started simulator and what the runner keeps between steps.
struct StepContext {
    SimulatorCore& core;
    std::ostream& out;  // where dumps go
    int scale = 1;      // screenshots are enlarged this many times
    std::optional<ClientPoint> lastPress;
    DeferredFrame* frame = nullptr;  // the deferred drawing while it runs, else nullptr
    WindowPicture windowPicture;     // screenshots show this, else the device's frame
};

// Why a step failed, one reason a line; empty when it did what it should.
using StepFailures = std::vector<std::string>;

// ---- The table ----

struct StepKind {
    const char* name;  // as written in the file
    // Reads the step's value; `at` is where the step's name was written.
    StepAction (*read)(const DocumentNode& value, DocumentPlace at);
    StepFailures (*run)(StepContext& context, const StepAction& action);
};

// Every kind of step, in the order messages list them.
std::span<const StepKind> StepKinds();
// The kind named `name`; nullptr when there is none.
const StepKind* FindStepKind(const std::string& name);

// The client point a place is clicked at: the centre of its hit area.
ClientPoint PlacePoint(PointerPlace place);
