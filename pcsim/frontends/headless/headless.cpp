#include "frontends/headless/headless.h"

#include <iostream>

#include "core/device_files.h"
#include "core/shell_files.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

HeadlessRunner::HeadlessRunner(const Options& options, std::ostream& out, std::ostream& err,
                               FirmwareEntries firmware, const PictureSet* pictures)
    : options_(options), out_(out), err_(err), core_(firmware, pictures) {
    if (options_.trace) core_.SetTrace([this](const std::string& line) { out_ << line << '\n'; });
}

int HeadlessRunner::Run() {
    if (!options_.scenario.empty()) return RunScenario(std::cin);
    return RunTicks();
}

DeviceKeeper HeadlessRunner::Keeper() {
    return DeviceKeeper(core_, {options_.nvram, options_.loadState},
                        [this](const std::string& line) { err_ << line << '\n'; });
}

bool HeadlessRunner::StartDevice(DeviceKeeper& keeper) {
    std::string error;
    if (!keeper.Start(error)) {
        err_ << "climanova: " << error << '\n';
        return false;
    }
    // The window's start-up: firmware start, then the first repaint. A loaded state is the
    // device at its moment, picture shown; it runs on from there.
    if (options_.loadState.empty()) core_.Repaint();
    return true;
}

int HeadlessRunner::RunTicks() {
    DeviceKeeper keeper = Keeper();
    if (!StartDevice(keeper)) return kScenarioUnreadable;
    for (uint64_t i = 0; i < options_.ticks; ++i) core_.Tick();
    return Finish(0, keeper);
}

int HeadlessRunner::RunScenario(std::istream& in) {
    const ScenarioLoad load = LoadScenarioFile(options_.scenario, in);
    if (!load.ok) {
        err_ << load.error << '\n';
        return kScenarioUnreadable;
    }
    DeviceKeeper keeper = Keeper();
    if (!StartDevice(keeper)) return kScenarioUnreadable;
    // No tick runs before the first step.
    const int result = ScenarioRunner(core_, out_, err_, options_.scale).Run(load.scenario);
    return Finish(result, keeper);
}

int HeadlessRunner::Finish(int result, DeviceKeeper& keeper) {
    int code = result;
    std::string error;
    if (!options_.screenshot.empty() &&
        !WriteScreenshot(core_, options_.scale, options_.screenshot, error)) {
        err_ << "climanova: cannot write the screenshot: " << error << '\n';
        code = code != 0 ? code : 1;
    }
    if (!options_.dumpSegments.empty() && !WriteSegmentDump(core_, options_.dumpSegments, error)) {
        err_ << "climanova: cannot write the segment dump: " << error << '\n';
        code = code != 0 ? code : 1;
    }
    if (!keeper.Finish(error)) {
        err_ << "climanova: cannot keep the device's memory: " << error << '\n';
        code = code != 0 ? code : 1;
    }
    return code;
}
