#include "display/refresh.h"

#include "device.h"

void DisplayRefreshTask(Device&) {}
