// What the shell writes to disk on request: screenshots, charts and segment dumps.
#pragma once

#include <string>

class SimulatorCore;

// The frame as PNG, enlarged `quarters` / 4 times (core/picture.h).
bool WriteScreenshot(const SimulatorCore& core, int quarters, const std::string& path,
                     std::string& error);
// The room's chart (core/room/room_chart.h) as PNG, for the time recorded so far: from the
// start of the recording in progress, or from the start when nothing is recorded.
bool WriteRecordedChart(const SimulatorCore& core, const std::string& path, std::string& error);
// The segment map as one line of 40 hex digits. Both files are replaced atomically
// (core/output_file.h), so a reader never sees half a file.
bool WriteSegmentDump(const SimulatorCore& core, const std::string& path, std::string& error);
