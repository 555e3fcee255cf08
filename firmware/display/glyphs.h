// The seven-stroke font: digits, hexadecimal letters, the dash and a few letters.
#pragma once

#include <cstdint>

#include "display/lcd_panel.h"

struct Device;

// Byte 0 is the stroke count (1..7), bytes 1..7 stroke identifiers; the bytes after the
// last stroke repeat it.
struct Glyph {
    uint8_t strokeCount;
    uint8_t strokes[kStrokesPerDigit];
};

constexpr int kGlyphCount = 20;

// Glyphs 0..15 double as the hexadecimal digits.
namespace glyph {
constexpr uint8_t A = 10;
constexpr uint8_t b = 11;
constexpr uint8_t C = 12;
constexpr uint8_t d = 13;
constexpr uint8_t E = 14;
constexpr uint8_t F = 15;
constexpr uint8_t t = 16;
constexpr uint8_t Dash = 17;  // an absent value, and the set-point field's minus sign
constexpr uint8_t L = 18;
constexpr uint8_t r = 19;
}  // namespace glyph

inline constexpr Glyph GlyphFont[kGlyphCount] = {
    {6, {0, 1, 2, 4, 5, 6, 6}},  // 0, also the letter O
    {2, {2, 5, 5, 5, 5, 5, 5}},  // 1
    {5, {1, 2, 3, 4, 6, 6, 6}},  // 2
    {5, {1, 2, 3, 5, 6, 6, 6}},  // 3
    {4, {0, 2, 3, 5, 5, 5, 5}},  // 4
    {5, {0, 1, 3, 5, 6, 6, 6}},  // 5, also the letter S
    {6, {0, 1, 3, 4, 5, 6, 6}},  // 6
    {3, {1, 2, 5, 5, 5, 5, 5}},  // 7
    {7, {0, 1, 2, 3, 4, 5, 6}},  // 8
    {6, {0, 1, 2, 3, 5, 6, 6}},  // 9
    {6, {0, 1, 2, 3, 4, 5, 5}},  // A
    {5, {0, 3, 4, 5, 6, 6, 6}},  // b
    {4, {0, 1, 4, 6, 6, 6, 6}},  // C
    {5, {2, 3, 4, 5, 6, 6, 6}},  // d
    {5, {0, 1, 3, 4, 6, 6, 6}},  // E
    {4, {0, 1, 3, 4, 4, 4, 4}},  // F
    {4, {0, 3, 4, 6, 6, 6, 6}},  // t
    {1, {3, 3, 3, 3, 3, 3, 3}},  // -
    {3, {0, 4, 6, 6, 6, 6, 6}},  // L
    {2, {3, 4, 4, 4, 4, 4, 4}},  // r
};

// What each glyph reads as, for anything that reads the LCD back as text.
inline constexpr char GlyphCharacter[kGlyphCount + 1] = "0123456789AbCdEFt-Lr";

// Lights the glyph's strokes in the digit position, adding each to the blink list when
// blink is set. Never clears: strokes already lit there stay lit. Unknown glyphs draw nothing.
void DrawGlyph(Device& dev, const DigitPosition& position, uint8_t glyph, bool blink);
