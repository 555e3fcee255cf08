// What the window draws over its picture for its user alone: the speed and pause badge in
// a corner outside the device, and the list of keys. Drawn into the current ImGui frame in
// client coordinates; screenshots and the other front ends' pictures leave them out.
#pragma once

#include "core/picture.h"

// The badge's corner of the window, client coordinates: wall below the device, left of the
// switch buttons.
constexpr Area kBadgeArea = {6, 494, 150, 20};

// "speed 20x", and "PAUSED" before it while paused.
void DrawSpeedBadge(int speed, bool paused);
// The window's keys as the key map lists them, over the middle of the device picture.
void DrawKeyHelp();
