// Reading the LCD back as a user would: words, digits and times, whatever phase the
// blinking segments are in.
#pragma once

#include <cstdint>
#include <string>

#include "device.h"
#include "display/glyphs.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"

// Lit now, or blinking (and so lit every other tick).
inline bool Shown(const Device& dev, uint32_t segment) {
    if (TestSegment(dev, segment)) return true;
    for (const uint32_t entry : dev.display.BlinkList)
        if (entry == segment) return true;
    return false;
}

inline bool Blinks(const Device& dev, uint32_t segment) {
    for (const uint32_t entry : dev.display.BlinkList)
        if (entry == segment) return true;
    return false;
}

// The character a digit position shows: ' ' when dark, '?' for strokes no glyph makes.
inline char ReadDigit(const Device& dev, uint8_t position) {
    const DigitPosition& p = DigitPositions[position];
    uint8_t shown = 0;
    for (int s = 0; s < kStrokesPerDigit; ++s)
        if (Shown(dev, p.segment[s])) shown = static_cast<uint8_t>(shown | (1u << s));
    if (shown == 0) return ' ';
    for (int g = 0; g < kGlyphCount; ++g) {
        uint8_t strokes = 0;
        for (int i = 0; i < GlyphFont[g].strokeCount; ++i)
            strokes = static_cast<uint8_t>(strokes | (1u << GlyphFont[g].strokes[i]));
        if (strokes == shown) return GlyphCharacter[g];
    }
    return '?';
}

inline std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A temperature field: sign or leading one, two digits and the half-degree tenths,
// for example "69", "1 5", "21.5", "- 3".
inline std::string ReadField(const Device& dev, uint8_t field) {
    const bool main = field == kMainField;
    std::string text;
    if (main && Shown(dev, seg::MainMinus)) text += '-';
    if (main && Shown(dev, seg::MainLeadingOne)) text += '1';
    text += ReadDigit(dev, main ? digit::MainTens : digit::SetpointTens);
    text += ReadDigit(dev, main ? digit::MainOnes : digit::SetpointOnes);
    const NumberField& f = NumberFields[main ? kMainField : kSetpointField];
    if (Shown(dev, f.tenthsCommon)) text += Shown(dev, f.tenthsHalf) ? ".5" : ".0";
    return Trim(text);
}

// The four small digits, with the colon when lit: "1:00", "2008", "12:45".
inline std::string ReadSmallDigits(const Device& dev) {
    std::string text;
    text += ReadDigit(dev, digit::Small1);
    text += ReadDigit(dev, digit::Small2);
    if (Shown(dev, seg::TimeColon)) text += ':';
    text += ReadDigit(dev, digit::Small3);
    text += ReadDigit(dev, digit::Small4);
    return Trim(text);
}
