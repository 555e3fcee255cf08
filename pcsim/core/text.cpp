/*
 * Measures and draws lines of printable ASCII with the font embedded in the program, using
 * stb_truetype. Font() parses the embedded file once, on first use. Glyphs(pixels) rasterises the
 * whole 32..126 range the first time a size is asked for and keeps it for the rest of the process.
 * TextWidth and DrawText both look characters up through GlyphOf and step by the same rounded
 * advances, so a measured width and a drawn line agree. Each glyph is alpha-blended over the
 * Picture one colour channel at a time.
 */
#include "core/text.h"

#include <array>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/embedded_files.h"

// stb's rasteriser, built here and private to this file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {

constexpr char kFontName[] = "DejaVuSans.ttf";
// The glyph array runs from kFirstChar to kLastChar, 95 entries, and the index is the code minus
// 32.
constexpr int kFirstChar = 32;  // printable ASCII
constexpr int kLastChar = 126;

struct Glyph {
    // Stored row by row: the coverage at column i of row j is at j * width + i.
    std::vector<uint8_t> coverage;  // width x height, 0..255
    int width = 0, height = 0;
    // These come from stb's offsets with y growing downward, so top is negative for ink above the
    // baseline.
    int left = 0, top = 0;  // from the pen position on the baseline
    int advance = 0;
};

struct GlyphSet {
    // The font's ascent in whole pixels; DrawText adds it to y so that y names the top of the
    // line, not the baseline.
    int ascent = 0;
    std::array<Glyph, kLastChar - kFirstChar + 1> glyphs;
};

const stbtt_fontinfo& Font() {
    // The lambda runs once, on the first call. If it throws, the static is not initialised, and
    // the next call tries again. stb reads the font's bytes in place through file.data.
    static const stbtt_fontinfo info = [] {
        const FontFile file = BuiltInFont();
        stbtt_fontinfo font;
        if (!stbtt_InitFont(&font, file.data, stbtt_GetFontOffsetForIndex(file.data, 0)))
            throw std::runtime_error(std::string("built-in font ") + kFontName + " is damaged");
        return font;
    }();
    return info;
}

int Nearest(float v) {
    // Rounds halves away from zero: 2.5 gives 3, -2.5 gives -3, -2.4 gives -2.
    return v >= 0 ? static_cast<int>(v + 0.5f) : -static_cast<int>(-v + 0.5f);
}

// The first call for a size rasterises all 95 glyphs at stb's pixel-height scale and caches them.
// std::map keeps its elements in place when others are inserted, so references returned earlier
// stay valid.
const GlyphSet& Glyphs(int pixels) {
    static std::map<int, GlyphSet> sets;
    const auto found = sets.find(pixels);
    if (found != sets.end()) return found->second;
    const stbtt_fontinfo& font = Font();
    const float scale = stbtt_ScaleForPixelHeight(&font, static_cast<float>(pixels));
    GlyphSet set;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    set.ascent = Nearest(static_cast<float>(ascent) * scale);
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        Glyph& g = set.glyphs[static_cast<size_t>(c - kFirstChar)];
        int advance = 0, bearing = 0;
        // Advances are scaled and rounded one glyph at a time, and no kerning is applied, so a
        // line's width is a plain sum of these rounded values.
        stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
        g.advance = Nearest(static_cast<float>(advance) * scale);
        unsigned char* bitmap =
            stbtt_GetCodepointBitmap(&font, scale, scale, c, &g.width, &g.height, &g.left, &g.top);
        // stb returns null for a glyph with no ink, such as the space. That glyph keeps an empty
        // coverage and contributes only its advance.
        if (bitmap != nullptr) {
            g.coverage.assign(bitmap, bitmap + static_cast<size_t>(g.width) * g.height);
            // The bitmap was allocated by stb, so it goes back through stb's own free, with no
            // user data, once it has been copied.
            stbtt_FreeBitmap(bitmap, nullptr);
        }
    }
    return sets.emplace(pixels, std::move(set)).first->second;
}

const Glyph& GlyphOf(const GlyphSet& set, char c) {
    // The cast to unsigned char keeps bytes 128..255 positive so they fall to '?'. A two-byte
    // UTF-8 character therefore draws as two question marks.
    const int code = static_cast<unsigned char>(c);
    const int shown = code >= kFirstChar && code <= kLastChar ? code : '?';
    return set.glyphs[static_cast<size_t>(shown - kFirstChar)];
}

uint32_t Blend(uint32_t under, uint32_t over, uint32_t alpha) {
    // Rounded (over*alpha + under*(255-alpha)) / 255. Alpha 0 gives under and alpha 255 gives over
    // exactly. With under 0, over 255 and alpha 128: (32640 + 127) / 255 = 128.
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

}  // namespace

FontFile BuiltInFont() {
    // Looks the font up by name in the embedded files and throws when it is not among them, so a
    // build without it fails at the first text drawn.
    for (int i = 0; i < kEmbeddedFileCount; ++i)
        if (std::strcmp(kEmbeddedFiles[i].name, kFontName) == 0)
            return {kEmbeddedFiles[i].data, kEmbeddedFiles[i].size};
    throw std::runtime_error(std::string("built-in font ") + kFontName + " is missing");
}

int TextWidth(std::string_view text, int pixels) {
    const GlyphSet& set = Glyphs(pixels);
    int width = 0;
    // Sums advances only. Ink that a glyph's bearing or bitmap puts past its advance is not
    // counted.
    for (const char c : text) width += GlyphOf(set, c).advance;
    return width;
}

void DrawText(Picture& picture, int x, int y, std::string_view text, int pixels, Pixel colour) {
    const GlyphSet& set = Glyphs(pixels);
    // The baseline is y plus the rounded ascent, and each glyph's rows are placed relative to it.
    const int baseline = y + set.ascent;
    for (const char c : text) {
        const Glyph& g = GlyphOf(set, c);
        for (int j = 0; j < g.height; ++j) {
            const int py = baseline + g.top + j;
            // Rows and pixels that fall outside the picture are skipped one at a time, so text
            // that is partly off the picture still draws its visible part.
            if (py < 0 || py >= picture.height()) continue;
            for (int i = 0; i < g.width; ++i) {
                const int px = x + g.left + i;
                const uint32_t alpha = g.coverage[static_cast<size_t>(j) * g.width + i];
                if (px < 0 || px >= picture.width() || alpha == 0) continue;
                const Pixel under = picture.at(px, py);
                const uint32_t r = Blend((under >> 16) & 0xFF, (colour >> 16) & 0xFF, alpha);
                const uint32_t gr = Blend((under >> 8) & 0xFF, (colour >> 8) & 0xFF, alpha);
                const uint32_t b = Blend(under & 0xFF, colour & 0xFF, alpha);
                // Each channel is blended on its own. The result is always written fully opaque,
                // whatever alpha the pixel underneath had.
                picture.set(px, py, 0xFF000000u | (r << 16) | (gr << 8) | b);
            }
        }
        // The pen advances even for glyphs that were entirely clipped, so a line starting left of
        // the picture keeps its letters in place.
        x += g.advance;
    }
}
