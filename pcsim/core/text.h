// Text in our pictures: DejaVu Sans, built into the program, drawn with stb's TrueType
// rasteriser (the chart's labels). The same text at the same size gives the same pixels on
// every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/picture.h"

// The font file built into the program (the window's panel uses it too).
struct FontFile {
    const uint8_t* data;
    size_t size;
};
FontFile BuiltInFont();

// The width in pixels of a line of text at a height of `pixels` (the font's ascent plus
// descent). Characters outside printable ASCII are drawn as '?'.
int TextWidth(std::string_view text, int pixels);
// Draws a line of text with its top-left corner at (x, y), blended over the picture.
void DrawText(Picture& picture, int x, int y, std::string_view text, int pixels, Pixel colour);
