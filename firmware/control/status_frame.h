// The 19-byte status frame: clock, mode, targets, room, recovery, demand and relays,
// closed by an 8-bit additive checksum. Sent bit by bit, bit 0 first; there is no line
// to drive, so the bytes clocked out are kept in the device record.
#pragma once

#include <cstdint>

#include "control/control_record.h"

struct Device;

// The frame for the current state, checksum included. The shell may call it at any time;
// sendStatusFrame sends exactly these bytes.
void buildStatusFrame(const Device& dev, uint8_t frame[kStatusFrameSize]);
// Sum of bytes 0..17, modulo 256.
uint8_t statusFrameChecksum(const uint8_t frame[kStatusFrameSize]);

void sendStatusFrame(Device& dev);
// Adds the byte to the running sum, then clocks out its 8 bits, bit 0 first.
void sendByte(Device& dev, uint8_t value);

// Every 10 s once armed.
void StatusFrameTask(Device& dev);
