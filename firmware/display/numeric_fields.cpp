/*
 * Turns raw values into digit segments. PrepareValue splits a value into sign, whole part and half
 * flag. ShowNumber then fits it into the main or set-point field within that field's range.
 * ShowFourDigits and ShowPair fill the small digits, which ShowTime and ShowHoldUntil use.
 * ShowSetPoint labels one set point and, in Auto changeover, has MarkPushed flag the other one.
 */
#include "display/numeric_fields.h"

#include "config/parameters.h"
#include "device.h"
#include "display/glyphs.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"
#include "schedule/setpoint_limits.h"
#include "shared.h"

namespace {

// The segment is lit before it joins the blink list, so the first toggle by BlinkTask darkens it.
void LightSegment(Device& dev, uint32_t segment, bool blink) {
    SetSegment(dev, segment);
    if (blink) BlinkSegment(dev, segment, true);
}

// Index 0 is the leftmost small digit and 3 the rightmost, since ShowFourDigits puts its highest
// place at 0.
const DigitPosition& SmallDigit(int i) {
    return DigitPositions[digit::Small1 + i];
}

bool TwentyFourHourClock(const Device& dev) {
    return GetParameter(dev, param::ClockFormat) == 24;
}

void MarkPushed(Device& dev, uint32_t word, uint32_t arrow) {
    if (dev.ui.deadbandNotice) {
        LightSegment(dev, word, true);
        LightSegment(dev, arrow, true);
    } else {
        ClearSegment(dev, word);
        ClearSegment(dev, arrow);
        BlinkSegment(dev, word, false);
        BlinkSegment(dev, arrow, false);
    }
}

}  // namespace

PreparedValue PrepareValue(int16_t value, uint8_t kind) {
    PreparedValue p;
    if (value == NoValue) return p;
    p.valid = 1;
    // The magnitude is taken in 32 bits so that -32768 negates without overflow.
    const int32_t magnitude = value < 0 ? -static_cast<int32_t>(value) : value;
    if (kind == kKindFahrenheit) {
        // Whole degrees, halves up; the sign only when the rounded degrees are not 0.
        const int32_t degrees = (magnitude + 128) >> 8;
        // Temperatures carry 256 steps per degree. For example, 6784 gives (6784 + 128) >> 8 = 27,
        // and -77 gives 0, which leaves negative at 0.
        p.integerPart = U8(degrees);
        p.negative = value < 0 && degrees > 0 ? 1 : 0;
    } else if (kind == kKindCelsius) {
        int32_t c = toCelsiusHalf(value, true);
        if (c < 0) {
            c = -c;
            p.negative = 1;
        }
        // The high bits give the whole degrees and any nonzero low byte marks a half. For example,
        // 0x1680 gives 22 with halfFlag 2.
        p.integerPart = U8(c >> 8);
        p.halfFlag = (c & 0xFF) != 0 ? 2 : 1;
    } else {
        p.magnitude = U16(magnitude);
        p.negative = value < 0 ? 1 : 0;
    }
    return p;
}

void ShowNumber(Device& dev, int16_t value, uint8_t kind, uint8_t field, bool leadingZero,
                bool blink) {
    const bool mainField = field == kMainField;
    const NumberField& f = NumberFields[mainField ? kMainField : kSetpointField];
    const PreparedValue p = PrepareValue(value, kind);
    if (!p.valid) {
        DrawGlyph(dev, f.ones, glyph::Dash, blink);
        DrawGlyph(dev, f.tens, glyph::Dash, blink);
        return;
    }
    const bool temperature = kind == kKindFahrenheit || kind == kKindCelsius;
    if (kind == kKindCelsius) {
        // halfFlag 1 picks the whole-degree tenths segment and 2 the half-degree one; the common
        // segment goes with either.
        const uint32_t tenths = p.halfFlag == 1 ? f.tenthsWhole : f.tenthsHalf;
        SetSegment(dev, f.tenthsCommon);
        SetSegment(dev, tenths);
        if (blink) {
            BlinkSegment(dev, tenths, true);
            BlinkSegment(dev, f.tenthsCommon, true);
        }
    }
    uint32_t n = temperature ? p.integerPart : p.magnitude;
    if (mainField) {
        // A negative number above 99 clamps to 99 and reads -99. A positive one drops 100 and
        // lights the leading 1, so 150 reads 1 5 0 and 250 reads 199.
        if (n > 99) {
            if (p.negative) {
                n = 99;
            } else {
                n -= 100;
                LightSegment(dev, seg::MainLeadingOne, blink);
                if (n > 99) n = 99;  // the field ends at 199
            }
            if (n < 10) DrawGlyph(dev, f.tens, 0, blink);  // 105 reads 1 0 5, not 1 _ 5
        }
        if (p.negative) SetSegment(dev, seg::MainMinus);  // the sign never blinks
    } else {
        // With leadingZero false, -12 becomes 9 with a dash in the tens place, and 120 reads 99.
        if (n > 99) n = 99;
        if (p.negative) {
            // No minus sign in this field: a dash stands in the tens place.
            if (n > 9) n = 9;
            DrawGlyph(dev, f.tens, glyph::Dash, blink);
        }
    }
    // The tens digit is drawn only from 10 up or with leadingZero, so 7 reads _ 7.
    if (n > 9 || leadingZero) DrawGlyph(dev, f.tens, U8(n / 10), blink);
    DrawGlyph(dev, f.ones, U8(n % 10), blink);
}

