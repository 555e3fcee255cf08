// The simulator's window: the device picture with its live LCD, a 500 ms timer into the
// firmware, and the mouse and keyboard as the device's keys.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/device_files.h"
#include "core/simulator_core.h"
#include "frontends/options.h"
#include "frontends/window/input_map.h"
#include "scenario/recorder.h"

struct SDL_Window;

// The window system the dialog needs: started before the first dialog, stopped after the
// last. Without one, StartWindowSystem says why.
bool StartWindowSystem(std::string& reason);
void StopWindowSystem();

class VeltDlg {
public:
    VeltDlg(const Options& options, std::ostream& out, std::ostream& err);
    ~VeltDlg();
    VeltDlg(const VeltDlg&) = delete;
    VeltDlg& operator=(const VeltDlg&) = delete;

    // Opens the window and runs it until it is closed; returns the process exit code.
    // The video subsystem must be initialised.
    int DoModal();

private:
    // 0 when the window is open and the device started; else the exit code.
    int OnInitDialog();
    void OnTimer();
    void Apply(const ShellInput& input);
    void SetPaused(bool paused);
    // F5 and F9: the whole device to the state file and back.
    void SaveState();
    void LoadState();
    // "ClimaNOVA", with the pause and the last state file action after it.
    void ShowTitle();
    void Present();
    bool WriteDump();
    void Record(const ShellInput& input);
    bool WriteRecording();

    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    SimulatorCore core_;
    DeviceKeeper keeper_;     // --nvram and --load-state
    std::string stateFile_;   // F5 and F9
    std::string stateNote_;   // what the title says F5 or F9 last did
    SDL_Window* window_ = nullptr;
    bool running_ = true;
    bool paused_ = false;
    uint64_t nextTickAt_ = 0;
    std::vector<uint32_t> scaled_;
    std::unique_ptr<ScenarioRecorder> recorder_;  // with --record-scenario
    bool shown_ = false;                          // the first repaint is the start's own
};
