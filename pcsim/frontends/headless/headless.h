// The headless runner: the simulator on an off-screen picture, without a window.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <memory>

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

    // The device of the run (of its last case, for a scenario with a matrix).
    SimulatorCore& core() { return *core_; }

private:
    // Starts the device from its start files (--nvram, --load-state) and shows the picture
    // once; false when a file is refused.
    bool StartDevice(DeviceKeeper& keeper);
    // With --record: records the room from now on; false (and says why) when it cannot.
    bool StartRecording();
    std::function<void(const std::string&)> Reporter();
    // With --scenario: loads it (from `in` for "-") before anything starts, then runs each
    // of its cases on a new device.
    int RunScenario(std::istream& in);
    int RunTicks();
    // The recording, the screenshot, the segment dump and the memory image; the exit code
    // for `result`.
    int Finish(int result, DeviceKeeper& keeper);
    void NewDevice();
    // The screenshot: the device, or with --panel the window's whole picture.
    bool WriteShot(std::string& error);

    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    FirmwareEntries firmware_;
    const PictureSet* pictures_;
    std::unique_ptr<SimulatorCore> core_;
};
