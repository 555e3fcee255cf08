// The headless runner: the simulator on an off-screen picture, without a window.
#pragma once

#include <iosfwd>
#include <memory>

#include "core/simulator_core.h"
#include "frontends/options.h"

class HeadlessRunner {
public:
    HeadlessRunner(const Options& options, std::ostream& out, std::ostream& err,
                   FirmwareEntries firmware = RealFirmware(), const PictureSet* pictures = nullptr);

    // Starts the device, shows the picture once, runs the ticks (or the scenario), writes
    // the files; returns the process exit code.
    int Run();

    // The device of the run (of its last case, for a scenario with a matrix).
    SimulatorCore& core() { return *core_; }

private:
    // With --scenario: loads it (from `in` for "-") before anything starts, then runs each
    // of its cases on a new device.
    int RunScenario(std::istream& in);
    int WriteFiles();
    void NewDevice();

    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    FirmwareEntries firmware_;
    const PictureSet* pictures_;
    std::unique_ptr<SimulatorCore> core_;
};
