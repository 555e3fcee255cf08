// The screen refresh: the display is recomposed from nothing.
#pragma once

#include <cstdint>

struct Device;

// Empties the map and the blink list, lights the soft-key frames, repaints the background,
// runs the composer of the screen (a UiState), applies "Locked" and redraws every segment.
void RefreshScreen(Device& dev, uint32_t screen);
// The task body: the refresh of the current UiState.
void DisplayRefreshTask(Device& dev);
