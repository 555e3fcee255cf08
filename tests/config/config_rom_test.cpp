#include <gtest/gtest.h>

#include "config/config_rom.h"
#include "config/store.h"

namespace {

struct DefaultBlock {
    const char* name;
    int offset;
    int size;
};

TEST(ConfigRom, EveryDefaultBlockIsFollowedByItsChecksum) {
    const DefaultBlock blocks[] = {
        {"calibration", rom::kCalibrationDefault, 2},
        {"clock trim", rom::kClockTrimDefault, 1},
        {"day count", rom::kDayCountDefault, 2},
        {"week schedule", rom::kWeekScheduleDefault, 224},
        {"user settings", rom::kUserSettingsDefault, 32},
        {"parameters", rom::kParameterDefaults, 40},
    };
    for (const DefaultBlock& b : blocks) {
        unsigned sum = 0xFFFF;
        for (int i = 0; i < b.size; ++i) sum += rom::kConfigRom[b.offset + i];
        EXPECT_EQ(rom::U16(b.offset + b.size), sum & 0xFFFF) << b.name;
    }
}

TEST(ConfigRom, HoldsTheDocumentedValuesAtTheirOffsets) {
    EXPECT_EQ(rom::U8(176), 3);
    EXPECT_EQ(rom::U8(177), 0);
    EXPECT_EQ(rom::U8(180), 1);
    EXPECT_EQ(rom::U16(182), 0x2800);
    EXPECT_EQ(rom::U16(184), 0x6300);
    EXPECT_EQ(rom::S16(244), 1262);
    EXPECT_EQ(rom::U8(248), 19);
    EXPECT_EQ(rom::U16(252), 2722);
    EXPECT_EQ(rom::U16(694), 6);
    const uint8_t dst[] = {3, 74, 4, 39, 3, 46, 10, 74, 11, 39};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rom::U8(234 + i), dst[i]);
    // Parameter 35 (equipment type): level 1, 1..11, default 1.
    EXPECT_EQ(rom::U8(516 + 3 * 35), 1);
    EXPECT_EQ(rom::U8(516 + 3 * 35 + 1), 1);
    EXPECT_EQ(rom::U8(516 + 3 * 35 + 2), 11);
    EXPECT_EQ(rom::U8(652 + 35 - 4), 1);
}

TEST(ConfigRom, RelayRowsMatchTheEquipmentTypes) {
    // Type 6: valve 5, cool 4, heat 4 and 3, em heat 3, fan 2.
    const uint8_t type6[16] = {0xFF, 0xFF, 5, 0xFF, 0xFF, 4, 0xFF, 0xFF,
                               4,    3,    0xFF, 3, 0xFF, 2, 0xFF, 0xFF};
    for (int col = 0; col < 16; ++col) EXPECT_EQ(rom::U8(5 * 16 + col), type6[col]) << col;
    EXPECT_EQ(rom::U8(10 * 16 + 15), 0);  // type 11: fan high on relay 0
    EXPECT_EQ(rom::U8(1 * 16 + 13), 0xFF);  // type 2 has no fan
}

TEST(ConfigRom, DefaultScheduleDayRepeatsSevenTimes) {
    const uint8_t day[32] = {0x00, 0x08, 0x00, 0x46, 0x00, 0x4B, 0x00, 0x00, 0x00, 0x16, 0x00,
                             0x37, 0x00, 0x55, 0x01, 0x00, 0x00, 0x0D, 0x00, 0x46, 0x00, 0x4B,
                             0x00, 0x00, 0x00, 0x0C, 0x00, 0x37, 0x00, 0x55, 0x01, 0x00};
    for (int d = 0; d < 7; ++d)
        for (int i = 0; i < 32; ++i) ASSERT_EQ(rom::U8(256 + d * 32 + i), day[i]);
}

TEST(BlockChecksum, AllZeroCopyIsInvalid) {
    const uint8_t zeros[40] = {};
    EXPECT_EQ(BlockChecksum(zeros, 40), 0xFFFF);
}

}  // namespace
