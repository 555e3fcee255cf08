/*
 * Runs the simulator without a window, either for a fixed number of ticks or through a scenario's
 * cases. Each run wraps core_ in a DeviceKeeper built from the start files, starts it with
 * StartDevice, starts recording if asked, runs, and ends in Finish. Finish writes the recording,
 * screenshot, segment dump and memory image. A scenario matrix gives every case after the first a
 * fresh SimulatorCore through NewDevice, so core() is the last case's device. The trace and
 * reporter lines go to err_, which leaves out_ carrying only the dumps.
 */
#include "frontends/headless/headless.h"

#include <iostream>

#include "core/deferred_frame.h"
#include "core/device_files.h"
#include "core/png_codec.h"
#include "core/shell_files.h"
#include "frontends/panel/offscreen.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

HeadlessRunner::HeadlessRunner(const Options& options, std::ostream& out, std::ostream& err,
                               FirmwareEntries firmware, const PictureSet* pictures)
    : options_(options), out_(out), err_(err), firmware_(firmware), pictures_(pictures) {
    // Created here, so core() is usable before Run.
    NewDevice();
}

void HeadlessRunner::NewDevice() {
    // Replacing core_ destroys the previous device. Anything still referring to it, such as a
    // DeviceKeeper, has to be gone by then.
    core_ = std::make_unique<SimulatorCore>(firmware_, pictures_);
    // The trace goes to standard error: standard output carries the dumps.
    if (options_.trace) core_->SetTrace([this](const std::string& line) { err_ << line << '\n'; });
}

int HeadlessRunner::Run() {
    if (!options_.scenario.empty()) return RunScenario(std::cin);
    return RunTicks();
}

bool HeadlessRunner::StartDevice(DeviceKeeper& keeper) {
    std::string error;
    if (!keeper.Start(error)) {
        err_ << "climanova: " << error << '\n';
        return false;
    }
    // The window's start-up: firmware start, then the first repaint. A loaded state is the
    // device at its moment, picture shown; it runs on from there.
    if (options_.loadState.empty()) core_->Repaint();
    return true;
}

bool HeadlessRunner::StartRecording() {
    std::string error;
    // No --record counts as success; only a recording that was asked for and could not start is
    // refused.
    if (options_.record.empty() || core_->StartRecording(options_.record, error)) return true;
    err_ << "climanova: cannot record to " << options_.record << ": " << error << '\n';
    return false;
}

int HeadlessRunner::RunTicks() {
    // Drawn only when a picture is wanted, and then once: the same pixels as drawing every
    // firmware call, without drawing every blink of the ticks.
    DeferredFrame frame(core_->device());
    DeviceKeeper keeper(*core_, {options_.nvram, options_.loadState}, Reporter());
    // A refused start file exits with the unreadable code, while a recording that cannot start
    // exits with 1.
    if (!StartDevice(keeper)) return kScenarioUnreadable;
    if (!StartRecording()) return 1;
    // ReadTicks accepts 0, and then the device is started and the files written without a single
    // tick.
    for (uint64_t i = 0; i < options_.ticks; ++i) core_->Tick();
    frame.Finish(!options_.screenshot.empty());
    return Finish(0, keeper);
}

std::function<void(const std::string&)> HeadlessRunner::Reporter() {
    return [this](const std::string& line) { err_ << line << '\n'; };
}

