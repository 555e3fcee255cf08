// Where a device file's payload comes from, and the layout ids that guard it. A layout id
// is computed, never written by hand: from the text of the headers that lay the payload out
// (hashed at build time, pcsim/cmake/layout_hashes.cmake) and the size of every section,
// so a build whose layout can differ refuses another build's files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/core_record.h"
#include "core/device_host.h"
#include "core/room/room_model.h"

// The non-volatile image: the stored copies A and B of every block of the store, which the
// store's check reads at power-up. One block of plain bytes, without padding.
constexpr size_t kNvramImageSize = sizeof(NonVolatileStore);

// The device record as a save state holds it: every section before the host's hooks.
constexpr size_t kSavedDeviceBytes = offsetof(Device, renderer);
// A save state: that part of the record, then the core's own record, then the room the
// sensor measures (its source, settings and temperatures).
constexpr size_t kStateSize = kSavedDeviceBytes + sizeof(CoreRecord) + sizeof(RoomModel);

uint64_t NvramLayoutId();
uint64_t StateLayoutId();
