/*
 * Turns a parsed document into a Scenario, or into a device header alone, and turns every refusal
 * into one printable line. ReadSteps checks the root map, reads name, device and matrix, and
 * checks the matrix's cases against the device. It then reads each step through the step kind its
 * name finds, and that kind's read function does the step's own checks. Errors travel as a
 * ReadFailure exception, which ReadScenario and ReadDeviceHeader catch. A document the parser has
 * already refused is reported without being read.
 */
#include <string>

#include "core/input_file.h"
#include "core/printable.h"

#include "scenario/document_reader.h"
#include "scenario/scenario.h"

namespace {

// A release without a point of its own goes up where the last press went down.
bool PressesThePointer(const StepAction& action) {
    return action.Is<PressKey>() || action.Is<ClickPlace>() || action.Is<HoldKey>() ||
           action.Is<TouchPoint>();
}

[[noreturn]] void FailUnknownStep(DocumentPlace at, const std::string& name) {
    std::vector<std::string> names;
    // The message lists the name of every known step kind.
    for (const StepKind& kind : StepKinds()) names.emplace_back(kind.name);
    Fail(at, "unknown step " + Quoted(name) + "; a step is one of " + JoinWords(names, "or"));
}

Scenario ReadSteps(const DocumentNode& root, const std::string& source) {
    // An empty file is placed at its start.
    const DocumentPlace top = PlaceOf(root, DocumentPlace{1, 1});
    if (!root.IsMap())
        Fail(top, "a scenario is a map with steps (and an optional name), not " + Shown(root));
    const MapEntries map = ReadMap(root, top, "a scenario", {"name", "device", "matrix", "steps"});
    Scenario scenario;
    scenario.source = source;
    if (const DocumentNode* name = map.Find("name"))
        scenario.name = ScalarText(*name, top, "name wants a text");
    std::vector<DocumentPlace> parameterPlaces;
    if (const DocumentNode* device = map.Find("device"))
        scenario.device = ReadDeviceSetup(*device, top, parameterPlaces);
    if (const DocumentNode* matrix = map.Find("matrix")) scenario.matrix = ReadMatrix(*matrix, top);
    // Runs before the steps are read, so mistakes in the header and matrix are reported first.
    CheckCasesOnTheDevice(scenario.device, parameterPlaces, scenario.matrix);
    const DocumentNode* steps = map.Find("steps");
    if (steps == nullptr) Fail(top, "a scenario needs steps");
    const DocumentPlace stepsAt = PlaceOf(*steps, top);
    if (!steps->IsSequence() && !steps->IsNull())
        Fail(stepsAt, "steps wants a list of steps, not " + Shown(*steps));

    // The count is capped before reserve, so an oversized list is refused before any memory is set
    // aside for it.
    if (steps->items.size() > kMaxScenarioSteps)
        Fail(stepsAt, "a scenario has at most " + std::to_string(kMaxScenarioSteps) +
                          " steps, this one " + std::to_string(steps->items.size()));
    scenario.steps.reserve(steps->items.size());
    bool pressed = false;
    for (size_t i = 0; i < steps->items.size(); ++i) {
        const DocumentNode& step = steps->items[i];
        const DocumentPlace at = PlaceOf(step, stepsAt);
        if (!step.IsMap() || step.size() != 1)
            Fail(at, "step " + std::to_string(i + 1) +
                         " wants one step name and its value, such as \"- ticks: 4\", not " +
                         (step.IsMap() ? std::to_string(step.size()) + " entries" : Shown(step)));
        const DocumentEntry& entry = step.entries.front();
        const DocumentPlace nameAt = PlaceOf(entry.key, at);
        if (!entry.key.IsScalar()) Fail(nameAt, "a step's name must be a word");
        ScenarioStep read;
        // Document places are already 1-based, so the line is stored as it is.
        read.line = nameAt.line;
        read.kind = FindStepKind(entry.key.text);
        if (read.kind == nullptr) FailUnknownStep(nameAt, entry.key.text);
        // The name views the kind's own name rather than the document's text.
        read.name = read.kind->name;
        read.action = read.kind->read(entry.value, nameAt);
        const auto* release = read.action.As<ReleasePointer>();
        // The same order rule applies: `pressed` changes only after the check, so a bare release
        // needs an earlier step that pressed.
        if (release != nullptr && !release->at && !pressed)
            Fail(nameAt, "release without a point needs a press before it; give {x: X, y: Y}");
        pressed = pressed || PressesThePointer(read.action);
        scenario.steps.push_back(std::move(read));
    }
    return scenario;
}

// One line, whatever bytes the file name or the parser's words hold.
std::string Located(const std::string& source, DocumentPlace place, const std::string& text) {
    // Without a known place, the message names only the source. Printable keeps odd bytes in names
    // or parser messages from breaking the single line.
    if (!place.known()) return Printable(SourceName(source) + ": " + text);
    return Printable(SourceName(source) + ":" + std::to_string(place.line) + ":" +
                     std::to_string(place.column) + ": " + text);
}

}  // namespace

std::string SourceName(const std::string& source) {
    return source == "-" ? "<stdin>" : source;
}

ScenarioLoad ReadScenario(const DocumentRead& document, const std::string& source) {
    ScenarioLoad load;
    if (!document.ok) {
        load.error = Located(source, document.errorPlace,
                             "not a readable YAML file: " + document.error);
        return load;
    }
    try {
        load.scenario = ReadSteps(document.root, source);
        load.ok = true;
    } catch (const ReadFailure& failure) {
        load.error = Located(source, failure.place, failure.message);
    }
    return load;
}

std::string ScenarioTooLarge(const std::string& source) {
    return SourceName(source) + ": is larger than " + SizeText(kMaxScenarioFileSize) +
           ", more than a scenario may be";
}

DeviceHeaderLoad ReadDeviceHeader(const DocumentRead& document, const std::string& source) {
    DeviceHeaderLoad load;
    if (!document.ok) {
        load.error = Located(source, document.errorPlace, "not readable: " + document.error);
        return load;
    }
    try {
        std::vector<DocumentPlace> parameterPlaces;
        // A header read on its own has no enclosing place, so an empty DocumentPlace is the
        // fallback.
        load.setup = ReadDeviceSetup(document.root, DocumentPlace{}, parameterPlaces);
        // A header on its own has no matrix, so the check runs with an empty list of axes.
        CheckCasesOnTheDevice(load.setup, parameterPlaces, {});
        load.ok = true;
    } catch (const ReadFailure& failure) {
        load.error = Located(source, failure.place, failure.message);
    }
    return load;
}
