// Ticks per second of a running device: the base of performance work on the firmware.
#include <benchmark/benchmark.h>

#include "clock/clock.h"
#include "device.h"
#include "wiring/wiring.h"

namespace {

void BM_TickRunningDevice(benchmark::State& state) {
    Device dev;
    PowerOnReset(dev);
    FirmwareStart(dev);
    SetTime(dev, 7, 30, 0);
    for (auto _ : state) {
        TickTasks(dev);
        benchmark::DoNotOptimize(dev.kernel.ticksRun);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickRunningDevice);

void BM_PowerOnAndStart(benchmark::State& state) {
    Device dev;
    for (auto _ : state) {
        PowerOnReset(dev);
        FirmwareStart(dev);
        benchmark::DoNotOptimize(dev.clock.dayCount);
    }
}
BENCHMARK(BM_PowerOnAndStart);

}  // namespace

BENCHMARK_MAIN();
