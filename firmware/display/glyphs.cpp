/*
 * Draws a glyph by lighting the segments its strokes map to in one digit position, optionally
 * adding each to the blink list.
 */
#include "display/glyphs.h"

#include "device.h"
#include "display/segment_map.h"

void DrawGlyph(Device& dev, const DigitPosition& position, uint8_t glyph, bool blink) {
    if (glyph >= kGlyphCount) return;
    const Glyph& g = GlyphFont[glyph];
    for (uint8_t i = 0; i < g.strokeCount && i < kStrokesPerDigit; ++i) {
        const uint32_t segment = position.segment[g.strokes[i]];
        SetSegment(dev, segment);
        if (blink) BlinkSegment(dev, segment, true);
    }
}
