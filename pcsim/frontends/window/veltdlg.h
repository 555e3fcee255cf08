// The simulator's window: the device picture with its live LCD and, beside it when shown, the
// equipment panel; a 500 ms timer into the firmware (N ticks spread over each 500 ms at speed
// N); the mouse and keyboard as the device's keys.
#pragma once

#include <csignal>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "core/device_files.h"
#include "core/deferred_frame.h"
#include "core/simulator_core.h"
#include "frontends/options.h"
#include "frontends/panel/window_painter.h"
#include "frontends/window/input_map.h"
#include "scenario/recorder.h"
#include "scenario/scenario.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

// The window system the dialog needs: started before the first dialog, stopped after the
// last. Without one, StartWindowSystem says why.
bool StartWindowSystem(std::string& reason);
void StopWindowSystem();

class VeltDlg {
public:
    // With `scenario` (--scenario, read beforehand) the window plays it once shown.
    VeltDlg(const Options& options, std::ostream& out, std::ostream& err,
            const Scenario* scenario = nullptr);
    ~VeltDlg();
    VeltDlg(const VeltDlg&) = delete;
    VeltDlg& operator=(const VeltDlg&) = delete;

    // Opens the window and runs it until it is closed; returns the process exit code.
    // The video subsystem must be initialised.
    int DoModal();

private:
    // 0 when the window is open and the device started; else the exit code.
    int OnInitDialog();
    void OnEvent(const SDL_Event& event);
    void Apply(const ShellInput& input);
    // A key of the key map pressed or let go: the device's, or the window's own command.
    void OnKey(const KeyBinding& binding, bool down);
    void OnDeviceKey(const KeyBinding& binding, bool down);
    // The enlargement the window opens at: --scale's, or the largest that fits the screen
    // up to 2x; never a window larger than the screen.
    int ChooseQuarters();
    // N: one tick while paused.
    void StepTick();
    void ChangeSpeed(int direction);
    // S: the window's picture (without the badge and the help) to a new file in the
    // current folder.
    void TakeScreenshot();
    // Ctrl+R: the firmware restarts as after a power cut; the memory stays.
    void Reset();
    // What only the window shows over its picture.
    WindowOverlay Overlay() const;
    void ApplyPanel(const PanelRequests& asked);
    // Waits for what comes first, an event, the next tick due or the next frame, and
    // handles the events.
    void Pump();
    // Runs the ticks due by now: N ticks every 500 ms at speed N, spread evenly.
    void RunDueTicks();
    // Takes one tick due by now, if one is; ticks more than a period late are not made up.
    bool TakeDueTick();
    // --scenario: plays the scenario's steps, their ticks at the window's speed, the picture
    // live; then pauses with the result in the title. Its exit code.
    int PlayScenario();
    // Before each tick of the scenario: the window runs until that tick is due.
    void AwaitScenarioTick();
    void RestartTimer();
    void SetPaused(bool paused);
    // F5 and F9: the whole device to the state file and back.
    void SaveState();
    void LoadState();
    // "ClimaNOVA", with the pause and the last note (a state file, a screenshot) after it.
    void ShowTitle();
    void ShowPanel(bool shown);
    // Paints what changed and presents it, at most once per display frame.
    void Present(bool now = false);
    bool WriteDump();
    void Record(const ShellInput& input);
    bool WriteRecording();

    Options options_;
    std::ostream& out_;  // a played scenario's dumps
    std::ostream& err_;
    const Scenario* scenario_;  // --scenario, or nullptr
    SimulatorCore core_;
    std::optional<DeviceKeeper> keeper_;  // --nvram, --load-state and a scenario's unit
    std::string stateFile_;   // F5 and F9
    std::string stateNote_;   // what the title says F5, F9, S or Ctrl+R last did
    // The firmware's drawing is noted while it runs and drawn once per presented frame.
    std::unique_ptr<DeferredFrame> deferred_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<WindowPainter> painter_;
    bool platformStarted_ = false;
    bool running_ = true;
    bool paused_ = false;
    std::sig_atomic_t pausesSeen_ = 0;  // SIGUSR1s handled
    bool playing_ = false;              // the scenario's steps run
    bool played_ = false;
    int scenarioResult_ = 0;            // its exit code
    int stepRequests_ = 0;              // N while a paused scenario waits for its tick
    uint64_t lastPump_ = 0;             // ms
    std::unique_ptr<ScenarioRecorder> recorder_;  // with --record-scenario
    bool shown_ = false;                          // the first repaint is the start's own
    bool panel_ = false;
    bool help_ = false;  // the list of keys is shown
    int speed_ = 1;
    int quarters_ = kQuartersPerWhole;  // the window's enlargement
    uint64_t timerStart_ = 0;  // ms; the ticks are due from here
    uint64_t ticksDone_ = 0;   // since timerStart_
    // Ticks run since the window opened; the device's own count starts again at a reset.
    uint64_t ticksRun_ = 0;
    uint64_t lastBatch_ = 0;   // ms of the last ticks run
    bool ticked_ = false;      // ticks ran since the last presented frame
    int panelFrames_ = 0;      // frames the panel still wants after input
    bool wantFrame_ = true;
    uint64_t lastPresent_ = 0;
    uint64_t openedAt_ = 0;     // ms
    uint64_t framesShown_ = 0;  // the trace tells them at a pause
};
