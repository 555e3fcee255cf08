// The room's chart: the room's air temperature, the heating and cooling targets and, under
// them, bands for when heating, cooling and the fan ran, over a span of device minutes. The
// window's panel shows it, the chart step writes it and a web page can draw the same pixels.
#pragma once

#include <cstddef>

#include "core/picture.h"
#include "core/room/room_history.h"

// The panel's chart and the chart a scenario writes.
constexpr int kPanelChartWidth = 580;
constexpr int kPanelChartHeight = 200;
constexpr int kChartFileWidth = 960;
constexpr int kChartFileHeight = 420;
// The panel shows the last 12 hours of device time.
constexpr size_t kPanelChartMinutes = 12 * 60;

// Draws over the whole picture the samples from `first` on, at most `minutes` of them, on a
// time axis `minutes` long (so a chart fills from the left and then scrolls).
void DrawRoomChart(Picture& picture, const RoomHistory& history, size_t first, size_t minutes);

// The panel's chart: the last kPanelChartMinutes samples.
void DrawPanelChart(Picture& picture, const RoomHistory& history);
