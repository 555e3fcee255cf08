#include "frontends/window/veltdlg.h"

#include <SDL.h>

#include <csignal>
#include <ostream>

#include "core/output_file.h"
#include "core/renderer.h"
#include "core/shell_files.h"

namespace {

constexpr uint64_t kTickMs = 500;
constexpr uint32_t kPollMs = 100;  // longest wait, so a pause request is seen promptly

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

VeltDlg::VeltDlg(const Options& options, std::ostream& out, std::ostream& err)
    : options_(options),
      out_(out),
      err_(err),
      keeper_(core_, {options.nvram, options.loadState},
              [this](const std::string& line) { err_ << line << std::endl; }),
      stateFile_(options.loadState.empty() ? kDefaultStateFile : options.loadState) {
    if (options_.trace)
        core_.SetTrace([this](const std::string& line) { out_ << line << std::endl; });
    if (!options_.recordScenario.empty()) recorder_ = std::make_unique<ScenarioRecorder>();
}

VeltDlg::~VeltDlg() {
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
                               kClientWidth * scale, kClientHeight * scale, SDL_WINDOW_SHOWN);
    if (window_ == nullptr) {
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

    nextTickAt_ = SDL_GetTicks64() + kTickMs;
    std::signal(SIGUSR1, OnPauseSignal);
    Present();
    return 0;
}

void VeltDlg::OnTimer() {
    for (int i = 0; i < options_.speed; ++i) core_.Tick();
}

int VeltDlg::DoModal() {
    if (const int code = OnInitDialog(); code != 0) return code;
    std::sig_atomic_t pausesSeen = pauseRequests;
    while (running_) {
        const uint64_t now = SDL_GetTicks64();
        uint32_t wait = kPollMs;
        if (!paused_ && nextTickAt_ > now && nextTickAt_ - now < wait)
            wait = static_cast<uint32_t>(nextTickAt_ - now);
        if (!paused_ && nextTickAt_ <= now) wait = 0;

        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(wait))) {
            Apply(TranslateEvent(event, options_.scale));
            while (running_ && SDL_PollEvent(&event)) Apply(TranslateEvent(event, options_.scale));
        }
        if (pauseRequests != pausesSeen) {
            pausesSeen = pauseRequests;
            SetPaused(!paused_);
        }
        if (!paused_ && running_ && SDL_GetTicks64() >= nextTickAt_) {
            OnTimer();
            // Like a window timer: late ticks are not made up in a burst.
            nextTickAt_ += kTickMs;
            if (nextTickAt_ <= SDL_GetTicks64()) nextTickAt_ = SDL_GetTicks64() + kTickMs;
        }
        if (core_.TakeFrameChanged()) Present();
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

void VeltDlg::Apply(const ShellInput& in) {
    // The first repaint is the start's own; a replay makes it before its first step.
    if (recorder_ != nullptr && (in.action != ShellAction::Repaint || shown_)) Record(in);
    const uint64_t tick = core_.TicksRun();
    const std::optional<PointerPlace> key = PlaceOfKeyCode(in.keyCode);
    switch (in.action) {
        case ShellAction::Quit: running_ = false; break;
        case ShellAction::Repaint:
            Present();  // our picture is whole at once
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
    if (options_.trace && saved) out_ << "state saved" << std::endl;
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
    if (options_.trace && loaded) out_ << "state loaded" << std::endl;
}

void VeltDlg::SetPaused(bool paused) {
    paused_ = paused;
    ShowTitle();
    if (paused) {
        // The screen shows the last frame before the dump says what it shows.
        Present();
        WriteDump();
        if (options_.trace) out_ << "paused" << std::endl;
    } else {
        nextTickAt_ = SDL_GetTicks64() + kTickMs;
        if (options_.trace) out_ << "running" << std::endl;
    }
}

bool VeltDlg::WriteDump() {
    if (options_.dumpSegments.empty()) return true;
    std::string error;
    if (WriteSegmentDump(core_, options_.dumpSegments, error)) return true;
    err_ << "climanova: cannot write the segment dump: " << error << '\n';
    return false;
}

void VeltDlg::Present() {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    const Picture& frame = core_.frame();
    const int scale = options_.scale;
    const int w = frame.width() * scale;
    const int h = frame.height() * scale;
    scaled_.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const Pixel* in = frame.row(y / scale);
        uint32_t* out = scaled_.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) out[x] = in[x / scale];
    }
    if (SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            scaled_.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurface(window_);
}
