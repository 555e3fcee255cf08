// A scenario: a file of steps (presses, waits, expectations, screenshots) that drives the
// simulator without a window. Reading checks every step and key, so a scenario with a
// mistake is refused as a whole before anything runs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/device_setup.h"
#include "scenario/document.h"
#include "scenario/steps.h"

// A step as read: small, so that long scenarios stay small in memory.
struct ScenarioStep {
    std::string_view name;  // as written: "click", "delay", ... (its kind's own name)
    int line = 0;           // 1-based line of the step in the file
    StepAction action;
    const StepKind* kind = nullptr;  // what runs it
};

struct Scenario {
    std::string source;  // the file name as given, "-" for standard input
    std::string name;    // the optional `name:`
    DeviceSetup device;  // the optional `device:` header
    std::vector<MatrixAxis> matrix;
    std::vector<ScenarioStep> steps;

    // The runs of this scenario: one, or one per combination of the matrix's values.
    std::vector<ScenarioCase> Cases() const { return ExpandMatrix(device, matrix); }
};

// Far beyond any scenario written by hand or generated for a test; what is longer is
// refused when it loads, before it can fill the memory.
constexpr size_t kMaxScenarioSteps = 100000;
constexpr size_t kMaxScenarioFileSize = 4 << 20;

struct ScenarioLoad {
    bool ok = false;
    Scenario scenario;
    std::string error;  // "FILE:LINE:COLUMN: what was expected", one line
};

// Reads a scenario from its document; `source` names it in messages. A document that could
// not be read is refused with the parser's message and place.
ScenarioLoad ReadScenario(const DocumentRead& document, const std::string& source);

// The name a message uses for a scenario source.
std::string SourceName(const std::string& source);

// "FILE: is larger than 4 MiB, more than a scenario may be": a text too long to be read.
std::string ScenarioTooLarge(const std::string& source);

// A device header given apart from a scenario (a web page's address carries one): read and
// checked on a unit as a scenario's `device:` is, with the same messages.
struct DeviceHeaderLoad {
    bool ok = false;
    DeviceSetup setup;
    std::string error;  // "SOURCE: what was expected", one line
};
DeviceHeaderLoad ReadDeviceHeader(const DocumentRead& document, const std::string& source);
