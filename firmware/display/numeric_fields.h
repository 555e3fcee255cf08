// Numbers on the LCD: the two temperature fields, the four small digits (times, counts,
// hexadecimal words) and the heat/cool set point with its label. Every operation only adds
// segments to the map (and, when asked, to the blink list).
#pragma once

#include <cstdint>

struct Device;

// Value kinds. For temperatures callers pass parameter 36 (0 F, 1 C) as the kind.
constexpr uint8_t kKindFahrenheit = 0;  // whole degrees F
constexpr uint8_t kKindCelsius = 1;     // degrees C to the half degree
constexpr uint8_t kKindPlain = 2;       // a signed number

// A value made ready for a field.
struct PreparedValue {
    uint8_t halfFlag = 0;     // Celsius only: 1 a whole degree, 2 a half degree
    uint8_t integerPart = 0;  // temperatures: whole degrees, without the sign
    uint16_t magnitude = 0;   // plain numbers: the number without its sign
    uint8_t valid = 0;        // 0 for NoValue
    uint8_t negative = 0;
};

// Rounds a temperature to whole degrees F (halves up) or to the nearest half degree C, or
// splits a plain number into sign and magnitude. -0.3 F rounds to 0 and is not negative.
PreparedValue PrepareValue(int16_t value, uint8_t kind);

// One temperature field (kSetpointField or kMainField). NoValue reads as two dashes. The
// main field shows -99..199 with its minus sign and leading "1"; the set-point field shows
// 0..99, and a negative number as a dash and at most 9.
void ShowNumber(Device& dev, int16_t value, uint8_t kind, uint8_t field, bool leadingZero,
                bool blink);
// Small digits 1..4, decimal or hexadecimal; the leading digits stay dark unless needed or
// leadingZeros is set.
void ShowFourDigits(Device& dev, int16_t value, bool leadingZeros, bool hexadecimal, bool blink);
// Two two-digit numbers in the small digits (outside 0..99 taken as 0); the first digit of
// a number below 10 shows 0 only on the 24-hour clock.
void ShowPair(Device& dev, int8_t first, int8_t second, bool colon, bool blink);
// A time of day in the clock format of parameter 6; a negative hour (clock not set) reads
// as four dashes.
void ShowTime(Device& dev, int8_t hour, int8_t minute, bool blink);
// "Hold Until" with a number of days ("Days"), or with a time of day when days is 0.
void ShowHoldUntil(Device& dev, int16_t timeWord, int16_t days, bool blink);
// One of the two set points in the set-point field, labelled "Heat" or "Cool" when the
// equipment both heats and cools. While it blinks in Auto changeover, the other set point's
// word and arrow tell whether the deadband pushed it.
void ShowSetPoint(Device& dev, int16_t heat, int16_t cool, bool showCool, bool blink);
// Light and blink (deadbandNotice set) or darken and stop blinking the word and arrow of
// the set point the edited one pushes.
void MarkPushedHeat(Device& dev);
void MarkPushedCool(Device& dev);