int HeadlessRunner::RunScenario(std::istream& in) {
    const ScenarioLoad load = LoadScenarioFile(options_.scenario, in);
    if (!load.ok) {
        err_ << load.error << '\n';
        return kScenarioUnreadable;
    }
    const std::vector<ScenarioCase> cases = load.scenario.Cases();
    // Both options refer to a single device, so they are refused before anything starts when the
    // matrix has more than one case. The pairs are checked in order, so with both given, the
    // --nvram message is the one reported.
    for (const auto& [given, what] : {std::pair{&options_.nvram, "--nvram keeps one device's memory"},
                                      std::pair{&options_.record, "--record records one room"}}) {
        if (given->empty() || cases.size() <= 1) continue;
        err_ << "climanova: " << options_.scenario << " runs " << cases.size()
             << " devices (its matrix), and " << what << '\n';
        return kScenarioUnreadable;
    }
    for (const ScenarioCase& scenarioCase : cases) {
        // Every case's setup is checked against --load-state before the first device starts, so a
        // conflict in a late case does not leave a half-run suite.
        const std::string conflict = StateConflict(scenarioCase.setup);
        if (options_.loadState.empty() || conflict.empty()) continue;
        err_ << "climanova: " << options_.scenario << ": " << conflict << '\n';
        return kScenarioUnreadable;
    }
    // An unreadable case stops the run at once. Any other result that is not a pass marks the
    // whole run failed, but the following cases still run.
    int result = kScenarioPassed;
    std::optional<DeviceKeeper> keeper;
    for (size_t i = 0; i < cases.size(); ++i) {
        // The keeper holds a reference to core_, so it is destroyed before NewDevice replaces the
        // device it refers to.
        keeper.reset();
        if (i > 0) NewDevice();
        keeper.emplace(*core_,
                       StartFiles{options_.nvram, options_.loadState, true, cases[i].setup.parameters},
                       Reporter());
        ScenarioRunner runner(*core_, out_, err_, PictureQuarters(options_));
        runner.SetNotes(&err_);
        // No tick runs before the first step.
        runner.SetStarter([&](const ScenarioCase&, std::optional<ParameterRefusal>& refused) {
            if (!StartDevice(*keeper)) return kScenarioUnreadable;
            if (!StartRecording()) return 1;
            // Reports whether the keeper refused the case's parameters, so the runner can act on
            // it.
            refused = keeper->refused();
            return 0;
        });
        if (options_.panel)
            runner.SetWindowPicture([](const SimulatorCore& core, int quarters, Picture& out,
                                       std::string& error) {
                return PaintWindowPicture(core, quarters, true, out, error);
            });
        const int caseResult = runner.RunCase(load.scenario, cases[i]);
        // An unreadable case returns without Finish, so no screenshot, segment dump or memory
        // image is written for the run.
        if (caseResult == kScenarioUnreadable) return caseResult;
        if (caseResult != kScenarioPassed) result = kScenarioFailed;
    }
    return Finish(result, *keeper);
}

// Every step runs even after an earlier one fails, and each failure is reported. The first nonzero
// code is kept, else 1. For example, a failed scenario whose screenshot also cannot be written
// still exits with the scenario's code, while a passed run whose memory image cannot be written
// exits 1.
int HeadlessRunner::Finish(int result, DeviceKeeper& keeper) {
    int code = result;
    std::string error;
    // Flushed before the recording's error is taken, so the error reflects the last rows as well.
    core_->FlushRecording();
    if (const std::string stopped = core_->TakeRecordingError(); !stopped.empty()) {
        err_ << "climanova: the recording stopped: " << stopped << '\n';
        code = code != 0 ? code : 1;
    }
    if (!options_.screenshot.empty() && !WriteShot(error)) {
        err_ << "climanova: cannot write the screenshot: " << error << '\n';
        code = code != 0 ? code : 1;
    }
    if (!options_.dumpSegments.empty() && !WriteSegmentDump(*core_, options_.dumpSegments, error)) {
        err_ << "climanova: cannot write the segment dump: " << error << '\n';
        code = code != 0 ? code : 1;
    }
    if (!keeper.Finish(error)) {
        err_ << "climanova: cannot keep the device's memory: " << error << '\n';
        code = code != 0 ? code : 1;
    }
    return code;
}

bool HeadlessRunner::WriteShot(std::string& error) {
    const int quarters = PictureQuarters(options_);
    // Without --panel only the device's own picture is written, enlarged by the --scale quarters.
    if (!options_.panel) return WriteScreenshot(*core_, quarters, options_.screenshot, error);
    // The window's picture with the panel, painted as the window paints it.
    Picture picture;
    return PaintWindowPicture(*core_, quarters, true, picture, error) &&
           WritePngFile(picture, options_.screenshot, error);
}
