/*
 * Draws the equipment panel as one fixed ImGui window beside the device. A header shows the date,
 * time and fan mode, the left column holds relay lamps and countdowns, the right column holds
 * room, setpoint and control state, and a chart image and the controls sit below. DrawPanel reads
 * an EquipmentView and a PanelControls snapshot, which ControlsFor builds from the room, and
 * returns a PanelRequests holding what the user worked this frame; it never changes the room
 * itself. Its ImGui calls need a current ImGui context inside a frame.
 */
#include "frontends/panel/panel_ui.h"

#include <imgui.h>

#include <string>

#include "core/keymap.h"
#include "core/room/room_chart.h"
#include "frontends/options.h"

namespace {

constexpr float kMargin = 10;
constexpr float kColumn = 300;  // the second column's x within the panel
constexpr ImU32 kLampOn = IM_COL32(0x30, 0xC0, 0x30, 0xFF);
constexpr ImU32 kLampOff = IM_COL32(0x70, 0x70, 0x70, 0xFF);
// Frozen relays take this colour whether they are closed or open.
constexpr ImU32 kLampFrozen = IM_COL32(0xE0, 0xA0, 0x20, 0xFF);
const ImVec4 kHeading = ImVec4(0.15f, 0.25f, 0.45f, 1.0f);
const ImVec4 kQuiet = ImVec4(0.45f, 0.45f, 0.45f, 1.0f);

void Heading(const char* text) {
    ImGui::TextColored(kHeading, "%s", text);
}

// Puts the next item on this line at `x` from where the line started.
void OnThisLineAt(float lineStart, float x) {
    // The cursor x is measured from lineStart rather than from the end of the previous item, so
    // values line up whatever the label's width; for example, a Row starting at 10 with valueX 150
    // puts its value at 160.
    ImGui::SameLine();
    ImGui::SetCursorPosX(lineStart + x);
}

// "label  value" with the values of a column lined up.
void Row(const char* label, const std::string& value, float valueX = 150) {
    const float start = ImGui::GetCursorPosX();
    ImGui::TextUnformatted(label);
    OnThisLineAt(start, valueX);
    ImGui::TextUnformatted(value.c_str());
}

void Lamp(ImU32 colour) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float size = ImGui::GetTextLineHeight();
    // The radius is 2 px short of half a line, leaving a small gap around each lamp.
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + size / 2, at.y + size / 2),
                                                size / 2 - 2, colour);
    // Drawing on the list does not advance the layout, so Dummy reserves the lamp's square and
    // SameLine keeps the relay's text beside it.
    ImGui::Dummy(ImVec2(size, size));
    ImGui::SameLine();
}

void Relays(const EquipmentView& v) {
    Heading(("Relays (equipment type " + std::to_string(v.equipmentType) + ")").c_str());
    for (const RelayView& r : v.relays) {
        // Frozen is checked first and overrides closed or open.
        Lamp(r.state == kFrozen ? kLampFrozen : r.closed ? kLampOn : kLampOff);
        // Measured after the lamp, so the role starts 16 px after the number's start on every row.
        const float start = ImGui::GetCursorPosX();
        ImGui::Text("%d", r.number);
        OnThisLineAt(start, 16);
        // Unused relays are greyed out so the working ones stand out.
        if (r.role == "not used") ImGui::TextColored(kQuiet, "%s", r.role.c_str());
        else ImGui::TextUnformatted(r.role.c_str());
        if (r.state == kFrozen) {
            ImGui::SameLine();
            ImGui::TextColored(kQuiet, "(frozen)");
        }
    }
}

void Countdowns(const EquipmentView& v) {
    Heading("Not on yet, because of");
    Row("compressor off time", FormatMinutes(v.countdowns.compressorOff));
    Row("cycle-rate limiter", FormatMinutes(v.countdowns.cycleLimiter));
    Row("stage-up delay", FormatMinutes(v.countdowns.stageUp));
    Row("fan-off delay", FormatMinutes(v.countdowns.fanOff));
}

std::string Flag(bool on) {
    return on ? "yes" : "no";
}

void State(const EquipmentView& v) {
    Heading(("Room (" + v.source + ")").c_str());
    // The right column is narrower, so its values sit at 110 instead of the default 150.
    Row("air / mass", FormatTemperature(v.air) + " / " + FormatTemperature(v.mass), 110);
    Row("sensor / reading", FormatTemperature(v.sensor) + " / " + FormatTemperature(v.reading),
        110);
    Row("outdoor", FormatTemperature(v.outdoor), 110);
    Heading("Setpoints: heat / cool");
    Row("active", FormatTemperature(v.activeHeat) + " / " + FormatTemperature(v.activeCool), 110);
    Row(v.recovery ? "targets (recovery)" : "targets",
        FormatTemperature(v.heatTarget) + " / " + FormatTemperature(v.coolTarget), 110);
    Heading(("Control: " + v.systemMode + ", " + v.side).c_str());
    Row("demand", std::to_string(v.demandPercent) + " %, stages on " + std::to_string(v.stagesOn),
        110);
    Row("wait / aux", Flag(v.wait) + " / " + Flag(v.aux), 110);
    Row("period", v.period + ", " + v.occupancy, 110);
    Row("hold", v.hold, 110);
}

}  // namespace

