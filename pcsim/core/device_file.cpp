/*
 * Wraps a payload in a fixed-size header and checks such files on the way back in.
 * EncodeDeviceFile fills the header fields at their offsets, appends the payload and stores the
 * CRC-32 of the whole file last. DecodeDeviceFile checks mark, length, version, size, checksum,
 * kind and layout in that order, and stops at the first failure with a one-sentence reason.
 * ReadDeviceFile and WriteDeviceFile put reading and atomic writing of a named file around these.
 */
#include "core/device_file.h"

#include <array>
#include <cstdio>

#include "core/input_file.h"
#include "core/output_file.h"
#include "core/printable.h"

namespace {

constexpr char kMark[8] = {'\x89', 'C', 'N', 'V', '\r', '\n', '\x1a', '\n'};
// Byte offsets of the header fields; bytes 28..31 are never written, so they stay zero from the
// zero-filled header.
constexpr size_t kVersionAt = 8;
constexpr size_t kKindAt = 10;
constexpr size_t kSizeAt = 12;
constexpr size_t kLayoutAt = 16;
constexpr size_t kCrcAt = 24;

// Each entry n is n shifted right eight times, with the reflected polynomial xored in whenever the
// bit shifted out is 1; the table is built at compile time.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Walks from the highest byte down, shifting each one in, so that bytes 01 02 at width 2 give
// 0x0201; callers check the length first, so at + width lies inside bytes.
uint64_t LoadLittle(std::string_view bytes, size_t at, int width) {
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

void StoreLittle(std::string& bytes, size_t at, int width, uint64_t value) {
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Gives the phrase for a kind in refusal messages, or null for a number that is no known kind.
const char* KindName(uint64_t kind) {
    switch (kind) {
        case static_cast<uint16_t>(DeviceFileKind::NvramImage): return "a memory image (--nvram)";
        case static_cast<uint16_t>(DeviceFileKind::SaveState): return "a save state";
        default: return nullptr;
    }
}

std::string Hex(uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

// The register starts at all ones, each byte takes one table lookup on the low byte xored with the
// input, and the result is inverted.
uint32_t Crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (char byte : bytes) c = kCrcTable[(c ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string EncodeDeviceFile(DeviceFileKind kind, uint64_t layoutId, std::string_view payload) {
    // The header starts as all zeros, so the CRC field is still zero when the checksum is taken
    // below.
    std::string file(kDeviceFileHeaderSize, '\0');
    file.replace(0, sizeof kMark, kMark, sizeof kMark);
    StoreLittle(file, kVersionAt, 2, kDeviceFileVersion);
    StoreLittle(file, kKindAt, 2, static_cast<uint16_t>(kind));
    StoreLittle(file, kSizeAt, 4, payload.size());
    StoreLittle(file, kLayoutAt, 8, layoutId);
    file.append(payload);
    // The checksum covers header and payload and is stored over the zero it was computed with; the
    // decoder zeroes this field again before it compares.
    StoreLittle(file, kCrcAt, 4, Crc32(file));
    return file;
}

bool DecodeDeviceFile(std::string_view bytes, const DeviceFileExpectation& expected,
                      std::string& payload, std::string& error) {
    const char* wanted = KindName(static_cast<uint16_t>(expected.kind));
    // The mark is tested before the header length, so a file of another kind is named as such even
    // when it is shorter than a header.
    if (bytes.size() < sizeof kMark || bytes.substr(0, sizeof kMark) != std::string_view(kMark, sizeof kMark)) {
        error = std::string("is not a ClimaNOVA device file (it does not start with the "
                            "simulator's mark); expected ") + wanted;
        return false;
    }
    if (bytes.size() < kDeviceFileHeaderSize) {
        error = "is cut short: " + std::to_string(bytes.size()) + " bytes, less than its header";
        return false;
    }
    const uint64_t version = LoadLittle(bytes, kVersionAt, 2);
    if (version != kDeviceFileVersion) {
        error = "has file format version " + std::to_string(version) + "; this simulator reads version " +
                std::to_string(kDeviceFileVersion);
        return false;
    }
    const uint64_t size = LoadLittle(bytes, kSizeAt, 4);
    // The size must match exactly: trailing bytes are refused just as missing ones are.
    if (bytes.size() != kDeviceFileHeaderSize + size) {
        error = "is damaged: its header announces " + std::to_string(size) +
                " bytes after the header, the file has " +
                std::to_string(bytes.size() - kDeviceFileHeaderSize);
        return false;
    }
    // The CRC is recomputed over a copy whose checksum field is zeroed, the same way
    // EncodeDeviceFile computed it.
    std::string zeroed(bytes);
    StoreLittle(zeroed, kCrcAt, 4, 0);
    if (Crc32(zeroed) != LoadLittle(bytes, kCrcAt, 4)) {
        error = "is damaged: its checksum does not match its contents";
        return false;
    }
    // Kind and layout are checked after the checksum, so a damaged file is reported as damaged
    // rather than as the wrong kind.
    const uint64_t kind = LoadLittle(bytes, kKindAt, 2);
    if (kind != static_cast<uint16_t>(expected.kind)) {
        const char* is = KindName(kind);
        error = std::string("is ") + (is != nullptr ? is : "a device file of an unknown kind") +
                ", not " + wanted;
        return false;
    }
    const uint64_t layout = LoadLittle(bytes, kLayoutAt, 8);
    // A file is refused when its layout id or its payload size differs from this build's, even if
    // its size matches what its own header announces.
    if (layout != expected.layoutId || size != expected.payloadSize) {
        error = "was saved by a build whose device layout differs (layout " + Hex(layout) + ", " +
                std::to_string(size) + " bytes; this build: layout " + Hex(expected.layoutId) +
                ", " + std::to_string(expected.payloadSize) + " bytes)";
        return false;
    }
    payload.assign(bytes.substr(kDeviceFileHeaderSize));
    return true;
}

DeviceFileRead ReadDeviceFile(const std::string& path, const DeviceFileExpectation& expected,
                              std::string& payload, std::string& error) {
    // Too large, missing and unreadable files stop here; only Missing is told apart, so that a
    // caller can treat it as no file at all.
    const InputFile file = ReadInputFile(path, kMaxDeviceFileSize);
    if (file.status != InputFile::Status::Read) {
        error = Printable(path) + ": " + file.reason;
        if (file.status == InputFile::Status::TooLarge) error += ", more than a device file can be";
        return file.status == InputFile::Status::Missing ? DeviceFileRead::Missing
                                                         : DeviceFileRead::Refused;
    }
    if (!DecodeDeviceFile(file.bytes, expected, payload, error)) {
        error = Printable(path) + ": " + error;
        return DeviceFileRead::Refused;
    }
    return DeviceFileRead::Loaded;
}

bool WriteDeviceFile(const std::string& path, DeviceFileKind kind, uint64_t layoutId,
                     std::string_view payload, std::string& error) {
    return WriteFileAtomically(path, EncodeDeviceFile(kind, layoutId, payload), error);
}
