// A scenario's header: how its device is configured before the first step, and a matrix
// that runs one file as several cases.
//
//   device:
//     parameters: {22: 2, 36: 1}     # installer parameters, set in the order written
//     clock: "2008-12-21 06:00"       # the date and time entered, the clock running
//     room: 72.5                      # the room the sensor reads, degrees F
//   matrix:
//     equipment: {parameter: 35, values: [1, 2, 5, 6]}
//
// Each setting is parsed from its text by a function of its own, so the same names can come
// from elsewhere than a scenario file (a web page's address).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/installed_parameters.h"
#include "scenario/document.h"
#include "scenario/steps.h"

struct ClockSetting {
    SetDate date;
    SetTimeOfDay time;
    bool operator==(const ClockSetting&) const = default;
};

struct DeviceSetup {
    // Set on the unit before it starts, as an installer does (core/installed_parameters.h).
    std::vector<ParameterSetting> parameters;
    std::optional<ClockSetting> clock;  // entered after the start, as a person does
    std::optional<int16_t> room;        // the sensor's reading, 1/256 degree F
    bool operator==(const DeviceSetup&) const = default;
};

// A save state brings a whole device with its own installer parameters, so a header that
// sets parameters does not go with one: why not, or "" when they go together.
std::string StateConflict(const DeviceSetup& setup);

// ---- One setting from its text; nothing when it is not one, and `why` says so ----

// Parameter "35" set to "5": numbers 4..43 (0..3 are the date: use the clock) and values
// 0..255; whether the device takes the value is its own answer, when the unit is set up.
std::optional<ParameterSetting> ParseParameterSetting(const std::string& number,
                                                      const std::string& value, std::string& why);
// "YYYY-MM-DD HH:MM", a day of the device's calendar.
std::optional<ClockSetting> ParseClockSetting(const std::string& text, std::string& why);
// Degrees F from -128 to 127.99, such as "72.5".
std::optional<int16_t> ParseRoomSetting(const std::string& text, std::string& why);

// ---- The matrix ----

struct MatrixAxis {
    std::string name;  // as written: "equipment"
    uint8_t parameter = 0;
    std::vector<uint8_t> values;
    std::vector<DocumentPlace> valuePlaces;  // where each value was written
    bool operator==(const MatrixAxis&) const = default;
};

// One run of a scenario: its name among the file's cases ("equipment=5, scale=1"; empty
// without a matrix) and the device it runs on: the matrix's parameters first, then the
// header's.
struct ScenarioCase {
    std::string name;
    DeviceSetup setup;
};

constexpr size_t kMaxScenarioCases = 10000;

std::vector<ScenarioCase> ExpandMatrix(const DeviceSetup& header,
                                       const std::vector<MatrixAxis>& matrix);

// ---- Reading from the document (file:line:column on every refusal) ----

// `parameterPlaces` receives where each parameter's value was written.
DeviceSetup ReadDeviceSetup(const DocumentNode& node, DocumentPlace fallback,
                            std::vector<DocumentPlace>& parameterPlaces);
std::vector<MatrixAxis> ReadMatrix(const DocumentNode& node, DocumentPlace fallback);
// Sets every case's unit up on a unit of its own and refuses, at the place it was written,
// the first parameter the device does not take. A parameter may not be both in the header
// and on an axis.
void CheckCasesOnTheDevice(const DeviceSetup& header,
                           const std::vector<DocumentPlace>& parameterPlaces,
                           const std::vector<MatrixAxis>& matrix);

// ---- Running ----

// The part of the setup that follows the start (the first repaint done): the room, then the
// date and time entered as a person enters them. The parameters go to SimulatorCore::Start.
StepFailures ApplyAfterStart(StepContext& context, const DeviceSetup& setup);