PanelControls ControlsFor(const RoomModel& room, int speed, bool paused) {
    PanelControls c;
    c.source = room.source;
    // manualReading is kept in 256ths, so 18432 becomes 72.0 for the manual slider.
    c.manual = room.manualReading / 256.0;
    c.outdoor = room.settings.outdoor;
    c.speed = speed;
    c.paused = paused;
    return c;
}

PanelRequests DrawPanel(const EquipmentView& view, void* chart, const PanelControls& controls,
                        int left) {
    PanelRequests asked;
    // Placed and sized on every frame; the flags stop the user from moving it, scrolling it with
    // the mouse or bringing it to the front.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(left), 0));
    ImGui::SetNextWindowSize(ImVec2(kPanelWidth, kClientHeight));
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
        ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::Begin("Equipment", nullptr, kFlags);

    ImGui::SetCursorPos(ImVec2(kMargin, 6));
    ImGui::TextUnformatted(view.dateTime.c_str());
    ImGui::SameLine(kColumn);
    ImGui::Text("fan %s", view.fanMode.c_str());

    ImGui::SetCursorPos(ImVec2(kMargin, 28));
    ImGui::BeginGroup();
    Relays(view);
    ImGui::Spacing();
    Countdowns(view);
    ImGui::EndGroup();

    ImGui::SetCursorPos(ImVec2(kColumn, 28));
    ImGui::BeginGroup();
    State(view);
    ImGui::EndGroup();

    // The chart's bottom edge sits 6 px above the controls, whatever the chart's height.
    ImGui::SetCursorPos(ImVec2(kMargin, kPanelControlsTop - kPanelChartHeight - 6));
    ImGui::Image(chart, ImVec2(kPanelChartWidth, kPanelChartHeight));

    // The controls.
    ImGui::SetCursorPos(ImVec2(kMargin, kPanelControlsTop + 4));
    ImGui::TextUnformatted("Room");
    const struct {
        const char* label;
        RoomSource source;
    } sources[] = {{"fixed", RoomSource::Fixed},
                   {"manual", RoomSource::Manual},
                   {"house", RoomSource::House}};
    for (const auto& s : sources) {
        ImGui::SameLine();
        // RadioButton reports a click even on the button already chosen, so the source is
        // requested only when it differs from the current one.
        if (ImGui::RadioButton(s.label, controls.source == s.source) && controls.source != s.source)
            asked.source = s.source;
    }
    ImGui::SameLine(kColumn);
    // The slider is still drawn while another source is active, but greyed out and inert.
    ImGui::BeginDisabled(controls.source != RoomSource::Manual);
    float manual = static_cast<float>(controls.manual);
    ImGui::SetNextItemWidth(kPanelWidth - kColumn - kMargin);
    // asked.manual is set only on a frame in which the slider moved, anywhere between 40 and 100.
    if (ImGui::SliderFloat("##manual", &manual, 40.0f, 100.0f, "room %.1f F")) asked.manual = manual;
    ImGui::EndDisabled();

    ImGui::SetCursorPosX(kMargin);
    // The outdoor slider's range comes from the house setting named "outdoor".
    const HouseSettingInfo& outdoorSetting = *FindHouseSetting("outdoor");
    ImGui::BeginDisabled(controls.source != RoomSource::House);
    float outdoor = static_cast<float>(controls.outdoor);
    ImGui::SetNextItemWidth(kColumn - 2 * kMargin);
    if (ImGui::SliderFloat("##outdoor", &outdoor, static_cast<float>(outdoorSetting.min),
                           static_cast<float>(outdoorSetting.max), "outdoor %.0f F"))
        asked.outdoor = outdoor;
    ImGui::EndDisabled();
    ImGui::SameLine(kColumn);
    ImGui::TextUnformatted("Speed");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90);
    const std::string speedText = std::to_string(controls.speed) + "x";
    if (ImGui::BeginCombo("##speed", speedText.c_str())) {
        // Choosing any listed speed sets asked.speed, including the one already in use.
        for (const int speed : kSpeeds)
            if (ImGui::Selectable((std::to_string(speed) + "x").c_str(), speed == controls.speed))
                asked.speed = speed;
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    bool paused = controls.paused;
    // The checkbox toggles a local copy, so controls stays as given and the new value travels only
    // in the request.
    if (ImGui::Checkbox("Paused", &paused)) asked.paused = paused;

    ImGui::End();
    // Fields are filled only by the items the user worked this frame.
    return asked;
}
