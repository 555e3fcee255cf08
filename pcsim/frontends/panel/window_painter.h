// Paints the window's picture with an SDL renderer: the device picture (only what changed is
// copied in), and beside it, when shown, the equipment panel with the room's chart. The
// window paints with it, and the headless runner on an off-screen surface, so both show the
// same pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "core/layout_types.h"
#include "core/picture.h"
#include "frontends/panel/panel_ui.h"

struct ImGuiContext;
struct SDL_Renderer;
struct SDL_Texture;
class SimulatorCore;

// What only the window shows over the picture (all of it off by default).
struct WindowOverlay {
    std::vector<HeldLook> held;  // controls drawn held down
    bool badge = false;          // the speed and the pause (the controls') in a corner
    bool help = false;           // the list of keys
};

class WindowPainter {
public:
    // Makes the panel's ImGui context current; throws std::runtime_error when the renderer
    // cannot make the painter's textures. The picture is enlarged `quarters` / 4 times as
    // screenshots are (core/picture.h): whole factors repeat pixels, the others average.
    WindowPainter(SDL_Renderer* renderer, int quarters);
    ~WindowPainter();
    WindowPainter(const WindowPainter&) = delete;
    WindowPainter& operator=(const WindowPainter&) = delete;

    // Copies the changed part of the device's frame (client coordinates) in.
    void UpdateDevice(const Picture& frame, Area changed);

    // Paints a whole picture into the renderer, for the caller to present. A window calls its
    // ImGui platform backend's new frame first (mouse in window pixels); the panel is drawn in
    // client coordinates. Returns what the panel's controls asked for.
    PanelRequests Paint(const SimulatorCore& core, const PanelControls& controls, bool panel,
                        const WindowOverlay& overlay = {});

    // The panel has the mouse or the keyboard (a slider held, a list open).
    bool PanelWantsMouse() const;
    bool PanelWantsKeyboard() const;

private:
    SDL_Renderer* renderer_;
    int quarters_;
    ImGuiContext* imgui_ = nullptr;
    QuarterScaler scaler_;            // the frame's enlargement
    Picture scaled_;                  // the frame enlarged
    SDL_Texture* device_ = nullptr;   // scaled_ in the renderer
    SDL_Texture* pressed_ = nullptr;  // the held looks of the controls
    SDL_Texture* chart_ = nullptr;
    Picture chartPicture_;
    uint64_t chartSamples_ = UINT64_MAX;  // the history's count the chart was drawn at
};
