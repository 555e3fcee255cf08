// The non-volatile store: six blocks, each kept in a working copy and two checksummed
// stored copies. A check repairs one bad copy from the other and falls back to the
// factory defaults of the configuration ROM block when both are bad.
#pragma once

#include <cstdint>

struct Device;

// 0xFFFF plus the sum of the n bytes, modulo 65536.
uint16_t BlockChecksum(const uint8_t* data, int n);

void StoreCheck(Device& dev);
void StoreSave(Device& dev);
void StoreFactoryReset(Device& dev);
// Marks stored copy A of the user settings (byte 28) so the next check sees it fail and
// restores it from copy B (repaired from A first when only B is bad).
void SetResetMarker(Device& dev);

void StoreSaveTask(Device& dev);
void StoreCheckTask(Device& dev);
