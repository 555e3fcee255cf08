#include "frontends/window/veltdlg.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "core/output_file.h"
#include "core/png_codec.h"
#include "core/renderer.h"
#include "core/shell_files.h"
#include "frontends/panel/offscreen.h"
#include "scenario/scenario_runner.h"

namespace {

constexpr uint64_t kTickMs = 500;
constexpr uint64_t kFrameMs = 16;  // about 60 frames a second at most
constexpr uint32_t kPollMs = 100;  // longest wait, so a pause request is seen promptly
constexpr int kPanelSettleFrames = 3;  // the panel answers input over a few frames
constexpr int kLargestDefaultQuarters = 2 * kQuartersPerWhole;

// "climanova-20240131-142500.png", or with "-2", "-3" ... when that name is taken.
std::string FreeScreenshotName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("climanova-") + stamp;
    std::string name = base + ".png";
    std::error_code error;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, error)); ++n)
        name = base + "-" + std::to_string(n) + ".png";
    return name;
}

std::string SpeedText(int speed) { return std::to_string(speed) + "x"; }

// SIGUSR1 toggles the pause, for scripts that want a still picture.
volatile std::sig_atomic_t pauseRequests = 0;
extern "C" void OnPauseSignal(int) { pauseRequests = pauseRequests + 1; }

}  // namespace

bool StartWindowSystem(std::string& reason) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    reason = SDL_GetError();
    return false;
}

void StopWindowSystem() { SDL_Quit(); }

// The state file of F5 and F9 without --load-state: in the current folder.
constexpr char kDefaultStateFile[] = "climanova.state";

VeltDlg::VeltDlg(const Options& options, std::ostream& out, std::ostream& err,
                 const Scenario* scenario)
    : options_(options),
      out_(out),
      err_(err),
      scenario_(scenario),
      stateFile_(options.loadState.empty() ? kDefaultStateFile : options.loadState),
      panel_(options.panel),
      speed_(options.speed) {
    if (options_.trace)
        core_.SetTrace([this](const std::string& line) { err_ << line << std::endl; });
    if (!options_.recordScenario.empty()) recorder_ = std::make_unique<ScenarioRecorder>();
}

VeltDlg::~VeltDlg() {
    if (platformStarted_) ImGui_ImplSDL2_Shutdown();
    painter_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

int VeltDlg::OnInitDialog() {
    // The device first: a refused memory image or state leaves no window behind. Firmware
    // start, LCD origin, pictures.
    // A scenario's unit is one device, configured as its header says.
    std::vector<ScenarioCase> cases;
    if (scenario_ != nullptr) {
        cases = scenario_->Cases();
        if (cases.size() > 1) {
            err_ << "climanova: " << options_.scenario << " runs " << cases.size()
                 << " devices (its matrix); the window shows one: run it with --headless\n";
            return kScenarioUnreadable;
        }
        const std::string conflict = StateConflict(cases[0].setup);
        if (!options_.loadState.empty() && !conflict.empty()) {
            err_ << "climanova: " << options_.scenario << ": " << conflict << '\n';
            return kScenarioUnreadable;
        }
    }
    StartFiles files{options_.nvram, options_.loadState};
    if (!cases.empty()) files.installed = cases[0].setup.parameters;
    keeper_.emplace(core_, files, [this](const std::string& line) { err_ << line << std::endl; });
    std::string error;
    if (!keeper_->Start(error)) {
        err_ << "climanova: " << error << '\n';
        return 2;
    }
    quarters_ = ChooseQuarters();
    window_ = SDL_CreateWindow("ClimaNOVA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               ScaledLength(WindowWidth(panel_), quarters_),
                               ScaledLength(kClientHeight, quarters_), SDL_WINDOW_SHOWN);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        err_ << "climanova: cannot open the window: " << SDL_GetError() << '\n';
        return 1;
    }
    const Picture& icon = BuiltInPictures().icon;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<Pixel*>(icon.row(0)), icon.width(), icon.height(), 32,
            icon.width() * 4, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }
    painter_ = std::make_unique<WindowPainter>(renderer_, quarters_);
    platformStarted_ = ImGui_ImplSDL2_InitForSDLRenderer(window_);

    // The firmware's drawing from here on is noted while it runs and drawn once per frame.
    deferred_ = std::make_unique<DeferredFrame>(core_.device());
    if (!options_.record.empty() && !core_.StartRecording(options_.record, error)) {
        err_ << "climanova: cannot record to " << options_.record << ": " << error << '\n';
        return 1;
    }
    RestartTimer();
    openedAt_ = timerStart_;
    std::signal(SIGUSR1, OnPauseSignal);
    Present(true);
    return 0;
}

