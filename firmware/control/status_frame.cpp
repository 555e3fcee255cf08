#include "control/status_frame.h"

#include "device.h"

void StatusFrameTask(Device&) {}
