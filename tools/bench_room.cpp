// What the room costs a headless tick. The firmware is deterministic: a run with the room
// (the house model, and the house model recording a CSV file) is timed against the same run
// of the firmware alone, fed the very readings the room gave, so both do the same firmware
// work and the difference is the room's.
//
//   bench_room [DAYS]      (default 10 days of device time per case, best of 5)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/deferred_frame.h"
#include "core/simulator_core.h"
#include "core/state_dump.h"

namespace {

// The processor time this thread used, in nanoseconds: a busy machine's other work does not
// count.
double ThreadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

enum class Run { House, HouseRecording, FirmwareReplay };

// A device as a scenario starts one: started, the house model at 20 F outside, drawing
// deferred until a picture is wanted.
struct Bench {
    SimulatorCore core;
    DeferredFrame frame{core.device()};
    Bench() {
        core.Start();
        core.Repaint();
        SetTime(core.device(), 7, 0, 0);
        RoomChange house;
        house.source = RoomSource::House;
        house.temperature = 68;
        house.settings[HouseSettingIndex("outdoor")] = 20;
        core.ChangeRoom(house);
    }
};

// Nanoseconds per tick; with the room, the readings it gave are kept in `readings`. The
// device's state at the end goes to `end`.
double Time(Run run, std::vector<int16_t>& readings, std::string& end) {
    Bench bench;
    Device& dev = bench.core.device();
    const std::string csv = "/tmp/climanova_bench_room_" + std::to_string(std::rand()) + ".csv";
    std::string error;
    if (run == Run::HouseRecording && !bench.core.StartRecording(csv, error)) {
        std::fprintf(stderr, "bench_room: %s\n", error.c_str());
        std::exit(1);
    }
    const size_t ticks = readings.size();
    const double start = ThreadNanoseconds();
    if (run == Run::FirmwareReplay) {
        for (size_t i = 0; i < ticks; ++i) {
            TickTasks(dev);
            SetSensorReading(dev, readings[i]);
        }
    } else {
        for (size_t i = 0; i < ticks; ++i) {
            bench.core.Tick();
            readings[i] = dev.sensing.sensor.converterA;  // the room sets both converters
        }
    }
    const double stop = ThreadNanoseconds();
    end = BuildStateDump(dev).dump();
    bench.core.StopRecording();
    std::remove(csv.c_str());
    return (stop - start) / static_cast<double>(ticks);
}

}  // namespace

int main(int argc, char** argv) {
    const double days = argc > 1 ? std::atof(argv[1]) : 10;
    const size_t ticks = static_cast<size_t>(days * 172800);
    std::printf("headless ticks, %.1f device days at 20 F outside, best of 5 runs, processor time\n",
                days);
    std::vector<int16_t> readings(ticks);
    std::string roomEnd, replayEnd;
    double house = 1e300, recording = 1e300, firmware = 1e300;
    for (int round = 0; round < 5; ++round) {
        house = std::min(house, Time(Run::House, readings, roomEnd));
        recording = std::min(recording, Time(Run::HouseRecording, readings, roomEnd));
        firmware = std::min(firmware, Time(Run::FirmwareReplay, readings, replayEnd));
    }
    std::printf("  %-42s %6.1f ns\n", "firmware alone, fed the same readings", firmware);
    std::printf("  %-42s %6.1f ns  (the room: %+.1f %% of a tick)\n", "with the house model",
                house, (house - firmware) / firmware * 100);
    std::printf("  %-42s %6.1f ns  (the room: %+.1f %% of a tick)\n",
                "with the house model and a recording", recording,
                (recording - firmware) / firmware * 100);
    std::printf("  the replay ended in the state the room's run did: %s\n",
                roomEnd == replayEnd ? "yes" : "NO");
    return roomEnd == replayEnd ? 0 : 1;
}
