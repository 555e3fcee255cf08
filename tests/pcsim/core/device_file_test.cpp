// Device files: the header every memory image and save state starts with, what a damaged or
// foreign file is told, and reading them from a real disk.
#include "core/device_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/record_layout.h"
#include "pcsim/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A layout id for these tests; kExpected accepts only an NVRAM image of this layout whose payload
// is 5 bytes, so a file must match on kind, layout and size.
constexpr uint64_t kLayout = 0x0123456789abcdefull;
const DeviceFileExpectation kExpected{DeviceFileKind::NvramImage, kLayout, 5};

TEST(DeviceFile, Crc32IsTheCrcOfZipAndPng) {
    // The check value of standard CRC-32 over the nine ASCII digits; an empty input gives 0.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

TEST(DeviceFile, APayloadComesBackAsItWent) {
    // The payload holds a zero byte, so it is passed as a 5-byte string_view; a plain C string
    // would end after "ab".
    const std::string file = EncodeDeviceFile(DeviceFileKind::NvramImage, kLayout, std::string_view("ab\0de", 5));
    ASSERT_EQ(file.size(), kDeviceFileHeaderSize + 5);
    // Every file opens with this fixed 8-byte mark, which is checked before anything else.
    EXPECT_EQ(file.substr(0, 8), "\x89" "CNV\r\n\x1a\n");
    std::string payload, error;
    ASSERT_TRUE(DecodeDeviceFile(file, kExpected, payload, error)) << error;
    EXPECT_EQ(payload, std::string("ab\0de", 5));
}

struct Refusal {
    const char* name;
    std::string bytes;
    const char* says;
};

// A valid file of kExpected with one change made to it.
std::string Changed(size_t at, char to, DeviceFileKind kind = DeviceFileKind::NvramImage,
                    uint64_t layout = kLayout, const std::string& payload = "12345") {
    // An `at` past the end, such as the 99 used below, leaves the file unchanged, so the cases get
    // a valid file to cut short or extend.
    std::string file = EncodeDeviceFile(kind, layout, payload);
    if (at < file.size()) file[at] = to;
    return file;
}

// A file whose header is changed and whose checksum is made to match again.
std::string Resealed(size_t at, char to) {
    std::string file = Changed(at, to);
    // The 4 bytes at offset 24 hold the checksum, little-endian. It is computed over the whole
    // file with that field zeroed, so the field must be cleared first or the old checksum would
    // feed into the new one.
    for (size_t i = 24; i < 28; ++i) file[i] = 0;
    const uint32_t crc = Crc32(file);
    for (size_t i = 0; i < 4; ++i) file[24 + i] = static_cast<char>(crc >> (8 * i));
    return file;
}

class DeviceFileRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(DeviceFileRefusal, SaysWhy) {
    // On a refusal, decoding must leave the output payload as it was.
    std::string payload = "untouched", error;
    EXPECT_FALSE(DecodeDeviceFile(GetParam().bytes, kExpected, payload, error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(payload, "untouched");
}

// A changed byte fails on the mark (byte 4 set to a newline) or on the checksum (bytes 17 and 34),
// while the version and kind changes are resealed so that their own checks report them. kLayout +
// 1 prints as 16 hex digits ending in abcdf0.
INSTANTIATE_TEST_SUITE_P(
    Files, DeviceFileRefusal,
    ::testing::Values(
        Refusal{"empty", "", "is not a ClimaNOVA device file"},
        Refusal{"text", "parameters: 13\n", "is not a ClimaNOVA device file"},
        Refusal{"text_mode_copy", Changed(4, '\n'), "is not a ClimaNOVA device file"},
        Refusal{"header_cut_short", Changed(99, 0).substr(0, 20), "is cut short: 20 bytes"},
        Refusal{"payload_cut_short", Changed(99, 0).substr(0, 35), "announces 5 bytes"},
        Refusal{"bytes_after_it", Changed(99, 0) + "x", "announces 5 bytes after the header, the file has 6"},
        Refusal{"damaged_payload", Changed(34, 'X'), "is damaged: its checksum"},
        Refusal{"damaged_header", Changed(17, 'X'), "is damaged: its checksum"},
        Refusal{"newer_version", Resealed(8, 2), "has file format version 2; this simulator reads version 1"},
        Refusal{"other_kind", Changed(99, 0, DeviceFileKind::SaveState),
                "is a save state, not a memory image (--nvram)"},
        Refusal{"unknown_kind", Resealed(10, 9), "of an unknown kind"},
        Refusal{"other_layout", Changed(99, 0, DeviceFileKind::NvramImage, kLayout + 1),
                "was saved by a build whose device layout differs (layout 0123456789abcdf0"},
        Refusal{"other_size", Changed(99, 0, DeviceFileKind::NvramImage, kLayout, "1234"),
                "4 bytes; this build: layout 0123456789abcdef, 5 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceFile, LayoutIdsAreTheBuildsOwn) {
    EXPECT_NE(NvramLayoutId(), StateLayoutId());
    // 626 bytes is also the size that the cut-short file in the keeper tests announces.
    EXPECT_EQ(kNvramImageSize, 626u);
}

// Real files in the temporary folder that TempFolderTest provides.
class DeviceFileOnDisk : public TempFolderTest {
protected:
    std::string payload, error;
};

TEST_F(DeviceFileOnDisk, IsWrittenAndReadBack) {
    const std::string path = folder / "device.nv";
    ASSERT_TRUE(WriteDeviceFile(path, DeviceFileKind::NvramImage, kLayout, "12345", error)) << error;
    EXPECT_EQ(ReadDeviceFile(path, kExpected, payload, error), DeviceFileRead::Loaded) << error;
    EXPECT_EQ(payload, "12345");
}

TEST_F(DeviceFileOnDisk, AMissingFileIsNoRefusalButTheRestAre) {
    // A file that is not there is Missing, not Refused, so a first run can start a new device.
    EXPECT_EQ(ReadDeviceFile(folder / "none.nv", kExpected, payload, error), DeviceFileRead::Missing);

    std::ofstream(folder / "text.nv") << "hello";
    EXPECT_EQ(ReadDeviceFile(folder / "text.nv", kExpected, payload, error), DeviceFileRead::Refused);
    EXPECT_EQ(error, (folder / "text.nv").string() +
                         ": is not a ClimaNOVA device file (it does not start with the simulator's "
                         "mark); expected a memory image (--nvram)");

    // A directory is refused with the system's own error text.
    EXPECT_EQ(ReadDeviceFile(folder, kExpected, payload, error), DeviceFileRead::Refused);
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    // A device that never ends is not read into memory.
    EXPECT_EQ(ReadDeviceFile("/dev/zero", kExpected, payload, error), DeviceFileRead::Refused);
    // /dev/zero never ends, so reading stops at the 1 MiB cap and the file is refused rather than
    // filling memory.
    EXPECT_EQ(error, "/dev/zero: is larger than 1 MiB, more than a device file can be");
}

}  // namespace
