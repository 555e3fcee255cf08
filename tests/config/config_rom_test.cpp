/*
 * Checks the fixed configuration ROM image through rom::ReadU8, ReadU16 and ReadS16, and checks
 * BlockChecksum from store.h. Each default block carries a 16-bit checksum right behind its data.
 * The parameter area is a table of three bytes per parameter, followed by a defaults table that
 * leaves out the four date parameters. The relay area holds one row of 16 outputs per equipment
 * type. Every expected value is written out here, so any edit to the ROM image must be mirrored in
 * these tests.
 */
#include <gtest/gtest.h>

#include "config/config_rom.h"
#include "config/store.h"

namespace {

// The name only labels a failing expectation; offset and size locate the data in kConfigRom, and
// the checksum is read as 16 bits at offset + size.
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
        // The sum starts at 0xFFFF and adds every byte, and only its low 16 bits are compared. For
        // two data bytes 0x01 and 0x02 it reaches 0x10002, so the stored checksum must be 0x0002.
        unsigned sum = 0xFFFF;
        for (int i = 0; i < b.size; ++i) sum += rom::kConfigRom[b.offset + i];
        EXPECT_EQ(rom::ReadU16(b.offset + b.size), sum & 0xFFFF) << b.name;
    }
}

// These read fixed offsets, so moving any block inside the image makes them fail.
TEST(ConfigRom, HoldsTheDocumentedValuesAtTheirOffsets) {
    EXPECT_EQ(rom::ReadU8(176), 3);
    EXPECT_EQ(rom::ReadU8(177), 0);
    EXPECT_EQ(rom::ReadU8(180), 1);
    EXPECT_EQ(rom::ReadU16(182), 0x2800);
    EXPECT_EQ(rom::ReadU16(184), 0x6300);
    EXPECT_EQ(rom::ReadS16(244), 1262);
    EXPECT_EQ(rom::ReadU8(248), 19);
    EXPECT_EQ(rom::ReadU16(252), 2722);
    EXPECT_EQ(rom::ReadU16(694), 6);
    const uint8_t dst[] = {3, 74, 4, 39, 3, 46, 10, 74, 11, 39};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rom::ReadU8(234 + i), dst[i]);
    // Parameter 35 (equipment type): level 1, 1..11, default 1.
    EXPECT_EQ(rom::ReadU8(516 + 3 * 35), 1);
    // Read in the same three-byte layout as ParameterLimitsAndDefaults.
    EXPECT_EQ(rom::ReadU8(516 + 3 * 35 + 1), 1);
    EXPECT_EQ(rom::ReadU8(516 + 3 * 35 + 2), 11);
    // The defaults table starts with parameter 4, so parameter 35 sits 31 bytes in.
    EXPECT_EQ(rom::ReadU8(652 + 35 - 4), 1);
}

TEST(ConfigRom, RelayRowsMatchTheEquipmentTypes) {
    // Type 6: valve 5, cool 4, heat 4 and 3, em heat 3, fan 2.
    const uint8_t type6[16] = {0xFF, 0xFF, 5, 0xFF, 0xFF, 4, 0xFF, 0xFF,
                               4,    3,    0xFF, 3, 0xFF, 2, 0xFF, 0xFF};
    // Type 1 is row 0, so type 6 starts at (6 - 1) * 16 = 80.
    for (int col = 0; col < 16; ++col) EXPECT_EQ(rom::ReadU8(5 * 16 + col), type6[col]) << col;
    EXPECT_EQ(rom::ReadU8(10 * 16 + 15), 0);    // type 11: fan high on relay 0
    EXPECT_EQ(rom::ReadU8(1 * 16 + 13), 0xFF);  // type 2 has no fan
}

