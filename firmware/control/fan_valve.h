// Fan outputs and the changeover valve.
#pragma once

struct Device;

// The fan overrun timer: when it runs out, the loop runs again.
void ControlDelayTask(Device& dev);
// A multi-speed fan falls back to automatic speed when the run-time limit expires.
void RunTimeLimitTask(Device& dev);
