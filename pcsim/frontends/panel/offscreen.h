// The window's picture without a display: the device and, with the panel, the equipment
// panel beside it, painted as the window paints them (an SDL software renderer on a surface
// in memory), for --headless --panel --screenshot.
#pragma once

#include <string>

#include "core/picture.h"

class SimulatorCore;

// The picture, enlarged `quarters` / 4 times (core/picture.h); false with the reason when
// it cannot be painted.
bool PaintWindowPicture(const SimulatorCore& core, int quarters, bool panel, Picture& out,
                        std::string& error);