int VeltDlg::ChooseQuarters() {
    const int wanted = options_.scaleQuarters != 0 ? options_.scaleQuarters : kLargestDefaultQuarters;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return PictureQuarters(options_);
    const int quarters = FittingQuarters(usable.w, usable.h, WindowWidth(panel_), kClientHeight, wanted);
    if (options_.scaleQuarters != 0 && quarters < wanted) {
        err_ << "climanova: at --scale " << ScaleText(wanted) << " the window would not fit the screen ("
             << usable.w << " x " << usable.h << "); it opens at " << ScaleText(quarters) << '\n';
    }
    return quarters;
}

void VeltDlg::RestartTimer() {
    timerStart_ = SDL_GetTicks64();
    ticksDone_ = 0;
}

bool VeltDlg::TakeDueTick() {
    const uint64_t now = SDL_GetTicks64();
    const uint64_t speed = static_cast<uint64_t>(speed_);
    const uint64_t due = (now - timerStart_) * speed / kTickMs;
    if (due <= ticksDone_) return false;
    if (due - ticksDone_ > speed)
        RestartTimer();  // behind by more than a period: not made up in a burst
    else
        ++ticksDone_;
    lastBatch_ = now;
    return true;
}

namespace {

// Thrown from the tick pacer when the window closes during a scenario: the run stops there.
struct WindowClosed {};

}  // namespace

void VeltDlg::AwaitScenarioTick() {
    for (;;) {
        if (!running_) throw WindowClosed{};
        // A frame now and then, however fast the ticks come, so the picture is live.
        if (SDL_GetTicks64() < lastPump_ + kFrameMs) {
            if (paused_ && stepRequests_ > 0) {
                --stepRequests_;
                break;
            }
            if (!paused_ && TakeDueTick()) break;
        }
        Pump();
        Present();
    }
    ++ticksRun_;
    ticked_ = true;
}

int VeltDlg::PlayScenario() {
    played_ = true;
    playing_ = true;
    const std::vector<ScenarioCase> cases = scenario_->Cases();
    ScenarioRunner runner(core_, out_, err_, PictureQuarters(options_), false);
    runner.SetNotes(&err_);
    runner.SetStarter([this](const ScenarioCase&, std::optional<ParameterRefusal>& refused) {
        refused = keeper_->refused();  // the device started when the window opened
        return 0;
    });
    if (options_.panel)
        runner.SetWindowPicture([](const SimulatorCore& core, int quarters, Picture& out,
                                   std::string& error) {
            return PaintWindowPicture(core, quarters, true, out, error);
        });
    const size_t steps = scenario_->steps.size();
    runner.SetStepObserver([this, steps](size_t index, const ScenarioStep&, const StepFailures&) {
        stateNote_ = "scenario step " + std::to_string(index + 1) + " of " + std::to_string(steps);
        ShowTitle();
    });
    core_.SetTickPacer([this] { AwaitScenarioTick(); });
    RestartTimer();
    int result = kScenarioFailed;
    std::string outcome;
    try {
        result = runner.RunCase(*scenario_, cases[0]);
        const std::optional<FailedStep>& failed = runner.failure();
        outcome = result == kScenarioPassed ? "passed"
                  : failed                  ? "failed at step " + std::to_string(failed->number)
                                            : "failed";
    } catch (const WindowClosed&) {
        outcome = "stopped: the window was closed before its end";
    }
    core_.SetTickPacer(nullptr);
    playing_ = false;
    err_ << "climanova: " << SourceName(scenario_->source) << ": " << outcome << '\n';
    stateNote_ = "scenario " + outcome;
    if (running_) SetPaused(true);
    ShowTitle();
    return result;
}

