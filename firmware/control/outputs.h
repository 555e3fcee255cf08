// The 16 logical outputs and the seven relays they drive.
#pragma once

#include <cstdint>

struct Device;

// Restarts the relay settle timer, during which sensing waits.
void refreshOutputs(Device& dev);

void OutputRefreshTask(Device& dev);
void SpareOutputTask(Device& dev);
void RelayRefreshTask(Device& dev);
void RelaySequenceTask(Device& dev);
