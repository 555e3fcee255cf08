#include "frontends/headless/headless.h"

#include <iostream>

#include "core/shell_files.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

HeadlessRunner::HeadlessRunner(const Options& options, std::ostream& out, std::ostream& err,
                               FirmwareEntries firmware, const PictureSet* pictures)
    : options_(options), out_(out), err_(err), core_(firmware, pictures) {
    // The trace goes to standard error: standard output carries the dumps.
    if (options_.trace) core_.SetTrace([this](const std::string& line) { err_ << line << '\n'; });
}

int HeadlessRunner::Run() {
    if (!options_.scenario.empty()) return RunScenario(std::cin);
    core_.Start();
    core_.Repaint();  // the picture is shown for the first time
    for (uint64_t i = 0; i < options_.ticks; ++i) core_.Tick();
    return WriteFiles();
}

int HeadlessRunner::RunScenario(std::istream& in) {
    const ScenarioLoad load = LoadScenarioFile(options_.scenario, in);
    if (!load.ok) {
        err_ << load.error << '\n';
        return kScenarioUnreadable;
    }
    // The window's start-up: firmware start, then the first repaint; no tick before step 1.
    core_.Start();
    core_.Repaint();
    const int result = ScenarioRunner(core_, out_, err_, options_.scale).Run(load.scenario);
    const int files = WriteFiles();
    return result != kScenarioPassed ? result : files;
}

int HeadlessRunner::WriteFiles() {
    std::string error;
    if (!options_.screenshot.empty() &&
        !WriteScreenshot(core_, options_.scale, options_.screenshot, error)) {
        err_ << "climanova: cannot write the screenshot: " << error << '\n';
        return 1;
    }
    if (!options_.dumpSegments.empty() && !WriteSegmentDump(core_, options_.dumpSegments, error)) {
        err_ << "climanova: cannot write the segment dump: " << error << '\n';
        return 1;
    }
    return 0;
}
