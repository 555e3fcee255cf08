// The home screen's own state machine: the resting sub-modes derived from the hold state,
// the "More" menus, the override, holiday and manual editors, the date and time entry
// while the clock is not set, and the remote-switch unoccupied mode.
#pragma once

#include <cstdint>

struct Device;

// Handles one event while UiState is Home; returns the next UiState (Home to stay, or
// ScheduleDays, ClockSet, SystemFan or FanOnly).
uint32_t dispatchHomeEvent(Device& dev, uint32_t event);
// Moves editHeat (side 0) or editCool (side 1) by delta, then limits the pair with the
// edited side winning.
void adjustEditSetpoint(Device& dev, uint8_t side, int16_t delta);
// The setpoint rule on an edited pair; at a limit a held arrow stops repeating, and
// deadbandNotice tells whether the deadband pushed the other setpoint. Returns the status.
uint8_t limitEdit(Device& dev, int16_t& heat, int16_t& cool, uint8_t coolWins);
// Ends a temporary hold or a holiday.
void cancelHold(Device& dev);
// Next edit field with wrap-around from last to first; `skipped` only in Auto.
void cycleEditField(Device& dev, uint32_t first, uint32_t skipped, uint32_t last);
