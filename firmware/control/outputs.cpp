/*
 * Turns logical output requests into relay writes. setLogicalOutput records a request and starts
 * RelaySequenceTask, and each relaySequence run writes at most one relay: turn-offs from the
 * highest output down, then turn-ons from output 0 up, then relays no output claimed. When nothing
 * is left, it stops itself. RelayRefreshTask invalidates every relay so each is written again.
 */
#include "control/outputs.h"

#include <initializer_list>

#include "config/config_rom.h"
#include "config/parameters.h"
#include "device.h"
#include "kernel/tasks.h"
#include "sensing/sensing.h"

namespace {

// One byte per logical output in each equipment type's row.
constexpr int kRelayTableRow = 16;

}  // namespace

uint8_t relayOfOutput(const Device& dev, uint8_t output) {
    const int type = GetParameter(dev, param::EquipmentType);  // 1..11
    // Type 1 reads row 0, so output n of type t is byte (t - 1) x 16 + n.
    return rom::ReadU8(rom::kRelayTable + (type - 1) * kRelayTableRow + output);
}

bool OutputOn(const Device& dev, int output) {
    return dev.control.logical[output].applied != 0;
}

bool AnyStageOn(const Device& dev) {
    for (const int n : {out::Cool1, out::Cool2, out::Heat1, out::Heat2, out::Heat3, out::EmHeat1})
        if (OutputOn(dev, n)) return true;
    return false;
}

void setLogicalOutput(Device& dev, uint8_t index, uint8_t value) {
    LogicalOutput& output = dev.control.logical[index];
    // An unchanged request neither restarts the sequencer nor aborts a measurement.
    if (output.request == value) return;
    output.request = value;
    StartTask(dev, Task::RelaySequenceTask, 1);
    SenseAbort(dev);  // switching disturbs a measurement in progress
}

void refreshOutputs(Device& dev) {
    StartTask(dev, Task::RelaySettleTimer, 20);
}

void writeRelay(Device& dev, uint8_t relay, uint8_t value) {
    refreshOutputs(dev);
    dev.control.relays[relay].state = value;
    dev.control.relays[relay].valid = 1;
}

uint8_t processOutput(Device& dev, uint8_t index, uint8_t phase) {
    LogicalOutput& output = dev.control.logical[index];
    const uint8_t r = relayOfOutput(dev, index);
    // An output with no relay on this equipment is forced off, request and applied alike.
    if (r >= kRelayCount) {
        output.request = 0;
        output.applied = 0;
        return 0;
    }
    output.applied = output.request;
    Relay& relay = dev.control.relays[r];
    // A frozen request pins the relay without a write, and the valid flag keeps the last pass of
    // relaySequence from writing it off.
    if (output.request == kFrozen) {
        relay.valid = 1;
        relay.state = kFrozen;
        return 0;
    }
    // A shared relay is on while any output mapped to it is on.
    uint8_t wanted = 0;
    for (int i = kLogicalOutputs - 1; i >= 0; --i) {
        if (dev.control.logical[i].request != 0 &&
            relayOfOutput(dev, static_cast<uint8_t>(i)) == r) {
            wanted = 1;
            break;
        }
    }
    // Writes only in its own phase and only when the relay differs or was invalidated; returning 1
    // ends the sequencer run, so no turn-on happens while a turn-off is pending.
    if (wanted == phase && (phase != relay.state || !relay.valid)) {
        writeRelay(dev, r, phase);
        return 1;
    }
    return 0;
}

void relaySequence(Device& dev) {
    for (int i = kLogicalOutputs - 1; i >= 0; --i)
        if (processOutput(dev, static_cast<uint8_t>(i), 0)) return;
    for (int i = 0; i < kLogicalOutputs; ++i)
        if (processOutput(dev, static_cast<uint8_t>(i), 1)) return;
    // Relays no output uses are written off.
    for (int r = kRelayCount - 1; r >= 0; --r) {
        if (!dev.control.relays[r].valid) {
            writeRelay(dev, static_cast<uint8_t>(r), 0);
            return;
        }
    }
    StartTask(dev, Task::RelaySequenceTask, 0);
    StartTask(dev, Task::DisplayRefreshTask, 1);
}

void outputStartup(Device& dev) {
    StartTask(dev, Task::RelayRefreshTask, 1020);
    StartTask(dev, Task::StatusFrameTask, 20);
}

void OutputFlushTask(Device& dev) {
    StartTask(dev, Task::OutputFlushTimer, 0);
    if (TaskCount(dev, Task::OutputRefreshTask) != 0) {
        StartTask(dev, Task::OutputRefreshTask, 0);
        refreshOutputs(dev);
    }
    // The counter survives between runs and restarts at 0 once the task stops.
    if (++dev.control.outputFlushRuns >= 3) {
        dev.control.outputFlushRuns = 0;
        StartTask(dev, Task::OutputFlushTask, 0);
    }
}

void OutputRefreshTask(Device& dev) {
    refreshOutputs(dev);
}
void SpareOutputTask(Device& dev) {
    refreshOutputs(dev);
}

void RelayRefreshTask(Device& dev) {
    // Invalid relays fail the state check in processOutput, so every used relay is rewritten.
    for (Relay& relay : dev.control.relays) relay.valid = 0;
    StartTask(dev, Task::RelaySequenceTask, 1);
    SenseAbort(dev);
}

void RelaySequenceTask(Device& dev) {
    relaySequence(dev);
}
