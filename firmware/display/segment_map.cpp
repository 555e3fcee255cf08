#include "display/segment_map.h"

#include "device.h"

void BlinkTask(Device&) {}
