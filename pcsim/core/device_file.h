// Files that hold a device: its non-volatile memory image (--nvram) and save states. Both
// share one format: a header of our own, then the payload.
//
//   offset  size  field
//        0     8  mark: 89 'C' 'N' 'V' 0D 0A 1A 0A (a text-mode copy or a truncated
//                 transfer spoils it, as in PNG)
//        8     2  format version (kDeviceFileVersion)
//       10     2  kind (DeviceFileKind)
//       12     4  payload size in bytes
//       16     8  layout id of the payload (record_layout.h): a build whose layout
//                 differs refuses the file instead of loading it half
//       24     4  CRC-32 of the whole file, computed with these four bytes as zero
//       28     4  zero
//
// Numbers are little-endian. A file is loaded whole or refused whole, never in part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class DeviceFileKind : uint16_t {
    NvramImage = 1,  // the stored copies of the store's blocks
    SaveState = 2,   // the whole device, the tick count, the room and the core's state
};

constexpr uint16_t kDeviceFileVersion = 1;
constexpr size_t kDeviceFileHeaderSize = 32;
// Far larger than any device of ours; a longer file is not read at all.
constexpr size_t kMaxDeviceFileSize = 1 << 20;

// The CRC-32 of zip and PNG (reflected polynomial 0xEDB88320).
uint32_t Crc32(std::string_view bytes);

// The payload wrapped in the header.
std::string EncodeDeviceFile(DeviceFileKind kind, uint64_t layoutId, std::string_view payload);

// What a file of `kind` must be to be loaded here.
struct DeviceFileExpectation {
    DeviceFileKind kind;
    uint64_t layoutId;
    size_t payloadSize;
};

// Checks a whole file and hands out its payload. A refusal says why in one sentence that
// starts with a verb ("is not a ...", "was written by ..."), for "FILE " to go before it.
bool DecodeDeviceFile(std::string_view bytes, const DeviceFileExpectation& expected,
                      std::string& payload, std::string& error);

// How reading a device file went.
enum class DeviceFileRead {
    Loaded,
    Missing,  // there is no such file
    Refused,  // see the error
};

// Reads and checks `path`; `error` names the file and says why it was refused.
DeviceFileRead ReadDeviceFile(const std::string& path, const DeviceFileExpectation& expected,
                              std::string& payload, std::string& error);

// Writes the payload as a whole file (core/output_file.h: only onto a regular file, and
// atomically).
bool WriteDeviceFile(const std::string& path, DeviceFileKind kind, uint64_t layoutId,
                     std::string_view payload, std::string& error);
