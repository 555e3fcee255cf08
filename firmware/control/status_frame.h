// The 19-byte status frame with its additive checksum.
#pragma once

struct Device;

void StatusFrameTask(Device& dev);
