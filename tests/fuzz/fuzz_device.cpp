// Fuzz target: the device under a random stream of events, as the window, a scenario and the
// room deliver them: keys held and let go, the pointer anywhere, the switch buttons, any
// installer parameter set to any value, the clock and the date, room temperatures with the
// no-reading and faulty marks, power cuts, save states, and ticks in runs of one to a day.
// After every event the device keeps its invariants (tests/support/device_invariants.h),
// and after every save of the store both its copies are valid.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/deferred_frame.h"
#include "core/device_host.h"
#include "core/device_layout.h"
#include "core/simulator_core.h"
#include "fuzz/fuzz_support.h"
#include "support/device_invariants.h"

namespace {

// Nothing is drawn: the renderer's copies would take most of the time of a run.
const PictureSet kNoPictures;

// A day of ticks at most in one run and in all: an input stays short to run, a few seconds
// at most under the sanitizers.
constexpr int kTicksPerDay = 2 * 60 * 60 * 24;
constexpr int kTickBudget = kTicksPerDay;

constexpr uint8_t kKeys[] = {key::Up, key::Down, key::Soft1, key::Soft2, key::Soft3};

// Points worth pressing: the keys' centres, the switch buttons, the hidden corner; any other
// point the input names.
struct Point {
    int x, y;
};

Point AnyPoint(FuzzInput& in) {
    const int choice = in.Range(0, 9);
    if (choice < static_cast<int>(kHitAreas.size())) {
        const HitArea& a = kHitAreas[static_cast<size_t>(choice)];
        return {(a.left + a.right) / 2 + kPhotoLeft, (a.top + a.bottom) / 2 + kPhotoTop};
    }
    switch (choice) {
        case 5:
            return {(kSwitchOpenArea.left + kSwitchOpenArea.right) / 2 + kPhotoLeft,
                    (kSwitchOpenArea.top + kSwitchOpenArea.bottom) / 2 + kPhotoTop};
        case 6:
            return {(kSwitchClosedArea.left + kSwitchClosedArea.right) / 2 + kPhotoLeft,
                    (kSwitchClosedArea.top + kSwitchClosedArea.bottom) / 2 + kPhotoTop};
        case 7:
            return {kInstallerCornerWidth / 2, kInstallerCornerHeight / 2};
        default:
            return {in.Range(-200, kClientWidth + 200), in.Range(-200, kClientHeight + 200)};
    }
}

int16_t AnyRoom(FuzzInput& in) {
    switch (in.Range(0, 3)) {
        case 0: return NoValue;                                            // no reading
        case 1: return static_cast<int16_t>(0x8000 | in.Range(0, 0x0FFF));  // faulty
        case 2: return static_cast<int16_t>(in.Range(40, 95) * 256 + in.Range(0, 255));
        default: return static_cast<int16_t>(in.U16());
    }
}

int AnyRun(FuzzInput& in) {
    const int kind = in.Byte();
    if (kind < 200) return 1 + kind % 64;
    if (kind < 250) return in.Range(1, 2400);
    return in.Range(1, kTicksPerDay);
}

// The set-date step: the date parameters 0..3, then the day count from them.
void SetDate(Device& dev, int year, int month, int day) {
    const uint8_t values[] = {static_cast<uint8_t>(year / 100), static_cast<uint8_t>(year % 100),
                              static_cast<uint8_t>(month), static_cast<uint8_t>(day)};
    for (uint8_t n = 0; n < 4; ++n)
        if (SetParameter(dev, n, values[n]) != kParamOk) return;
    SetDateFromParameters(dev);
}

void Check(const SimulatorCore& core, int event, int op) {
    const std::string broken = BrokenInvariant(core.device());
    if (!broken.empty())
        FuzzFailure("after event " + std::to_string(event) + " (kind " + std::to_string(op) +
                    "): " + broken);
}

// How much the fuzzer made the device do, said when the run ends.
struct Totals {
    uint64_t events = 0;
    uint64_t ticks = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
Totals totals;
void SayTotals() {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - totals.start).count();
    std::fprintf(stderr, "fuzz_device: %llu events and %llu ticks in %.0f s, %.0f events/s\n",
                 static_cast<unsigned long long>(totals.events),
                 static_cast<unsigned long long>(totals.ticks), seconds,
                 seconds > 0 ? static_cast<double>(totals.events) / seconds : 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int sayAtExit = std::atexit(SayTotals);
    (void)sayAtExit;
    FuzzInput in(data, size);
    SimulatorCore core(RealFirmware(), &kNoPictures);
    core.SetStoreSaved([&core] {
        const std::string broken = BrokenStoreCopy(core.device());
        if (!broken.empty()) FuzzFailure("after a save: " + broken);
    });
    core.Start();
    DeferredFrame frame(core.device());  // nothing is drawn that nobody looks at
    core.Repaint();
    Check(core, 0, -1);

    int ticks = 0;
    for (int event = 1; !in.empty() && ticks < kTickBudget; ++event) {
        const int op = in.Range(0, 13);
        Device& dev = core.device();
        switch (op) {
            case 0: core.KeyDown(kKeys[in.Range(0, 4)]); break;
            case 1: core.KeyUp(kKeys[in.Range(0, 4)]); break;
            case 2: {
                const Point p = AnyPoint(in);
                core.PointerDown(p.x, p.y);
                break;
            }
            case 3: {
                const Point p = AnyPoint(in);
                if (p.x >= 0 && p.y >= 0 && p.x < kClientWidth && p.y < kClientHeight)
                    core.PointerUp(p.x, p.y);
                else
                    core.PointerUpOutside();
                break;
            }
            case 4: {  // a click
                const Point p = AnyPoint(in);
                core.PointerDown(p.x, p.y);
                core.PointerUp(p.x, p.y);
                break;
            }
            case 5:
                SetParameter(dev, static_cast<uint8_t>(in.Range(0, kParameterCount - 1)), in.Byte());
                break;
            case 6:
                SetTime(dev, static_cast<int8_t>(in.Range(0, 23)), static_cast<uint8_t>(in.Range(0, 59)),
                        static_cast<uint8_t>(in.Range(0, 59)));
                break;
            case 7: SetDate(dev, in.Range(1990, 2200), in.Range(1, 12), in.Range(1, 31)); break;
            case 8: SetSensorReading(dev, AnyRoom(in)); break;
            case 9:
            case 10: {
                const int run = std::min(AnyRun(in), kTickBudget - ticks);
                for (int i = 0; i < run; ++i) core.Tick();
                ticks += run;
                break;
            }
            case 11: core.Repaint(); break;
            case 12: core.PowerCycle(); break;
            default: {  // a save state taken and loaded back changes nothing
                const std::string state = core.SaveState();
                Require(core.LoadState(state) && core.SaveState() == state,
                        "a save state did not load back as it was");
                break;
            }
        }
        Check(core, event, op);
        ++totals.events;
    }
    totals.ticks += static_cast<uint64_t>(ticks);
    return 0;
}