void VeltDlg::RunDueTicks() {
    // A scenario's device runs no tick before its first step.
    if (paused_ || (scenario_ != nullptr && !played_)) return;
    const uint64_t now = SDL_GetTicks64();
    const uint64_t speed = static_cast<uint64_t>(speed_);
    const uint64_t due = (now - timerStart_) * speed / kTickMs;
    if (due <= ticksDone_) return;
    // Like a window timer, ticks that fell behind by more than a period are not made up in a
    // burst: one period's ticks run and the timer starts again from now.
    const bool late = due - ticksDone_ > speed;
    const uint64_t count = late ? speed : due - ticksDone_;
    for (uint64_t i = 0; i < count; ++i) core_.Tick();
    ticksRun_ += count;
    ticksDone_ += count;
    if (late) RestartTimer();
    lastBatch_ = now;
    ticked_ = true;
    core_.FlushRecording();  // the rows of these ticks are in the file
    if (const std::string stopped = core_.TakeRecordingError(); !stopped.empty())
        err_ << "climanova: the recording stopped: " << stopped << '\n';
}

void VeltDlg::Pump() {
    // Wake for the next tick due, but at most once a frame when ticks come faster; and for
    // the next frame the panel still wants.
    const uint64_t now = SDL_GetTicks64();
    uint64_t wakeAt = now + kPollMs;
    if (!paused_) {
        const uint64_t speed = static_cast<uint64_t>(speed_);
        const uint64_t tickAt = timerStart_ + ((ticksDone_ + 1) * kTickMs + speed - 1) / speed;
        wakeAt = std::min(wakeAt, std::max(tickAt, lastBatch_ + kFrameMs));
    }
    if (wantFrame_ || panelFrames_ > 0) wakeAt = std::min(wakeAt, lastPresent_ + kFrameMs);
    const int wait = wakeAt > now ? static_cast<int>(wakeAt - now) : 0;

    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait)) {
        OnEvent(event);
        while (running_ && SDL_PollEvent(&event)) OnEvent(event);
    }
    if (pauseRequests != pausesSeen_) {
        pausesSeen_ = pauseRequests;
        SetPaused(!paused_);
    }
    lastPump_ = SDL_GetTicks64();
}

int VeltDlg::DoModal() {
    if (const int code = OnInitDialog(); code != 0) return code;
    pausesSeen_ = pauseRequests;
    while (running_) {
        Pump();
        // The scenario starts once the window shows the device (its first repaint).
        if (running_ && scenario_ != nullptr && !played_ && shown_) scenarioResult_ = PlayScenario();
        if (running_) RunDueTicks();
        if (running_) Present();
    }
    std::signal(SIGUSR1, SIG_DFL);
    bool ok = WriteRecording();
    ok = WriteDump() && ok;
    std::string error;
    if (keeper_ && !keeper_->Finish(error)) {
        err_ << "climanova: cannot keep the device's memory: " << error << '\n';
        ok = false;
    }
    // As headless: the scenario's result first, then what could not be written.
    if (scenarioResult_ != 0) return scenarioResult_;
    return ok ? 0 : 1;
}

bool VeltDlg::WriteRecording() {
    if (recorder_ == nullptr) return true;
    std::string error;
    if (WriteFileAtomically(options_.recordScenario, recorder_->Text(ticksRun_), error))
        return true;
    err_ << "climanova: cannot write the recorded scenario: " << error << '\n';
    return false;
}

