#include "config/config_rom.h"

namespace rom {
namespace {

using Image = std::array<uint8_t, kSize>;

constexpr void PutU16(Image& img, int offset, uint16_t v) {
    img[offset] = static_cast<uint8_t>(v & 0xFF);
    img[offset + 1] = static_cast<uint8_t>(v >> 8);
}

// Appends the checksum of the n bytes at offset right after them.
constexpr void SealBlock(Image& img, int offset, int n) {
    uint16_t sum = 0xFFFF;
    for (int i = 0; i < n; ++i) sum = static_cast<uint16_t>(sum + img[offset + i]);
    PutU16(img, offset + n, sum);
}

constexpr uint8_t X = 0xFF;  // no relay
constexpr uint8_t kRelayRows[11][16] = {
    // valve cool1 heat1 heat2 em1 fan/low med high
    {X, X, X, X, X, 4, X, X, 3, X, X, X, X, 2, X, X},  // 1 conventional, single-speed fan
    {X, X, X, X, X, X, X, X, 3, X, X, X, X, X, X, X},  // 2 heat only, no fan
    {X, X, X, X, X, X, X, X, 3, X, X, X, X, 2, X, X},  // 3 heat only with fan
    {X, X, X, X, X, 4, X, X, X, X, X, X, X, 2, X, X},  // 4 cool only
    {X, X, 5, X, X, 4, X, X, 4, X, X, X, X, 2, X, X},  // 5 heat pump
    {X, X, 5, X, X, 4, X, X, 4, 3, X, 3, X, 2, X, X},  // 6 heat pump with aux and em heat
    {X, X, X, X, X, 4, X, X, 3, X, X, X, X, 2, 1, 0},  // 7 conventional, three-speed fan
    {X, X, X, X, X, 4, X, X, 4, X, X, X, X, 2, 1, 0},  // 8 heat pump, three-speed fan
    {X, X, X, X, X, 4, X, X, 4, 3, X, 3, X, 2, 1, 0},  // 9 heat pump, aux, three-speed fan
    {X, X, 5, X, X, 4, X, X, 4, X, X, X, X, 2, X, 0},  // 10 heat pump, two-speed fan
    {X, X, 5, X, X, 4, X, X, 4, 3, X, 3, X, 2, X, 0},  // 11 heat pump, aux, two-speed fan
};

// {level bits, minimum, maximum} for parameters 0..43.
constexpr uint8_t kLimits[44][3] = {
    {3, 20, 21}, {3, 0, 99},  {3, 1, 12}, {3, 1, 31}, {1, 0, 1},   {1, 0, 1},  {3, 12, 24},
    {1, 1, 3},   {1, 0, 40},  {1, 1, 6},  {1, 1, 12}, {1, 1, 12},  {3, 0, 1},  {1, 2, 9},
    {1, 0, 1},   {1, 1, 3},   {1, 0, 90}, {1, 0, 4},  {0, 0, 0},   {1, 40, 90}, {1, 0, 5},
    {1, 50, 99}, {1, 0, 6},   {1, 0, 2},  {1, 0, 1},  {1, 50, 65}, {1, 75, 90}, {1, 0, 1},
    {1, 0, 1},   {1, 0, 2},   {1, 0, 1},  {1, 0, 2},  {1, 0, 1},   {3, 0, 4},  {0, 0, 1},
    {1, 1, 11},  {3, 0, 1},   {1, 0, 6},  {3, 2, 4},  {0, 2, 4},   {1, 0, 20}, {1, 0, 20},
    {1, 0, 3},   {1, 0, 12},
};

// Factory defaults of parameters 4..43.
constexpr uint8_t kParameterDefaultValues[40] = {
    1, 0, 12, 2, 0, 3, 9, 5, 1, 3,      // 4..13
    0, 2, 0, 0, 0, 90, 5, 50, 0, 0,     // 14..23
    1, 60, 85, 1, 0, 0, 0, 2, 0, 4,     // 24..33
    0, 1, 0, 3, 4, 4, 5, 3, 0, 3,       // 34..43
};

constexpr uint8_t kNotAllowed[6][2] = {{35, 12}, {20, 1}, {38, 3}, {33, 1}, {33, 2}, {33, 3}};

// One default schedule day: Occupied1 08:00, Unocc1 22:00, Occupied2 13:00, Unocc2 12:00.
constexpr uint8_t kDefaultDay[32] = {
    0x00, 0x08, 0x00, 0x46, 0x00, 0x4B, 0x00, 0x00,  // 0 Occupied1 08:00 70/75, fan on
    0x00, 0x16, 0x00, 0x37, 0x00, 0x55, 0x01, 0x00,  // 1 Unocc1    22:00 55/85, fan auto
    0x00, 0x0D, 0x00, 0x46, 0x00, 0x4B, 0x00, 0x00,  // 2 Occupied2 13:00 70/75, fan on
    0x00, 0x0C, 0x00, 0x37, 0x00, 0x55, 0x01, 0x00,  // 3 Unocc2    12:00 55/85, fan auto
};

constexpr uint8_t kDefaultUserSettings[32] = {
    0x33, 0xF3, 0x33, 0xF3, 0x00, 0x32,  // 0..5 reserved
    0x00,                                // 6 fan mode: on
    0x00,                                // 7 fan speed
    0x00, 0x05, 0x55, 0x15, 0x55, 0x15,  // 8..13 reserved
    0x00, 0x46,                          // 14 hold heating setpoint 70.0 F
    0x00, 0x46,                          // 16 hold cooling setpoint 70.0 F
    0x01,                                // 18 hold fan mode: auto
    0x00,                                // 19 companion byte
    0x00, 0x00,                          // 20 hold-until day count
    0x00, 0x00,                          // 22 hold-until time
    0x00, 0x00,                          // 24 hold start time
    0x00, 0x32,                          // 26 reserved
    0x01,                                // 28 setup state: normal
    0x00,                                // 29 hold type: none
    0x01,                                // 30 system mode: Heat
    0x00,                                // 31 reserved
};

constexpr int16_t kCycleRates[13] = {187,  187,  378,  572,  769,  969, 1174,
                                     1381, 1593, 1808, 2026, 2249, 2476};

constexpr Image Build() {
    Image img{};

    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 16; ++col) img[kRelayTable + row * 16 + col] = kRelayRows[row][col];

