// The headless runner: the simulator on an off-screen picture, without a window.
#pragma once

#include <iosfwd>
#include <string>

#include "core/simulator_core.h"
#include "frontends/options.h"

class HeadlessRunner {
public:
    HeadlessRunner(const Options& options, std::ostream& out, std::ostream& err,
                   FirmwareEntries firmware = RealFirmware(), const PictureSet* pictures = nullptr);

    // Starts the device, shows the picture once, runs the ticks (or the scenario), writes
    // the files; returns the process exit code.
    int Run();

    SimulatorCore& core() { return core_; }

private:
    // With --scenario: loads it (from `in` for "-") before anything starts, then runs it.
    int RunScenario(std::istream& in);
    // With --record: records the room from now on; false (and says why) when it cannot.
    bool StartRecording();
    int WriteFiles();
    // The screenshot: the device, or with --panel the window's whole picture.
    bool WriteShot(std::string& error);

    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    SimulatorCore core_;
};