// What reached the device, with the tick it happened at; what the core ignored is left out.
void VeltDlg::Record(const ShellInput& in) {
    const uint64_t tick = ticksRun_;
    switch (in.action) {
        case ShellAction::PointerDown: recorder_->PointerDown(tick, {in.x, in.y}); break;
        case ShellAction::PointerUp: recorder_->PointerUp(tick, {in.x, in.y}); break;
        case ShellAction::PointerUpOutside: recorder_->PointerUpOutside(tick); break;
        case ShellAction::Repaint: recorder_->Repaint(tick); break;
        default: break;
    }
}

void VeltDlg::OnEvent(const SDL_Event& event) {
    bool toDevice = true;
    if (panel_) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        panelFrames_ = kPanelSettleFrames;
        // A press on the panel, or keys while a panel control has them, are the panel's.
        if (event.type == SDL_MOUSEBUTTONDOWN &&
            WindowToClient(event.button.x, quarters_) >= kClientWidth)
            toDevice = false;
        if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && painter_->PanelWantsKeyboard())
            toDevice = false;
    }
    if (toDevice) Apply(TranslateEvent(event, quarters_));
}

void VeltDlg::Apply(const ShellInput& in) {
    // The first repaint is the start's own; a replay makes it before its first step.
    if (recorder_ != nullptr && (in.action != ShellAction::Repaint || shown_)) Record(in);
    wantFrame_ = true;  // a control held or let go looks so at once
    // While a scenario plays, it alone drives the device; the window's own keys still work.
    const bool deviceInput = in.action == ShellAction::PointerDown || in.action == ShellAction::PointerUp ||
                             in.action == ShellAction::PointerUpOutside ||
                             (in.action == ShellAction::Key &&
                              (in.binding->command == KeyCommand::DeviceKey ||
                               SimulatorCore::ButtonOf(in.binding->command) != SimulatorCore::PictureButton::None));
    if (playing_ && deviceInput) return;
    switch (in.action) {
        case ShellAction::Quit: running_ = false; break;
        case ShellAction::Repaint:
            Present(true);  // our picture is whole at once
            core_.Repaint();
            shown_ = true;
            break;
        case ShellAction::PointerDown: core_.PointerDown(in.x, in.y); break;
        case ShellAction::PointerUp: core_.PointerUp(in.x, in.y); break;
        case ShellAction::PointerUpOutside: core_.PointerUpOutside(); break;
        case ShellAction::Key: OnKey(*in.binding, in.down); break;
        case ShellAction::FocusLost: {
            // A key held from the keyboard is let go: its release will not come here.
            const uint8_t held = core_.heldKey();
            core_.ReleaseHeldKey();
            const std::optional<PointerPlace> key = PlaceOfKeyCode(held);
            if (recorder_ != nullptr && key) recorder_->KeyUp(ticksRun_, *key);
            break;
        }
        case ShellAction::None: break;
    }
}

void VeltDlg::OnKey(const KeyBinding& binding, bool down) {
    if (SimulatorCore::ButtonOf(binding.command) != SimulatorCore::PictureButton::None ||
        binding.command == KeyCommand::DeviceKey) {
        OnDeviceKey(binding, down);
        return;
    }
    if (!down) return;  // the window's own commands act when pressed
    switch (binding.command) {
        case KeyCommand::TogglePause: SetPaused(!paused_); break;
        case KeyCommand::StepTick: StepTick(); break;
        case KeyCommand::SpeedUp: ChangeSpeed(1); break;
        case KeyCommand::SpeedDown: ChangeSpeed(-1); break;
        case KeyCommand::Screenshot: TakeScreenshot(); break;
        case KeyCommand::Reset: Reset(); break;
        case KeyCommand::ShowHelp: help_ = !help_; break;
        case KeyCommand::CloseHelp: help_ = false; break;
        case KeyCommand::TogglePanel: ShowPanel(!panel_); break;
        case KeyCommand::SaveState: SaveState(); break;
        case KeyCommand::LoadState: LoadState(); break;
        case KeyCommand::DeviceKey:
        case KeyCommand::InstallerKey:
        case KeyCommand::SwitchOpen:
        case KeyCommand::SwitchClosed: break;
    }
}

