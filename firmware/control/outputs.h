// The 16 logical outputs and the seven relays they drive: the equipment type's relay
// table maps outputs to relays; relays switch one per tick, turn-offs before turn-ons.
#pragma once

#include <cstdint>

struct Device;

// The relay a logical output drives on the current equipment type; 7 or more = none.
uint8_t relayOfOutput(const Device& dev, uint8_t output);

// The applied value of a logical output is on.
bool OutputOn(const Device& dev, int output);
// A heating, cooling or emergency-heat stage runs (outputs 5, 6, 8 to 11).
bool AnyStageOn(const Device& dev);

// Hands one logical output to the relay layer; a change starts the sequencer.
void setLogicalOutput(Device& dev, uint8_t index, uint8_t value);
// Restarts the relay settle timer, during which sensing waits.
void refreshOutputs(Device& dev);
// At most one relay write per call; stops the sequencer when nothing is left to do.
void relaySequence(Device& dev);
// One output in the turn-off (phase 0) or turn-on (phase 1) pass; 1 when it wrote a relay.
uint8_t processOutput(Device& dev, uint8_t index, uint8_t phase);
void writeRelay(Device& dev, uint8_t relay, uint8_t value);
// Arms the periodic relay re-assertion and the status frame; nothing calls it at start-up.
void outputStartup(Device& dev);

// Flushes a pending output refresh; stops itself on its third run.
void OutputFlushTask(Device& dev);
void OutputRefreshTask(Device& dev);
void SpareOutputTask(Device& dev);
// Every 255 ticks: every relay is rewritten, one per tick.
void RelayRefreshTask(Device& dev);
void RelaySequenceTask(Device& dev);
