// The screen refresh: the display is recomposed from nothing.
#pragma once

struct Device;

void DisplayRefreshTask(Device& dev);