// What reached the device is recorded: a key as the core took it, a picture button as the
// click its release makes.
void VeltDlg::OnDeviceKey(const KeyBinding& binding, bool down) {
    const uint64_t tick = ticksRun_;
    if (binding.command == KeyCommand::DeviceKey) {
        const bool took = down ? core_.KeyDown(binding.deviceKey) : core_.KeyUp(binding.deviceKey);
        const std::optional<PointerPlace> key = PlaceOfKeyCode(binding.deviceKey);
        if (!took || recorder_ == nullptr || !key) return;
        if (down)
            recorder_->KeyDown(tick, *key);
        else
            recorder_->KeyUp(tick, *key);
        return;
    }
    const SimulatorCore::PictureButton button = SimulatorCore::ButtonOf(binding.command);
    if (down) {
        core_.ButtonDown(button);
        return;
    }
    if (!core_.ButtonUp(button) || recorder_ == nullptr) return;
    switch (binding.command) {
        case KeyCommand::InstallerKey: recorder_->Click(tick, PointerPlace::Installer); break;
        case KeyCommand::SwitchOpen: recorder_->Click(tick, PointerPlace::SwitchOpen); break;
        case KeyCommand::SwitchClosed: recorder_->Click(tick, PointerPlace::SwitchClosed); break;
        default: break;
    }
}

void VeltDlg::StepTick() {
    if (!paused_) return;  // running, the clock ticks anyway
    if (playing_) {
        ++stepRequests_;  // the scenario's next tick goes
        return;
    }
    core_.Trace("one tick");
    core_.Tick();
    ++ticksRun_;
    ticked_ = true;
    WriteDump();
}

void VeltDlg::ChangeSpeed(int direction) {
    const int speed = NextSpeed(speed_, direction);
    if (speed == speed_) return;
    speed_ = speed;
    RestartTimer();
    core_.Trace("speed " + SpeedText(speed_));
}

WindowOverlay VeltDlg::Overlay() const {
    WindowOverlay overlay;
    overlay.held = core_.HeldLooks();
    overlay.badge = true;
    overlay.help = help_;
    return overlay;
}

void VeltDlg::TakeScreenshot() {
    // The picture as the window shows it, held controls and panel too, but not the badge and
    // the help, which are the window's and not the device's.
    deferred_->Flush();
    if (const Area changed = core_.TakeChangedArea(); changed.width > 0)
        painter_->UpdateDevice(core_.frame(), changed);
    WindowOverlay overlay;
    overlay.held = core_.HeldLooks();
    if (platformStarted_) ImGui_ImplSDL2_NewFrame();
    painter_->Paint(core_, ControlsFor(core_.room(), speed_, paused_), panel_, overlay);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    Picture picture(width, height);
    std::string error;
    bool saved = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                      picture.row(0), width * 4) == 0;
    if (!saved) error = SDL_GetError();
    const std::string name = FreeScreenshotName();
    if (saved) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) picture.set(x, y, picture.at(x, y) | 0xFF000000u);
        const std::vector<uint8_t> png = EncodePng(picture);
        saved = CheckOutputPath(name, error) &&
                WriteFileAtomically(name, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
    }
    std::error_code ignored;
    const std::string where = std::filesystem::absolute(name, ignored).string();
    if (saved) {
        stateNote_ = "screenshot " + name;
        err_ << "climanova: screenshot saved to " << where << '\n';
        core_.Trace("screenshot " + where);
    } else {
        stateNote_ = "could not save a screenshot";
        err_ << "climanova: cannot save the screenshot " << where << ": " << error << '\n';
    }
    ShowTitle();
    Present(true);
}

void VeltDlg::Reset() {
    if (playing_) {
        stateNote_ = "no reset while the scenario plays";
        ShowTitle();
        return;
    }
    core_.Trace("reset");
    core_.PowerCycle();
    if (recorder_ != nullptr) recorder_->PowerCycle(ticksRun_);
    stateNote_ = "reset";
    ShowTitle();
}

