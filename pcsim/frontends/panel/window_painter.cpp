#include "frontends/panel/window_painter.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <cfloat>
#include <stdexcept>
#include <string>

#include "core/room/room_chart.h"
#include "core/simulator_core.h"
#include "core/text.h"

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

}  // namespace

WindowPainter::WindowPainter(SDL_Renderer* renderer, int scale)
    : renderer_(renderer), scale_(scale), chartPicture_(kPanelChartWidth, kPanelChartHeight) {
    device_ = MakeTexture(renderer_, kClientWidth * scale_, kClientHeight * scale_);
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
    SDL_DestroyTexture(device_);
}

void WindowPainter::UpdateDevice(const Picture& frame, Area changed) {
    const Area area = Intersection(changed, frame.bounds());
    if (area.width <= 0) return;
    const int s = scale_;
    const int w = area.width * s, h = area.height * s;
    scaled_.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const Pixel* in = frame.row(area.y + y / s) + area.x;
        uint32_t* out = scaled_.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) out[x] = in[x / s];
    }
    const SDL_Rect rect = {area.x * s, area.y * s, w, h};
    SDL_UpdateTexture(device_, &rect, scaled_.data(), w * 4);
}

PanelRequests WindowPainter::Paint(const SimulatorCore& core, const PanelControls& controls,
                                   bool panel) {
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    const float s = static_cast<float>(scale_);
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
    ImGui::Render();

    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_SetRenderDrawColor(renderer_, kBackground[0], kBackground[1], kBackground[2], 0xFF);
    SDL_RenderClear(renderer_);
    const SDL_Rect device = {0, 0, kClientWidth * scale_, kClientHeight * scale_};
    SDL_RenderCopy(renderer_, device_, nullptr, &device);
    SDL_RenderSetScale(renderer_, s, s);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderSetScale(renderer_, 1, 1);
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
