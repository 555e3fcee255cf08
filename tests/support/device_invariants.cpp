/*
 * Gives tests two checks that name the first broken rule as text, or return an empty string when
 * every rule holds. BrokenInvariant walks the live state in a fixed order: UI state and home mode,
 * lit segments and the blink list, parameters against their ranges, then the clock and its checked
 * day count. After those come the hold, system and fan modes, the published setpoints, the control
 * loop and its outputs, and last the task rows. BrokenStoreCopy checks both copies of each
 * non-volatile block against the checksum stored after its data.
 */
#include "support/device_invariants.h"

#include <string>

#include "clock/clock.h"
#include "config/parameters.h"
#include "config/store.h"
#include "config/user_settings.h"
#include "device.h"
#include "display/lcd_panel.h"
#include "shared.h"

namespace {

// Builds messages such as "clock.hour is 24"; widening to long lets signed and unsigned fields
// print alike.
std::string Broken(const std::string& what, long value) {
    return what + " is " + std::to_string(value);
}

// Each copy holds N data bytes followed by a 16-bit checksum at offset N, and both copies must
// match.
template <int N>
bool BothValid(const StoredBlock<N>& block) {
    return BlockChecksum(block.a, N) == LoadU16(block.a + N) &&
           BlockChecksum(block.b, N) == LoadU16(block.b + N);
}

}  // namespace

std::string BrokenInvariant(const Device& dev) {
    if (dev.ui.UiState > 17) return Broken("ui.UiState", dev.ui.UiState);
    if (dev.ui.HomeMode > 20 || dev.ui.HomeMode == 16 || dev.ui.HomeMode == 17)
        return Broken("ui.HomeMode", dev.ui.HomeMode);

    for (uint32_t s = 0; s < kSegmentCount; ++s) {
        // The segment map keeps one bit per segment, low bit first: segment 10 is bit 2 of byte 1.
        const bool lit = (dev.display.SegmentMap[s / 8] >> (s % 8)) & 1;
        if (lit && SegmentCatalogue[s].kind == SegmentKind::NoPicture)
            return Broken("a segment outside the catalogue lit:", s);
    }
    // The blink list must be packed: once a free entry appears every later entry must be free, and
    // each used entry must name a real segment.
    bool freeSeen = false;
    for (uint32_t entry : dev.display.BlinkList) {
        if (entry == kFreeBlinkEntry) {
            freeSeen = true;
        } else if (freeSeen) {
            return "the blink list is not packed";
        } else if (entry >= kSegmentCount) {
            return Broken("a blink list entry", entry);
        }
    }

    for (uint8_t n = 0; n < kParameterCount; ++n) {
        if (n == param::RemoteInput) continue;  // read back unclamped
        const uint8_t v = GetParameter(dev, n);
        if (v < ParameterMinimum(n) || v > ParameterMaximum(n))
            return Broken("parameter " + std::to_string(n), v);
    }

    if (dev.clock.hour < 0 || dev.clock.hour > 23) return Broken("clock.hour", dev.clock.hour);
    if (dev.clock.minute > 59) return Broken("clock.minute", dev.clock.minute);
    if (dev.clock.twoSeconds > 29) return Broken("clock.twoSeconds", dev.clock.twoSeconds);
    if (dev.clock.weekday > 6) return Broken("clock.weekday", dev.clock.weekday);
    if (dev.clock.dayCount > 65012) return Broken("clock.dayCount", dev.clock.dayCount);
    // Beyond the range check above, the day count must agree with its check word.
    if (!DayCountValid(dev)) return "the working day count fails its check word";

    if (HoldType(dev) > kHoldClockNotSet) return Broken("the hold type", HoldType(dev));
    if (StoredSystemMode(dev) > kModeAuto) return Broken("the system mode", StoredSystemMode(dev));
    if (StoredFanMode(dev) > 1) return Broken("the fan mode", StoredFanMode(dev));

    // Published by the schedule evaluation the start-up arms for the first tick.
    const ActiveSetpoints& active = dev.schedule.active;
    // The setpoints may stray half a degree past 40 and 99 in the degrees-times-256 form: 40 * 256
    // - 128 is 39.5.
    if (dev.kernel.ticksRun > 0 && active.activeHeat < 40 * 256 - 128)
        return Broken("active.heat", active.activeHeat);
    if (active.activeCool > 99 * 256 + 128) return Broken("active.cool", active.activeCool);

    const ControlLoop& loop = dev.control.loop;
    if (loop.demand < -512 || loop.demand > 8192) return Broken("control.demand", loop.demand);
    if (loop.demandPercent < 0 || loop.demandPercent > 100)
        return Broken("control.demandPercent", loop.demandPercent);
    if (loop.coolMode > 1) return Broken("control.coolMode", loop.coolMode);
    // Relay states and logical output requests may only be 0, 1 or kFrozen.
    for (const Relay& r : dev.control.relays)
        if (r.state != 0 && r.state != 1 && r.state != kFrozen) return Broken("a relay state", r.state);
    for (const LogicalOutput& o : dev.control.logical)
        if (o.request != 0 && o.request != 1 && o.request != kFrozen)
            return Broken("a logical output", o.request);

    // On every row the running flag must equal autoReload.
    for (int row = 0; row < kTaskTableSize; ++row) {
        const TaskEntry& task = dev.kernel.tasks[row];
        if (task.running != task.autoReload) return Broken("task row running != autoReload:", row);
    }
    return "";
}

// Each of the six stored blocks needs both copies valid, not just one; the first failing block is
// named.
std::string BrokenStoreCopy(const Device& dev) {
    const NonVolatileStore& s = dev.config.store;
    if (!BothValid(s.parameters)) return "a stored copy of the parameters fails its checksum";
    if (!BothValid(s.userSettings)) return "a stored copy of the user settings fails its checksum";
    if (!BothValid(s.week)) return "a stored copy of the week fails its checksum";
    if (!BothValid(s.dayCount)) return "a stored copy of the day count fails its checksum";
    if (!BothValid(s.clockTrim)) return "a stored copy of the clock trim fails its checksum";
    if (!BothValid(s.calibration)) return "a stored copy of the calibration fails its checksum";
    return "";
}