void VeltDlg::ShowTitle() {
    std::string title = paused_ ? "ClimaNOVA (paused)" : "ClimaNOVA";
    if (!stateNote_.empty()) title += " - " + stateNote_;
    SDL_SetWindowTitle(window_, title.c_str());
}

void VeltDlg::SaveState() {
    std::string error;
    const bool saved = WriteStateFile(stateFile_, core_, error);
    stateNote_ = (saved ? "saved to " : "could not save to ") + stateFile_;
    if (!saved) err_ << "climanova: cannot save the state: " << error << '\n';
    ShowTitle();
    if (saved) core_.Trace("state saved to " + stateFile_);
}

void VeltDlg::LoadState() {
    std::string error;
    if (playing_) {
        stateNote_ = "no load while the scenario plays";
        ShowTitle();
        return;
    }
    if (recorder_ != nullptr) {
        // A recorded scenario replays from a new device; a jump to a saved moment breaks it.
        stateNote_ = "no load while recording";
        err_ << "climanova: F9 loads no state while --record-scenario records\n";
        ShowTitle();
        return;
    }
    const bool loaded = LoadStateFile(stateFile_, core_, error);
    stateNote_ = (loaded ? "loaded " : "could not load ") + stateFile_;
    if (!loaded) err_ << "climanova: cannot load the state: " << error << '\n';
    ShowTitle();
    if (loaded) core_.Trace("state loaded from " + stateFile_);
}

void VeltDlg::ApplyPanel(const PanelRequests& asked) {
    RoomChange change;
    change.source = asked.source;
    if (asked.manual) change.temperature = *asked.manual;
    if (asked.outdoor) change.settings[HouseSettingIndex("outdoor")] = *asked.outdoor;
    if (change.source || change.temperature || asked.outdoor) {
        core_.ChangeRoom(change);
        wantFrame_ = true;
    }
    if (asked.speed && *asked.speed != speed_) {
        speed_ = *asked.speed;
        RestartTimer();
    }
    if (asked.paused && *asked.paused != paused_) SetPaused(*asked.paused);
}

void VeltDlg::SetPaused(bool paused) {
    paused_ = paused;
    ShowTitle();
    if (paused) {
        // The screen shows the last frame before the dump says what it shows.
        Present(true);
        WriteDump();
        core_.Trace("paused (" + std::to_string(framesShown_) + " frames in " +
                    std::to_string(SDL_GetTicks64() - openedAt_) + " ms)");
    } else {
        RestartTimer();
        core_.Trace("running");
    }
}

void VeltDlg::ShowPanel(bool shown) {
    panel_ = shown;
    SDL_SetWindowSize(window_, ScaledLength(WindowWidth(panel_), quarters_),
                      ScaledLength(kClientHeight, quarters_));
    Present(true);
}

bool VeltDlg::WriteDump() {
    if (options_.dumpSegments.empty()) return true;
    std::string error;
    if (WriteSegmentDump(core_, options_.dumpSegments, error)) return true;
    err_ << "climanova: cannot write the segment dump: " << error << '\n';
    return false;
}

void VeltDlg::Present(bool now) {
    deferred_->Flush();
    const Area changed = core_.TakeChangedArea();
    if (changed.width > 0) {
        painter_->UpdateDevice(core_.frame(), changed);
        wantFrame_ = true;
    }
    if (panel_ && ticked_) wantFrame_ = true;
    if (!now && !wantFrame_ && panelFrames_ == 0) return;
    const uint64_t at = SDL_GetTicks64();
    if (!now && at < lastPresent_ + kFrameMs) return;  // the next frame takes it
    if (platformStarted_) ImGui_ImplSDL2_NewFrame();
    const PanelRequests asked =
        painter_->Paint(core_, ControlsFor(core_.room(), speed_, paused_), panel_, Overlay());
    SDL_RenderPresent(renderer_);
    ++framesShown_;
    lastPresent_ = at;
    wantFrame_ = false;
    ticked_ = false;
    if (panelFrames_ > 0) --panelFrames_;
    ApplyPanel(asked);
}
