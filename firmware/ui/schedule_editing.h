// Viewing and editing the week schedule from the home screen's "More" menu: the day list,
// the period view, the day selection, the period editor and the "Saved" screen
// (UiState 2, 3 and 5 to 10).
#pragma once

#include <cstdint>

struct Device;

// Handles one event in a schedule state; returns the next UiState. The dispatcher has
// already chosen the 45 s re-arm for an event that leaves the state unchanged.
uint32_t dispatchScheduleEvent(Device& dev, uint32_t event);
