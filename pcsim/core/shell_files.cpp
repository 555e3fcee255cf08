/*
 * Writes the shell's on-request files. Each function draws or reads from the core, hands the
 * result to the PNG or atomic file writer, and returns false with the reason in error.
 */
#include "core/shell_files.h"

#include "core/output_file.h"
#include "core/png_codec.h"
#include "core/room/room_chart.h"
#include "core/simulator_core.h"

bool WriteScreenshot(const SimulatorCore& core, int quarters, const std::string& path,
                     std::string& error) {
    return WritePngFile(ScaleByQuarters(core.frame(), quarters), path, error);
}

bool WriteRecordedChart(const SimulatorCore& core, const std::string& path, std::string& error) {
    const RoomHistory& history = core.history();
    const size_t first =
        core.recording() != nullptr ? history.FirstFrom(core.recording()->startTick()) : 0;
    Picture chart(kChartFileWidth, kChartFileHeight);
    DrawRoomChart(chart, history, first, history.size() - first);
    return WritePngFile(chart, path, error);
}

bool WriteSegmentDump(const SimulatorCore& core, const std::string& path, std::string& error) {
    return WriteFileAtomically(path, core.SegmentMapHex() + "\n", error);
}
