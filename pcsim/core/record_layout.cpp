/*
 * Derives the layout ids that tag saved non-volatile images and save states, and checks at compile
 * time that the records they cover can be copied as raw bytes. Each id is a 64-bit FNV-1a hash
 * started from header text hashed at build time and fed with section offsets and sizes, computed
 * once as a constant expression.
 */
#include "core/record_layout.h"

#include <string_view>
#include <type_traits>

#include "core/layout_hashes.h"

namespace {

static_assert(std::is_standard_layout_v<Device> && std::is_trivially_copyable_v<Device>,
              "a device is saved and restored as bytes");
// A save state copies the record only up to renderer, so storeHooks must lie past that point to
// stay out of the copy.
static_assert(offsetof(Device, storeHooks) > offsetof(Device, renderer),
              "the host's hooks are the device record's last section");
static_assert(std::is_trivially_copyable_v<CoreRecord>);
static_assert(std::is_trivially_copyable_v<RoomModel>, "the room is saved and restored as bytes");
// A changed block size, or any padding between blocks, fails the build here instead of silently
// altering the image.
static_assert(kNvramImageSize == 2 * (kParameterBlockSize + 2) + 2 * (kUserSettingsSize + 2) +
                                     2 * (kWeekScheduleSize + 2) + 2 * 3 + 2 * 4 + 2 * 4,
              "the image is the store's blocks and nothing between them");

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

constexpr uint64_t Mix(uint64_t hash, std::string_view text) {
    for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * kFnvPrime;
    return hash;
}

constexpr uint64_t Mix(uint64_t hash, uint64_t value) {
    // The value's eight bytes go in lowest first, so the id does not depend on the host's byte
    // order.
    for (int i = 0; i < 8; ++i) hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * kFnvPrime;
    return hash;
}

// Each saved section's place and size: a constant of another header that changes a size
// changes the id too.
constexpr size_t kStateSections[] = {
    offsetof(Device, kernel),    sizeof(KernelRecord),    offsetof(Device, config),
    sizeof(ConfigRecord),        offsetof(Device, clock), sizeof(ClockRecord),
    offsetof(Device, sensing),   sizeof(SensingRecord),   offsetof(Device, keypad),
    sizeof(KeypadRecord),        offsetof(Device, display), sizeof(DisplayRecord),
    offsetof(Device, schedule),  sizeof(ScheduleRecord),  offsetof(Device, occupancy),
    sizeof(OccupancyRecord),     offsetof(Device, control), sizeof(ControlRecord),
    offsetof(Device, ui),        sizeof(UiRecord),        offsetof(Device, installer),
    sizeof(InstallerRecord),     kSavedDeviceBytes,       sizeof(CoreRecord),
    sizeof(RoomModel),
};

// Offsets are mixed as well as sizes, so moving a section without resizing it also changes the id.
constexpr uint64_t ComputeStateLayoutId() {
    uint64_t hash = Mix(kFnvOffset, std::string_view(kStateLayoutText));
    for (size_t size : kStateSections) hash = Mix(hash, uint64_t{size});
    return hash;
}

}  // namespace

uint64_t NvramLayoutId() {
    static constexpr uint64_t kId =
        Mix(Mix(kFnvOffset, std::string_view(kNvramLayoutText)), uint64_t{kNvramImageSize});
    return kId;
}

uint64_t StateLayoutId() {
    static constexpr uint64_t kId = ComputeStateLayoutId();
    return kId;
}
