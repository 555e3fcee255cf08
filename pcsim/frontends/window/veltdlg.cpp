#include "frontends/window/veltdlg.h"

#include <SDL.h>

#include <csignal>
#include <ostream>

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

VeltDlg::VeltDlg(const Options& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err) {
    if (options_.trace)
        core_.SetTrace([this](const std::string& line) { err_ << line << std::endl; });
}

VeltDlg::~VeltDlg() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool VeltDlg::OnInitDialog() {
    const int scale = options_.scale;
    window_ = SDL_CreateWindow("ClimaNOVA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kClientWidth * scale, kClientHeight * scale, SDL_WINDOW_SHOWN);
    if (window_ == nullptr) {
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

    core_.Start();  // firmware start, LCD origin, pictures
    nextTickAt_ = SDL_GetTicks64() + kTickMs;
    std::signal(SIGUSR1, OnPauseSignal);
    Present();
    return true;
}

void VeltDlg::OnTimer() {
    for (int i = 0; i < options_.speed; ++i) core_.Tick();
}

int VeltDlg::DoModal() {
    if (!OnInitDialog()) return 1;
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
    return WriteDump() ? 0 : 1;
}

void VeltDlg::Apply(const ShellInput& in) {
    switch (in.action) {
        case ShellAction::Quit: running_ = false; break;
        case ShellAction::Repaint:
            Present();  // our picture is whole at once
            core_.Repaint();
            break;
        case ShellAction::PointerDown: core_.PointerDown(in.x, in.y); break;
        case ShellAction::PointerUp: core_.PointerUp(in.x, in.y); break;
        case ShellAction::PointerUpOutside: core_.PointerUpOutside(); break;
        case ShellAction::KeyDown: core_.KeyDown(in.keyCode); break;
        case ShellAction::KeyUp: core_.KeyUp(in.keyCode); break;
        case ShellAction::TogglePause: SetPaused(!paused_); break;
        case ShellAction::None: break;
    }
}

void VeltDlg::SetPaused(bool paused) {
    paused_ = paused;
    SDL_SetWindowTitle(window_, paused ? "ClimaNOVA (paused)" : "ClimaNOVA");
    if (paused) {
        // The screen shows the last frame before the dump says what it shows.
        Present();
        WriteDump();
        core_.Trace("paused");
    } else {
        nextTickAt_ = SDL_GetTicks64() + kTickMs;
        core_.Trace("running");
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