TEST(ConfigRom, ParameterLimitsAndDefaults) {
    // {level bits, minimum, maximum, default}; parameters 0..3 (the date) have no default.
    constexpr int kNone = -1;
    // One row per parameter 0..43; column 3 holds kNone where the ROM keeps no default.
    const int table[44][4] = {
        {3, 20, 21, kNone}, {3, 0, 99, kNone}, {3, 1, 12, kNone}, {3, 1, 31, kNone},
        {1, 0, 1, 1},       {1, 0, 1, 0},      {3, 12, 24, 12},   {1, 1, 3, 2},
        {1, 0, 40, 0},      {1, 1, 6, 3},      {1, 1, 12, 9},     {1, 1, 12, 5},
        {3, 0, 1, 1},       {1, 2, 9, 3},      {1, 0, 1, 0},      {1, 1, 3, 2},
        {1, 0, 90, 0},      {1, 0, 4, 0},      {0, 0, 0, 0},      {1, 40, 90, 90},
        {1, 0, 5, 5},       {1, 50, 99, 50},   {1, 0, 6, 0},      {1, 0, 2, 0},
        {1, 0, 1, 1},       {1, 50, 65, 60},   {1, 75, 90, 85},   {1, 0, 1, 1},
        {1, 0, 1, 0},       {1, 0, 2, 0},      {1, 0, 1, 0},      {1, 0, 2, 2},
        {1, 0, 1, 0},       {3, 0, 4, 4},      {0, 0, 1, 0},      {1, 1, 11, 1},
        {3, 0, 1, 0},       {1, 0, 6, 3},      {3, 2, 4, 4},      {0, 2, 4, 4},
        {1, 0, 20, 5},      {1, 0, 20, 3},     {1, 0, 3, 0},      {1, 0, 12, 3},
    };
    for (int n = 0; n < 44; ++n) {
        EXPECT_EQ(rom::ReadU8(rom::kParameterLimits + 3 * n), table[n][0]) << n;
        EXPECT_EQ(rom::ReadU8(rom::kParameterLimits + 3 * n + 1), table[n][1]) << n;
        EXPECT_EQ(rom::ReadU8(rom::kParameterLimits + 3 * n + 2), table[n][2]) << n;
        // Rows with kNone skip the default check. The others are found at index n - 4, because the
        // defaults table omits parameters 0..3.
        if (table[n][3] != kNone) {
            EXPECT_EQ(rom::ReadU8(rom::kParameterDefaults + n - 4), table[n][3]) << n;
        }
    }
    const uint8_t notAllowed[6][2] = {{35, 12}, {20, 1}, {38, 3}, {33, 1}, {33, 2}, {33, 3}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rom::ReadU8(rom::kNotAllowedPairs + 2 * i), notAllowed[i][0]) << i;
        EXPECT_EQ(rom::ReadU8(rom::kNotAllowedPairs + 2 * i + 1), notAllowed[i][1]) << i;
    }
}

TEST(ConfigRom, EveryRelayRow) {
    // Relay of the valve (2), cool 1 (5), heat 1 (8), heat 2 (9), em heat (11) and the fan
    // speeds (13, 14, 15) per equipment type; every other column has no relay.
    constexpr int X = 0xFF;
    const int columns[8] = {2, 5, 8, 9, 11, 13, 14, 15};
    const int rows[11][8] = {
        {X, 4, 3, X, X, 2, X, X}, {X, X, 3, X, X, X, X, X}, {X, X, 3, X, X, 2, X, X},
        {X, 4, X, X, X, 2, X, X}, {5, 4, 4, X, X, 2, X, X}, {5, 4, 4, 3, 3, 2, X, X},
        {X, 4, 3, X, X, 2, 1, 0}, {X, 4, 4, X, X, 2, 1, 0}, {X, 4, 4, 3, 3, 2, 1, 0},
        {5, 4, 4, X, X, 2, X, 0}, {5, 4, 4, 3, 3, 2, X, 0},
    };
    for (int type = 1; type <= 11; ++type) {
        int expected[16];
        // Every column starts as X, and only the eight listed columns are overwritten, so a relay
        // found in any other column fails.
        for (int& e : expected) e = X;
        for (int i = 0; i < 8; ++i) expected[columns[i]] = rows[type - 1][i];
        for (int col = 0; col < 16; ++col)
            EXPECT_EQ(rom::ReadU8(rom::kRelayTable + (type - 1) * 16 + col), expected[col])
                << "type " << type << " output " << col;
    }
}

TEST(ConfigRom, DefaultUserSettings) {
    const uint8_t block[32] = {0x33, 0xF3, 0x33, 0xF3, 0x00, 0x32, 0, 0, 0x00, 0x05, 0x55,
                               0x15, 0x55, 0x15, 0x00, 0x46, 0x00, 0x46, 1,    0,    0,
                               0,    0,    0,    0,    0,    0x00, 0x32, 1,    0,    1, 0};
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(rom::ReadU8(rom::kUserSettingsDefault + i), block[i]) << i;
}

TEST(ConfigRom, DefaultScheduleDayRepeatsSevenTimes) {
    const uint8_t day[32] = {0x00, 0x08, 0x00, 0x46, 0x00, 0x4B, 0x00, 0x00, 0x00, 0x16, 0x00,
                             0x37, 0x00, 0x55, 0x01, 0x00, 0x00, 0x0D, 0x00, 0x46, 0x00, 0x4B,
                             0x00, 0x00, 0x00, 0x0C, 0x00, 0x37, 0x00, 0x55, 0x01, 0x00};
    // 7 × 32 = 224 bytes from offset 256, the week schedule size in the checksum test. ASSERT
    // stops at the first mismatch instead of reporting up to 224 failures.
    for (int d = 0; d < 7; ++d)
        for (int i = 0; i < 32; ++i) ASSERT_EQ(rom::ReadU8(256 + d * 32 + i), day[i]);
}

TEST(BlockChecksum, AllZeroCopyIsInvalid) {
    // Zeros add nothing to the starting 0xFFFF, so a copy whose data and stored checksum are both
    // zero never matches.
    const uint8_t zeros[40] = {};
    EXPECT_EQ(BlockChecksum(zeros, 40), 0xFFFF);
}

}  // namespace
