// The device's files as the user names them: its non-volatile memory (--nvram FILE) and save
// states (--load-state FILE, the save-state and load-state steps, F5 and F9 in the window),
// in the format of core/device_file.h. Every refusal names the file and says why.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/installed_parameters.h"

class SimulatorCore;

// The memory image in `path`. A missing file is no refusal: `missing` is set and the device
// starts new.
bool ReadNvramFile(const std::string& path, std::string& image, bool& missing, std::string& error);
bool WriteNvramFile(const std::string& path, const SimulatorCore& core, std::string& error);
// The same file as bytes, for a front end that keeps it elsewhere than on a disk (a web
// page's storage), and back: a refusal says why as ReadDeviceFile does, without a name.
std::string NvramFileBytes(const SimulatorCore& core);
bool NvramImageFromBytes(std::string_view bytes, std::string& image, std::string& error);

bool WriteStateFile(const std::string& path, const SimulatorCore& core, std::string& error);
// Reads a save state into the started core; a refused file changes nothing.
bool LoadStateFile(const std::string& path, SimulatorCore& core, std::string& error);

// What a run starts from: a new device, the memory in an image file, or a save state.
struct StartFiles {
    std::string nvram;      // --nvram FILE
    std::string loadState;  // --load-state FILE
    bool writeNvram = true;  // keep the file in step with the device (not for suites)
    // A scenario's device header: set on the unit as it starts (not with a save state).
    std::span<const ParameterSetting> installed = {};
};

// Starts the core from the start files and keeps the memory image file in step: after
// every save of the firmware's store and at the end, atomically, so a crash or a kill at
// any moment leaves the old image or the new one.
class DeviceKeeper {
public:
    // Problems while running (an image that could not be written) go to `report`.
    DeviceKeeper(SimulatorCore& core, StartFiles files,
                 std::function<void(const std::string&)> report);
    DeviceKeeper(const DeviceKeeper&) = delete;
    DeviceKeeper& operator=(const DeviceKeeper&) = delete;
    ~DeviceKeeper();

    // Reads the files, then starts the core (the image before the firmware's start-up, the
    // state after it). A memory image file that did not exist is written at once, so a
    // folder that cannot take it shows now. False with the reason when a file is refused:
    // then nothing has run and no file was written.
    bool Start(std::string& error);
    // At the end: writes the image as it stands; false with the reason.
    bool Finish(std::string& error);
    // A setting of `installed` that the device refused at the start (it then runs as it
    // powered up).
    const std::optional<ParameterRefusal>& refused() const { return refused_; }

private:
    void Keep();

    SimulatorCore& core_;
    StartFiles files_;
    std::function<void(const std::string&)> report_;
    bool keeping_ = false;
    bool failed_ = false;  // a write while running failed (reported once)
    std::string written_;  // the image the file holds now
    std::optional<ParameterRefusal> refused_;
};
