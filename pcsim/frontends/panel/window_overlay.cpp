/*
 * Draws the two overlays only the window shows, into the current ImGui frame in client
 * coordinates. The speed badge is painted straight onto the foreground draw list, so it needs no
 * ImGui window and sits above everything. The key list is a centred window that takes no input and
 * lines each entry's description up at a fixed column.
 */
#include "frontends/panel/window_overlay.h"

#include <imgui.h>

#include <string>

#include "core/device_layout.h"
#include "core/keymap.h"

namespace {

constexpr ImU32 kBadgeBack = IM_COL32(0x20, 0x20, 0x20, 0xC0);
constexpr ImU32 kBadgeText = IM_COL32(0xFF, 0xFF, 0xFF, 0xFF);
constexpr ImU32 kPausedText = IM_COL32(0xFF, 0xC0, 0x40, 0xFF);
constexpr float kBadgePadding = 4;
constexpr float kKeysColumn = 120;  // where the help's descriptions start

}  // namespace

// The badge is only as wide as its text plus padding on both sides, with the pause word's width
// added when paused. The text is centred vertically in the area: with a 13-pixel font it starts
// 3.5 pixels below the top of the 20-pixel area.
void DrawSpeedBadge(int speed, bool paused) {
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const std::string speedText = "speed " + std::to_string(speed) + "x";
    // The two trailing spaces are the only gap between the pause word and the speed text, since
    // both are drawn back to back.
    const char* pausedText = "PAUSED  ";
    const float x = kBadgeArea.x, y = kBadgeArea.y;
    float width = ImGui::CalcTextSize(speedText.c_str()).x + 2 * kBadgePadding;
    if (paused) width += ImGui::CalcTextSize(pausedText).x;
    const ImVec2 from(x, y), to(x + width, y + static_cast<float>(kBadgeArea.height));
    // The clip ends at the area's right edge, so a long speed text is cut there rather than drawn
    // over the switch buttons.
    draw->PushClipRect(from, ImVec2(x + kBadgeArea.width, to.y));
    draw->AddRectFilled(from, to, kBadgeBack, 4);
    float textX = x + kBadgePadding;
    const float textY = y + (kBadgeArea.height - ImGui::GetFontSize()) / 2;
    if (paused) {
        draw->AddText(ImVec2(textX, textY), kPausedText, pausedText);
        textX += ImGui::CalcTextSize(pausedText).x;
    }
    draw->AddText(ImVec2(textX, textY), kBadgeText, speedText.c_str());
    draw->PopClipRect();
}

void DrawKeyHelp() {
    // The pivot of 0.5, 0.5 puts the window's centre on the picture's centre, and ImGuiCond_Always
    // sets it again every frame.
    ImGui::SetNextWindowPos(ImVec2(kClientWidth / 2.0f, kClientHeight / 2.0f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(0.94f);
    // NoInputs keeps the help from taking clicks, so clicks still reach the device picture under
    // it.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("Keys", nullptr, flags)) {
        ImGui::TextUnformatted("Keys");
        ImGui::Separator();
        for (const KeyHelpLine& line : KeyHelp(frontend::Window)) {
            const float start = ImGui::GetCursorPosX();
            ImGui::TextUnformatted(line.keys.c_str());
            ImGui::SameLine();
            ImGui::SetCursorPosX(start + kKeysColumn);
            ImGui::TextUnformatted(line.does.c_str());
        }
        ImGui::Separator();
        ImGui::TextUnformatted("Clicks on the picture press the device's keys.");
    }
    // End is called even when Begin returns false, as ImGui requires.
    ImGui::End();
}
