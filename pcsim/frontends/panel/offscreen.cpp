#include "frontends/panel/offscreen.h"

#include <SDL.h>
#include <imgui.h>

#include <exception>

#include "core/simulator_core.h"
#include "frontends/panel/window_painter.h"

namespace {

// The panel lays out its tables and groups over its first frames.
constexpr int kSettlingFrames = 3;

}  // namespace

bool PaintWindowPicture(const SimulatorCore& core, int quarters, bool panel, Picture& out,
                        std::string& error) {
    const int width = ScaledLength(WindowWidth(panel), quarters);
    const int height = ScaledLength(kClientHeight, quarters);
    // The pixel format of a window on a 24-bit display, so blending gives the window's pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        error = std::string("cannot make the picture: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = std::string("cannot draw the picture: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    bool painted = true;
    // A window painting beside this keeps its own panel: its ImGui context stays current.
    ImGuiContext* const windowContext = ImGui::GetCurrentContext();
    try {
        WindowPainter painter(renderer, quarters);
        painter.UpdateDevice(core.frame(), core.frame().bounds());
        const PanelControls controls = ControlsFor(core.room(), 1, false);
        for (int i = 0; i < kSettlingFrames; ++i) painter.Paint(core, controls, panel);
        SDL_RenderPresent(renderer);
    } catch (const std::exception& e) {
        error = e.what();
        painted = false;
    }
    ImGui::SetCurrentContext(windowContext);
    SDL_DestroyRenderer(renderer);
    if (painted) {
        Picture picture(width, height);
        SDL_LockSurface(surface);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
            for (int x = 0; x < width; ++x) picture.set(x, y, 0xFF000000u | (row[x] & 0x00FFFFFFu));
        }
        SDL_UnlockSurface(surface);
        out = std::move(picture);
    }
    SDL_FreeSurface(surface);
    return painted;
}
