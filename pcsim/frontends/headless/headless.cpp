#include "frontends/headless/headless.h"

#include <iostream>

#include "core/deferred_frame.h"
#include "core/shell_files.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

HeadlessRunner::HeadlessRunner(const Options& options, std::ostream& out, std::ostream& err,
                               FirmwareEntries firmware, const PictureSet* pictures)
    : options_(options), out_(out), err_(err), firmware_(firmware), pictures_(pictures) {
    NewDevice();
}

void HeadlessRunner::NewDevice() {
    core_ = std::make_unique<SimulatorCore>(firmware_, pictures_);
    if (options_.trace) core_->SetTrace([this](const std::string& line) { out_ << line << '\n'; });
}

int HeadlessRunner::Run() {
    if (!options_.scenario.empty()) return RunScenario(std::cin);
    // Drawn only when a picture is wanted, and then once: the same pixels as drawing every
    // firmware call, without drawing every blink of the ticks.
    DeferredFrame frame(core_->device());
    core_->Start();
    core_->Repaint();  // the picture is shown for the first time
    for (uint64_t i = 0; i < options_.ticks; ++i) core_->Tick();
    frame.Finish(!options_.screenshot.empty());
    return WriteFiles();
}

int HeadlessRunner::RunScenario(std::istream& in) {
    const ScenarioLoad load = LoadScenarioFile(options_.scenario, in);
    if (!load.ok) {
        err_ << load.error << '\n';
        return kScenarioUnreadable;
    }
    int result = kScenarioPassed;
    bool first = true;
    for (const ScenarioCase& scenarioCase : load.scenario.Cases()) {
        if (!first) NewDevice();
        first = false;
        // The window's start-up: firmware start, then the first repaint; no tick before step 1.
        ScenarioRunner runner(*core_, out_, err_, options_.scale);
        runner.SetNotes(&err_);
        if (runner.RunCase(load.scenario, scenarioCase) != kScenarioPassed) result = kScenarioFailed;
    }
    const int files = WriteFiles();
    return result != kScenarioPassed ? result : files;
}

int HeadlessRunner::WriteFiles() {
    std::string error;
    if (!options_.screenshot.empty() &&
        !WriteScreenshot(*core_, options_.scale, options_.screenshot, error)) {
        err_ << "climanova: cannot write the screenshot: " << error << '\n';
        return 1;
    }
    if (!options_.dumpSegments.empty() && !WriteSegmentDump(*core_, options_.dumpSegments, error)) {
        err_ << "climanova: cannot write the segment dump: " << error << '\n';
        return 1;
    }
    return 0;
}