    img[kConfigVersion] = 3;
    img[kConfigVersion + 1] = 0;
    img[kTestModeFlag] = 1;
    PutU16(img, kAbsoluteMinSetpoint, 0x2800);
    PutU16(img, kAbsoluteMaxSetpoint, 0x6300);

    const uint8_t tuning[10][3] = {
        {64, 64, 64},   // Kp1
        {64, 64, 64},   // Kp2
        {8, 16, 32},    // Ki
        {64, 127, 127}, // KiOver
        {2, 2, 2},      // overshoot, degrees F
        {2, 2, 2},      // heating stage-2 offset
        {2, 2, 2},      // heating stage-3 extra offset
        {2, 2, 2},      // cooling stage-2 offset
        {2, 2, 2},      // cooling stage-3 extra offset
        {6, 4, 2},      // heat-pump auxiliary offset
    };
    for (int t = 0; t < 10; ++t)
        for (int s = 0; s < 3; ++s) img[kKp1 + t * 3 + s] = tuning[t][s];
    img[kStageUpDelay] = 60;
    img[kNonCompressorMinOff] = 0;
    img[kMinOnTime] = 0;
    PutU16(img, kRecoveryLeadTime, 192);

    const uint8_t dst[10] = {3, 74, 4, 39, 3, 46, 10, 74, 11, 39};
    for (int i = 0; i < 10; ++i) img[kDaylightSavingRules + i] = dst[i];

    PutU16(img, kCalibrationDefault, 1262);
    SealBlock(img, kCalibrationDefault, 2);
    img[kClockTrimDefault] = 19;
    SealBlock(img, kClockTrimDefault, 1);
    PutU16(img, kDayCountDefault, 2722);  // Sunday 15 June 2008
    SealBlock(img, kDayCountDefault, 2);

    for (int day = 0; day < 7; ++day)
        for (int i = 0; i < 32; ++i) img[kWeekScheduleDefault + day * 32 + i] = kDefaultDay[i];
    SealBlock(img, kWeekScheduleDefault, 224);

    for (int i = 0; i < 32; ++i) img[kUserSettingsDefault + i] = kDefaultUserSettings[i];
    SealBlock(img, kUserSettingsDefault, 32);

    for (int n = 0; n < 44; ++n)
        for (int i = 0; i < 3; ++i) img[kParameterLimits + n * 3 + i] = kLimits[n][i];

    for (int i = 0; i < 40; ++i) img[kParameterDefaults + i] = kParameterDefaultValues[i];
    SealBlock(img, kParameterDefaults, 40);

    PutU16(img, kNotAllowedCount, 6);
    for (int i = 0; i < 6; ++i) {
        img[kNotAllowedPairs + i * 2] = kNotAllowed[i][0];
        img[kNotAllowedPairs + i * 2 + 1] = kNotAllowed[i][1];
    }

    for (int i = 0; i < 13; ++i)
        PutU16(img, kCycleRateCoefficients + i * 2, static_cast<uint16_t>(kCycleRates[i]));
    return img;
}

}  // namespace

constexpr std::array<uint8_t, kSize> kConfigRom = Build();

}  // namespace rom
