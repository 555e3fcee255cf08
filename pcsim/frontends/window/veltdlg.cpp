#include "frontends/window/veltdlg.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <csignal>
#include <ostream>

#include "core/output_file.h"
#include "core/renderer.h"
#include "core/shell_files.h"

namespace {

constexpr uint64_t kTickMs = 500;
constexpr uint64_t kFrameMs = 16;  // about 60 frames a second at most
constexpr uint32_t kPollMs = 100;  // longest wait, so a pause request is seen promptly
constexpr int kPanelSettleFrames = 3;  // the panel answers input over a few frames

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

VeltDlg::VeltDlg(const Options& options, std::ostream& err)
    : options_(options),
      err_(err),
      keeper_(core_, {options.nvram, options.loadState},
              [this](const std::string& line) { err_ << line << std::endl; }),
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
    std::string error;
    if (!keeper_.Start(error)) {
        err_ << "climanova: " << error << '\n';
        return 2;
    }
    const int scale = options_.scale;
    window_ = SDL_CreateWindow("ClimaNOVA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               WindowWidth(panel_) * scale, kClientHeight * scale, SDL_WINDOW_SHOWN);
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
    painter_ = std::make_unique<WindowPainter>(renderer_, scale);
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

void VeltDlg::RestartTimer() {
    timerStart_ = SDL_GetTicks64();
    ticksDone_ = 0;
}

void VeltDlg::RunDueTicks() {
    if (paused_) return;
    const uint64_t now = SDL_GetTicks64();
    const uint64_t speed = static_cast<uint64_t>(speed_);
    const uint64_t due = (now - timerStart_) * speed / kTickMs;
    if (due <= ticksDone_) return;
    // Like a window timer, ticks that fell behind by more than a period are not made up in a
    // burst: one period's ticks run and the timer starts again from now.
    const bool late = due - ticksDone_ > speed;
    const uint64_t count = late ? speed : due - ticksDone_;
    for (uint64_t i = 0; i < count; ++i) core_.Tick();
    ticksDone_ += count;
    if (late) RestartTimer();
    lastBatch_ = now;
    ticked_ = true;
    core_.FlushRecording();  // the rows of these ticks are in the file
    if (const std::string stopped = core_.TakeRecordingError(); !stopped.empty())
        err_ << "climanova: the recording stopped: " << stopped << '\n';
}

int VeltDlg::DoModal() {
    if (const int code = OnInitDialog(); code != 0) return code;
    std::sig_atomic_t pausesSeen = pauseRequests;
    while (running_) {
        // Wake for the next tick due, but at most once a frame when ticks come faster; and
        // for the next frame the panel still wants.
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
        if (pauseRequests != pausesSeen) {
            pausesSeen = pauseRequests;
            SetPaused(!paused_);
        }
        if (running_) RunDueTicks();
        if (running_) Present();
    }
    std::signal(SIGUSR1, SIG_DFL);
    bool ok = WriteRecording();
    ok = WriteDump() && ok;
    std::string error;
    if (!keeper_.Finish(error)) {
        err_ << "climanova: cannot keep the device's memory: " << error << '\n';
        ok = false;
    }
    return ok ? 0 : 1;
}

bool VeltDlg::WriteRecording() {
    if (recorder_ == nullptr) return true;
    std::string error;
    if (WriteFileAtomically(options_.recordScenario, recorder_->Text(core_.TicksRun()), error))
        return true;
    err_ << "climanova: cannot write the recorded scenario: " << error << '\n';
    return false;
}

// What reached the device, with the tick it happened at; what the core ignored is left out.
void VeltDlg::Record(const ShellInput& in) {
    const uint64_t tick = core_.TicksRun();
    switch (in.action) {
        case ShellAction::PointerDown: recorder_->PointerDown(tick, {in.x, in.y}); break;
        case ShellAction::PointerUp: recorder_->PointerUp(tick, {in.x, in.y}); break;
        case ShellAction::PointerUpOutside: recorder_->PointerUpOutside(tick); break;
        case ShellAction::Repaint: recorder_->Repaint(tick); break;
        default: break;
    }
}

void VeltDlg::OnEvent(const SDL_Event& event) {
    const int scale = options_.scale;
    bool toDevice = true;
    if (panel_) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        panelFrames_ = kPanelSettleFrames;
        // A press on the panel, or keys while a panel control has them, are the panel's.
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.x >= kClientWidth * scale)
            toDevice = false;
        if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && painter_->PanelWantsKeyboard())
            toDevice = false;
    }
    if (toDevice) Apply(TranslateEvent(event, scale));
}

void VeltDlg::Apply(const ShellInput& in) {
    // The first repaint is the start's own; a replay makes it before its first step.
    if (recorder_ != nullptr && (in.action != ShellAction::Repaint || shown_)) Record(in);
    const uint64_t tick = core_.TicksRun();
    const std::optional<PointerPlace> key = PlaceOfKeyCode(in.keyCode);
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
        case ShellAction::KeyDown:
            if (core_.KeyDown(in.keyCode) && recorder_ != nullptr && key) recorder_->KeyDown(tick, *key);
            break;
        case ShellAction::KeyUp:
            if (core_.KeyUp(in.keyCode) && recorder_ != nullptr && key) recorder_->KeyUp(tick, *key);
            break;
        case ShellAction::TogglePause: SetPaused(!paused_); break;
        case ShellAction::SaveState: SaveState(); break;
        case ShellAction::LoadState: LoadState(); break;
        case ShellAction::TogglePanel: ShowPanel(!panel_); break;
        case ShellAction::None: break;
    }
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
    SDL_SetWindowSize(window_, WindowWidth(panel_) * options_.scale, kClientHeight * options_.scale);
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
        painter_->Paint(core_, ControlsFor(core_.room(), speed_, paused_), panel_);
    SDL_RenderPresent(renderer_);
    ++framesShown_;
    lastPresent_ = at;
    wantFrame_ = false;
    ticked_ = false;
    if (panelFrames_ > 0) --panelFrames_;
    ApplyPanel(asked);
}
