#include "frontends/headless/headless.h"

#include <iostream>

#include "core/png_codec.h"
#include "core/shell_files.h"
#include "frontends/panel/offscreen.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

HeadlessRunner::HeadlessRunner(const Options& options, std::ostream& out, std::ostream& err,
                               FirmwareEntries firmware, const PictureSet* pictures)
    : options_(options), out_(out), err_(err), core_(firmware, pictures) {
    if (options_.trace) core_.SetTrace([this](const std::string& line) { out_ << line << '\n'; });
}

int HeadlessRunner::Run() {
    if (!options_.scenario.empty()) return RunScenario(std::cin);
    core_.Start();
    core_.Repaint();  // the picture is shown for the first time
    if (!StartRecording()) return 1;
    for (uint64_t i = 0; i < options_.ticks; ++i) core_.Tick();
    if (const std::string stopped = core_.TakeRecordingError(); !stopped.empty()) {
        err_ << "climanova: the recording stopped: " << stopped << '\n';
        return 1;
    }
    return WriteFiles();
}

bool HeadlessRunner::StartRecording() {
    std::string error;
    if (options_.record.empty() || core_.StartRecording(options_.record, error)) return true;
    err_ << "climanova: cannot record to " << options_.record << ": " << error << '\n';
    return false;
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
    if (!StartRecording()) return 1;
    ScenarioRunner runner(core_, out_, err_, options_.scale);
    if (options_.panel)
        runner.SetWindowPicture([](const SimulatorCore& core, int scale, Picture& out,
                                   std::string& error) {
            return PaintWindowPicture(core, scale, true, out, error);
        });
    const int result = runner.Run(load.scenario);
    const int files = WriteFiles();
    return result != kScenarioPassed ? result : files;
}

int HeadlessRunner::WriteFiles() {
    std::string error;
    if (!options_.screenshot.empty() && !WriteShot(error)) {
        err_ << "climanova: cannot write the screenshot: " << error << '\n';
        return 1;
    }
    if (!options_.dumpSegments.empty() && !WriteSegmentDump(core_, options_.dumpSegments, error)) {
        err_ << "climanova: cannot write the segment dump: " << error << '\n';
        return 1;
    }
    return 0;
}

bool HeadlessRunner::WriteShot(std::string& error) {
    if (!options_.panel) return WriteScreenshot(core_, options_.scale, options_.screenshot, error);
    // The window's picture with the panel, painted as the window paints it.
    Picture picture;
    return PaintWindowPicture(core_, options_.scale, true, picture, error) &&
           WritePngFile(picture, options_.screenshot, error);
}
