// The equipment panel beside the device picture, drawn with Dear ImGui: the view the core
// works out (core/equipment_view.h), the room's chart, and the controls of the room and of
// the run. Draws into the current ImGui frame; the window system is the caller's.
#pragma once

#include <optional>

#include "core/device_layout.h"
#include "core/equipment_view.h"
#include "core/room/room_model.h"

// The panel's width in client pixels; the window grows by it when the panel shows.
constexpr int kPanelWidth = 600;
// Where the controls start, from the top of the window: above it the panel shows the
// device's state, the same in every front end; the controls show the front end's own.
constexpr int kPanelControlsTop = 450;

// The window's client width with or without the panel.
constexpr int WindowWidth(bool panel) {
    return kClientWidth + (panel ? kPanelWidth : 0);
}

// What the controls show: the room's settings and the front end's speed and pause.
struct PanelControls {
    RoomSource source = RoomSource::Fixed;
    double manual = 69;   // F
    double outdoor = 30;  // F
    int speed = 1;
    bool paused = false;
};

// What the user changed with the controls in this frame.
struct PanelRequests {
    std::optional<RoomSource> source;
    std::optional<double> manual;
    std::optional<double> outdoor;
    std::optional<int> speed;
    std::optional<bool> paused;
};

// The controls as they stand for this core, with the front end's speed and pause.
PanelControls ControlsFor(const RoomModel& room, int speed, bool paused);

// Draws the panel at client x = `left`; `chart` is the texture of the room's chart
// (kPanelChartWidth x kPanelChartHeight).
PanelRequests DrawPanel(const EquipmentView& view, void* chart, const PanelControls& controls,
                        int left);
