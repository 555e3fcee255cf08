// The configuration ROM block: one constant byte image read by offset. Every default
// block in it is followed by its 16-bit checksum (0xFFFF plus the sum of its bytes).
#pragma once

#include <array>
#include <cstdint>

namespace rom {

// Byte offsets into the block.
constexpr int kRelayTable = 0;             // 11 rows x 16 outputs: relay number or 0xFF
constexpr int kConfigVersion = 176;        // configuration-data version, 2 bytes (3, 0)
constexpr int kTestModeFlag = 180;         // moving past the item list enters the output test
constexpr int kAbsoluteMinSetpoint = 182;  // u16, 40.0 F
constexpr int kAbsoluteMaxSetpoint = 184;  // u16, 99.0 F
// Control-loop tuning (186..233). Each table is three signed bytes, one per tuning set 1..3.
constexpr int kKp1 = 186;
constexpr int kKp2 = 189;
constexpr int kKi = 192;
constexpr int kKiOver = 195;
constexpr int kOvershoot = 198;
constexpr int kHeatStage2Offset = 201;
constexpr int kHeatStage3Extra = 204;
constexpr int kCoolStage2Offset = 207;
constexpr int kCoolStage3Extra = 210;
constexpr int kHeatPumpAuxOffset = 213;
constexpr int kStageUpDelay = 216;           // seconds
constexpr int kNonCompressorMinOff = 217;    // minutes
constexpr int kMinOnTime = 218;              // minutes
constexpr int kRecoveryLeadTime = 220;       // s16, sixteenths of a minute
constexpr int kDaylightSavingRules = 234;    // five {month, weekday code} pairs
constexpr int kCalibrationDefault = 244;     // s16 + checksum
constexpr int kClockTrimDefault = 248;       // u8 + checksum
constexpr int kDayCountDefault = 252;        // u16 + checksum
constexpr int kWeekScheduleDefault = 256;    // 224 bytes + checksum
constexpr int kUserSettingsDefault = 482;    // 32 bytes + checksum
constexpr int kParameterLimits = 516;        // 44 x {level bits, minimum, maximum}
constexpr int kParameterDefaults = 652;      // parameters 4..43 + checksum
constexpr int kNotAllowedCount = 694;        // u16 count, then {parameter, value} pairs
constexpr int kNotAllowedPairs = 696;
constexpr int kCycleRateCoefficients = 708;  // 13 x s16 (continues the tuning constants)
constexpr int kSize = 734;

extern const std::array<uint8_t, kSize> kConfigRom;

// Readers of the block by offset; multi-byte values are little-endian.
inline uint8_t ReadU8(int offset) {
    return kConfigRom[offset];
}
inline int8_t ReadS8(int offset) {
    return static_cast<int8_t>(kConfigRom[offset]);
}
inline uint16_t ReadU16(int offset) {
    return static_cast<uint16_t>(kConfigRom[offset] | (kConfigRom[offset + 1] << 8));
}
inline int16_t ReadS16(int offset) {
    return static_cast<int16_t>(ReadU16(offset));
}
inline const uint8_t* Bytes(int offset) { return kConfigRom.data() + offset; }

// Tuning table lookup for tuning set 1..3.
inline int8_t Tuning(int table, uint8_t set) {
    return ReadS8(table + set - 1);
}

}  // namespace rom
