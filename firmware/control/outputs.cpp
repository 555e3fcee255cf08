#include "control/outputs.h"

#include "device.h"

void refreshOutputs(Device& dev) { StartTask(dev, Task::RelaySettleTimer, 20); }

void OutputRefreshTask(Device& dev) { refreshOutputs(dev); }
void SpareOutputTask(Device& dev) { refreshOutputs(dev); }

void RelayRefreshTask(Device&) {}
void RelaySequenceTask(Device&) {}
