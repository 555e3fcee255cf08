#include "frontends/panel/window_painter.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <cfloat>
#include <stdexcept>
#include <string>

#include "core/pictures.h"
#include "core/room/room_chart.h"
#include "core/simulator_core.h"
#include "core/text.h"
#include "frontends/panel/window_overlay.h"

namespace {

constexpr float kFontPixels = 13;
// The dialog grey of the window around the pictures.
constexpr uint8_t kBackground[3] = {0xD4, 0xD0, 0xC8};

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr)
        throw std::runtime_error(std::string("cannot make a picture for the window: ") +
                                 SDL_GetError());
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

// A client rectangle as window pixels: both corners enlarged, so rectangles side by side
// stay side by side.
SDL_Rect Enlarged(Area area, int quarters) {
    const int x = ScaledLength(area.x, quarters), y = ScaledLength(area.y, quarters);
    return {x, y, ScaledLength(area.x + area.width, quarters) - x,
            ScaledLength(area.y + area.height, quarters) - y};
}

}  // namespace

WindowPainter::WindowPainter(SDL_Renderer* renderer, int quarters)
    : renderer_(renderer),
      quarters_(quarters),
      scaler_(kClientWidth, kClientHeight, quarters),
      chartPicture_(kPanelChartWidth, kPanelChartHeight) {
    // The device as a screenshot enlarges it (core/picture.h), kept enlarged where it changes.
    scaled_ = Picture(scaler_.width(), scaler_.height());
    device_ = MakeTexture(renderer_, scaled_.width(), scaled_.height());
    const Picture pressed = ScaleByQuarters(BuiltInPictures().controlsPressed, quarters_);
    pressed_ = MakeTexture(renderer_, pressed.width(), pressed.height());
    SDL_UpdateTexture(pressed_, nullptr, pressed.row(0), pressed.width() * 4);
    chart_ = MakeTexture(renderer_, kPanelChartWidth, kPanelChartHeight);

    IMGUI_CHECKVERSION();
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel's place is fixed: nothing to remember
    io.LogFilename = nullptr;
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
    style.ItemSpacing.y = 2;  // the panel's lines close together, to leave the chart room
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0.93f, 0.93f, 0.92f, 1.0f);
    // The panel's text in the font built into the program, as the chart's.
    const FontFile font = BuiltInFont();
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    io.Fonts->AddFontFromMemoryTTF(const_cast<uint8_t*>(font.data), static_cast<int>(font.size),
                                   kFontPixels, &config);
    ImGui_ImplSDLRenderer_Init(renderer_);
}

WindowPainter::~WindowPainter() {
    ImGui::SetCurrentContext(imgui_);
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui::DestroyContext(imgui_);
    SDL_DestroyTexture(chart_);
    SDL_DestroyTexture(pressed_);
    SDL_DestroyTexture(device_);
}

void WindowPainter::UpdateDevice(const Picture& frame, Area changed) {
    const Area area = Intersection(changed, frame.bounds());
    if (area.width <= 0) return;
    const Area cover = scaler_.Cover(area);
    scaler_.Draw(frame, cover, scaled_);
    const SDL_Rect rect = {cover.x, cover.y, cover.width, cover.height};
    SDL_UpdateTexture(device_, &rect, scaled_.row(cover.y) + cover.x, scaled_.width() * 4);
}

PanelRequests WindowPainter::Paint(const SimulatorCore& core, const PanelControls& controls,
                                   bool panel, const WindowOverlay& overlay) {
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    const float s = static_cast<float>(quarters_) / kQuartersPerWhole;
    io.DisplaySize = ImVec2(static_cast<float>(WindowWidth(panel)), kClientHeight);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    if (io.MousePos.x != -FLT_MAX) io.MousePos = ImVec2(io.MousePos.x / s, io.MousePos.y / s);
    if (io.DeltaTime <= 0) io.DeltaTime = 1.0f / 60;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();
    PanelRequests asked;
    if (panel) {
        // The chart is drawn again only when the history has a new minute.
        if (core.history().added() != chartSamples_) {
            chartSamples_ = core.history().added();
            DrawPanelChart(chartPicture_, core.history());
            SDL_UpdateTexture(chart_, nullptr, chartPicture_.row(0), kPanelChartWidth * 4);
        }
        asked = DrawPanel(BuildEquipmentView(core), chart_, controls, kClientWidth);
    }
    if (overlay.badge) DrawSpeedBadge(controls.speed, controls.paused);
    if (overlay.help) DrawKeyHelp();
    ImGui::Render();

    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_SetRenderDrawColor(renderer_, kBackground[0], kBackground[1], kBackground[2], 0xFF);
    SDL_RenderClear(renderer_);
    const SDL_Rect device = Enlarged({0, 0, kClientWidth, kClientHeight}, quarters_);
    SDL_RenderCopy(renderer_, device_, nullptr, &device);
    // The held looks cover their controls; the frame under them stays the photograph's.
    for (const HeldLook& look : overlay.held) {
        const SDL_Rect from = Enlarged({0, look.row, look.area.width, look.area.height}, quarters_);
        const SDL_Rect to = Enlarged({look.area.x + kPhotoLeft, look.area.y + kPhotoTop,
                                      look.area.width, look.area.height},
                                     quarters_);
        SDL_RenderCopy(renderer_, pressed_, &from, &to);
    }
    SDL_RenderSetScale(renderer_, s, s);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderSetScale(renderer_, 1, 1);
    // The whole output again: the panel's renderer puts back the viewport it found in whole
    // units of the scale it drew at, a pixel short at a fractional scale.
    SDL_RenderSetViewport(renderer_, nullptr);
    return asked;
}

bool WindowPainter::PanelWantsMouse() const {
    ImGui::SetCurrentContext(imgui_);
    return ImGui::GetIO().WantCaptureMouse;
}

bool WindowPainter::PanelWantsKeyboard() const {
    ImGui::SetCurrentContext(imgui_);
    return ImGui::GetIO().WantCaptureKeyboard;
}
