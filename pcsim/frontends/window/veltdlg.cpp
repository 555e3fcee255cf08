#include "frontends/window/veltdlg.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <csignal>
#include <ostream>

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

VeltDlg::VeltDlg(const Options& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err), panel_(options.panel), speed_(options.speed) {
    if (options_.trace)
        core_.SetTrace([this](const std::string& line) { out_ << line << std::endl; });
}

VeltDlg::~VeltDlg() {
    if (platformStarted_) ImGui_ImplSDL2_Shutdown();
    painter_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool VeltDlg::OnInitDialog() {
    const int scale = options_.scale;
    window_ = SDL_CreateWindow("ClimaNOVA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               WindowWidth(panel_) * scale, kClientHeight * scale, SDL_WINDOW_SHOWN);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        err_ << "climanova: cannot open the window: " << SDL_GetError() << '\n';
        return false;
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

    core_.Start();  // firmware start, LCD origin, pictures
    deferred_ = std::make_unique<DeferredFrame>(core_.device());
    if (!options_.record.empty()) {
        std::string error;
        if (!core_.StartRecording(options_.record, error)) {
            err_ << "climanova: cannot record to " << options_.record << ": " << error << '\n';
            return false;
        }
    }
    RestartTimer();
    openedAt_ = timerStart_;
    std::signal(SIGUSR1, OnPauseSignal);
    Present(true);
    return true;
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
    if (const std::string stopped = core_.TakeRecordingError(); !stopped.empty())
        err_ << "climanova: the recording stopped: " << stopped << '\n';
}

int VeltDlg::DoModal() {
    if (!OnInitDialog()) return 1;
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
    return WriteDump() ? 0 : 1;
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
    switch (in.action) {
        case ShellAction::Quit: running_ = false; break;
        case ShellAction::Repaint:
            Present(true);  // our picture is whole at once
            core_.Repaint();
            break;
        case ShellAction::PointerDown: core_.PointerDown(in.x, in.y); break;
        case ShellAction::PointerUp: core_.PointerUp(in.x, in.y); break;
        case ShellAction::PointerUpOutside: core_.PointerUpOutside(); break;
        case ShellAction::KeyDown: core_.KeyDown(in.keyCode); break;
        case ShellAction::KeyUp: core_.KeyUp(in.keyCode); break;
        case ShellAction::TogglePause: SetPaused(!paused_); break;
        case ShellAction::TogglePanel: ShowPanel(!panel_); break;
        case ShellAction::None: break;
    }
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
    SDL_SetWindowTitle(window_, paused ? "ClimaNOVA (paused)" : "ClimaNOVA");
    if (paused) {
        // The screen shows the last frame before the dump says what it shows.
        Present(true);
        WriteDump();
        if (options_.trace)
            out_ << "paused at tick " << core_.ticksRun() << " (" << framesShown_ << " frames in "
                 << SDL_GetTicks64() - openedAt_ << " ms)" << std::endl;
    } else {
        RestartTimer();
        if (options_.trace) out_ << "running" << std::endl;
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
