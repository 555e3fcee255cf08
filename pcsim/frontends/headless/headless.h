// The headless runner: the simulator on an off-screen picture, without a window.
#pragma once

#include <iosfwd>

#include "core/device_files.h"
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
    // The device's start files, --nvram and --load-state.
    DeviceKeeper Keeper();
    // Starts the device from them and shows the picture once; false when a file is refused.
    bool StartDevice(DeviceKeeper& keeper);
    // With --scenario: loads it (from `in` for "-") before anything starts, then runs it.
    int RunScenario(std::istream& in);
    int RunTicks();
    // The screenshot, the segment dump and the memory image; the exit code for `result`.
    int Finish(int result, DeviceKeeper& keeper);

    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    SimulatorCore core_;
};