void ShowFourDigits(Device& dev, int16_t value, bool leadingZeros, bool hexadecimal, bool blink) {
    // The uint16_t cast wraps negatives: -1 becomes 65535, and decimal shows only 5535.
    const uint32_t n = static_cast<uint16_t>(value);
    const uint32_t base = hexadecimal ? 16 : 10;
    uint32_t place = base * base * base;
    for (int i = 0; i < 4; ++i, place /= base) {
        const bool rightmost = i == 3;
        // A digit shows once the value reaches its place, so inner zeros stay: 1005 reads 1 0 0 5
        // and 42 reads _ _ 4 2.
        if (rightmost || leadingZeros || n >= place)
            DrawGlyph(dev, SmallDigit(i), U8((n / place) % base), blink);
    }
}

void ShowPair(Device& dev, int8_t first, int8_t second, bool colon, bool blink) {
    const uint8_t a = first < 0 || first > 99 ? 0 : static_cast<uint8_t>(first);
    const uint8_t b = second < 0 || second > 99 ? 0 : static_cast<uint8_t>(second);
    // 9:05 reads _ 9 0 5 on a 12-hour clock and 0 9 0 5 on a 24-hour clock.
    if (a > 9)
        DrawGlyph(dev, SmallDigit(0), a / 10, blink);
    else if (TwentyFourHourClock(dev))
        DrawGlyph(dev, SmallDigit(0), 0, blink);
    DrawGlyph(dev, SmallDigit(1), a % 10, blink);
    DrawGlyph(dev, SmallDigit(2), b / 10, blink);
    DrawGlyph(dev, SmallDigit(3), b % 10, blink);
    if (colon) SetSegment(dev, seg::TimeColon);  // the colon never blinks
}

void ShowTime(Device& dev, int8_t hour, int8_t minute, bool blink) {
    if (hour < 0) {
        // The dashes are drawn steady and without colon or AM/PM.
        for (int i = 0; i < 4; ++i) DrawGlyph(dev, SmallDigit(i), glyph::Dash, false);
        return;
    }
    int32_t h = hour;
    // Hours 0..11 light AM and 12..23 light PM. For example, 0 reads 12 AM, 12 reads 12 PM and 15
    // reads 3 PM.
    if (GetParameter(dev, param::ClockFormat) == 12) {
        LightSegment(dev, h <= 11 ? seg::Am : seg::Pm, blink);
        if (h > 12) h -= 12;
        if (h == 0) h = 12;
    }
    ShowPair(dev, S8(h), minute, true, blink);
}

void ShowHoldUntil(Device& dev, int16_t timeWord, int16_t days, bool blink) {
    if (days != 0) {
        ShowFourDigits(dev, days, false, false, blink);
        SetSegment(dev, seg::Days);
    } else {
        ShowTime(dev, TimeWordHour(timeWord), S8(TimeWordMinute(timeWord)), blink);
    }
    SetSegment(dev, seg::HoldUntil);
}

void ShowSetPoint(Device& dev, int16_t heat, int16_t cool, bool showCool, bool blink) {
    // The display-scale parameter is used directly as the value kind.
    ShowNumber(dev, showCool ? cool : heat, GetParameter(dev, param::DisplayScale), kSetpointField,
               false, blink);
    if (HasCooling(dev) && HeatKind(dev) != 0)
        SetSegment(dev, showCool ? seg::EquipmentCool : seg::EquipmentHeat);
    // Editing cool marks heat's word and arrow, and editing heat marks cool's.
    if (GetParameter(dev, param::AutoChangeover) != 0 && blink) {
        if (showCool)
            MarkPushedHeat(dev);
        else
            MarkPushedCool(dev);
    }
}

void MarkPushedHeat(Device& dev) {
    MarkPushed(dev, seg::EquipmentHeat, seg::HeatArrow);
}
void MarkPushedCool(Device& dev) {
    MarkPushed(dev, seg::EquipmentCool, seg::CoolArrow);
}
