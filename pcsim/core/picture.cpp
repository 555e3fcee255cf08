/*
 * Holds 32-bit pictures in memory and does area arithmetic on them. Every block copy goes through
 * one Clip and Blit path, so copies may hang over any edge. ScaleUp repeats pixels by a whole
 * factor. QuarterScaler works out once, for rows and columns, which source pixels each output
 * pixel takes and by how much. Draw can then repaint any part of the enlargement from those
 * tables, and Cover maps a changed source area to the output pixels that show it.
 */
#include "core/picture.h"

#include <algorithm>

// A negative size becomes 0, giving an empty picture.
Picture::Picture(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

// {0,0,2,2} and {5,5,1,1} give {0,0,6,6}; an area with no width or height is ignored.
Area Union(Area a, Area b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// Areas that only touch or do not meet give the all-zero area.
Area Intersection(Area a, Area b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

// The result always has the area's size; any part outside this picture keeps the constructor's
// black fill.
Picture Picture::Crop(Area area) const {
    Picture out(area.width, area.height);
    CopyBlock(out, 0, 0, *this, area);
    return out;
}

namespace {

// The overlap of a block with both pictures: where to read, where to write, how much.
struct Span {
    int sx, sy, dx, dy, width, height;
};

// A block from {-3,0,10,5} to dx 0 becomes sx 0, dx 3, width 7, and is then cut again by both
// pictures' right and bottom edges. Returns false when nothing is left to copy.
bool Clip(const Picture& dst, int dx, int dy, const Picture& src, Area from, Span& span) {
    int sx = from.x, sy = from.y, w = from.width, h = from.height;
    // Clip the source block to the source picture, moving the destination along.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    w = std::min(w, src.width() - sx);
    h = std::min(h, src.height() - sy);
    // Then to the destination picture.
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min(w, dst.width() - dx);
    h = std::min(h, dst.height() - dy);
    if (w <= 0 || h <= 0) return false;
    span = {sx, sy, dx, dy, w, h};
    return true;
}

template <typename Combine>
void Blit(Picture& dst, int dx, int dy, const Picture& src, Area from, Combine combine) {
    Span s{};
    if (!Clip(dst, dx, dy, src, from, s)) return;
    for (int j = 0; j < s.height; ++j) {
        const Pixel* in = src.row(s.sy + j) + s.sx;
        Pixel* out = dst.row(s.dy + j) + s.dx;
        for (int i = 0; i < s.width; ++i) combine(out[i], in[i]);
    }
}

}  // namespace

void CopyBlock(Picture& dst, int dx, int dy, const Picture& src, Area from) {
    Blit(dst, dx, dy, src, from, [](Pixel& d, Pixel s) { d = s; });
}

void AndBlock(Picture& dst, int dx, int dy, const Picture& src, Area from) {
    // Alpha is forced back to 0xFF so the result stays opaque.
    Blit(dst, dx, dy, src, from, [](Pixel& d, Pixel s) { d = (d & s) | 0xFF000000u; });
}

void CopyBlockTransparent(Picture& dst, int dx, int dy, const Picture& src, Area from,
                          uint32_t transparent) {
    // Only RGB is compared, so the alpha in `transparent` and in source pixels does not matter.
    const uint32_t key = transparent & 0x00FFFFFFu;
    Blit(dst, dx, dy, src, from, [key](Pixel& d, Pixel s) {
        if (RgbOf(s) != key) d = s;
    });
}

Picture ScaleUp(const Picture& src, int factor) {
    // A factor of 0 or less also returns an unchanged copy.
    if (factor <= 1) return src;
    Picture out(src.width() * factor, src.height() * factor);
    for (int y = 0; y < out.height(); ++y) {
        const Pixel* in = src.row(y / factor);
        Pixel* o = out.row(y);
        for (int x = 0; x < out.width(); ++x) o[x] = in[x / factor];
    }
    return out;
}

// What one output pixel of a resampled line covers: source pixels and their shares. Output
// pixel i spans [i * in, (i + 1) * in) and source pixel j [j * out, (j + 1) * out), in units
// of 1 / (in * out) of the line, so each output pixel's shares add up to `in`.
QuarterScaler::Line QuarterScaler::Shares(int in, int out) {
    // With in 4 and out 5 (1.25x): output 0 spans [0,4) and takes {0,4}. Output 1 spans [4,8) and
    // takes {0,1} and {1,3}. Each output pixel's weights add up to 4. `first` ends with a
    // sentinel, so it has out + 1 entries.
    Line line;
    line.first.reserve(static_cast<size_t>(out) + 1);
    for (int i = 0; i < out; ++i) {
        line.first.push_back(static_cast<uint32_t>(line.shares.size()));
        const int64_t from = int64_t{i} * in;
        const int64_t to = from + in;
        // Starts at the source pixel holding `from` and stops once a source pixel begins at or
        // past `to`, or the line ends.
        for (auto j = static_cast<int>(from / out); j < in && int64_t{j} * out < to; ++j) {
            const int64_t overlap =
                std::min<int64_t>(to, int64_t{j + 1} * out) - std::max<int64_t>(from, int64_t{j} * out);
            if (overlap > 0) line.shares.push_back({j, static_cast<uint32_t>(overlap)});
        }
    }
    line.first.push_back(static_cast<uint32_t>(line.shares.size()));
    return line;
}

QuarterScaler::QuarterScaler(int width, int height, int quarters)
    : width_(width), height_(height), quarters_(quarters),
      outWidth_(ScaledLength(width, quarters)), outHeight_(ScaledLength(height, quarters)) {
    // Whole factors and empty sizes build no tables; Draw and ScaleByQuarters repeat pixels for
    // whole factors instead.
    if (quarters_ % kQuartersPerWhole == 0 || width <= 0 || height <= 0) return;
    across_ = Shares(width_, outWidth_);
    down_ = Shares(height_, outHeight_);
}

Picture ScaleByQuarters(const Picture& src, int quarters) {
    if (quarters % kQuartersPerWhole == 0) return ScaleUp(src, quarters / kQuartersPerWhole);
    const QuarterScaler scaler(src.width(), src.height(), quarters);
    Picture out(scaler.width(), scaler.height());
    scaler.Draw(src, out.bounds(), out);
    return out;
}

void QuarterScaler::Draw(const Picture& src, Area area, Picture& out) const {
    area = Intersection(area, out.bounds());
    // `area` is first clipped to `out`, so rows and columns outside it are never indexed in the
    // tables.
    if (src.empty() || area.width <= 0 || area.height <= 0) return;
    if (quarters_ % kQuartersPerWhole == 0) {
        const int factor = quarters_ / kQuartersPerWhole;
        for (int y = area.y; y < area.y + area.height; ++y) {
            const Pixel* in = src.row(y / factor);
            Pixel* o = out.row(y);
            for (int x = area.x; x < area.x + area.width; ++x) o[x] = in[x / factor];
        }
        return;
    }
    // Row weights add up to height_ and column weights to width_, so every output pixel's total
    // weight is width_ * height_. Adding half of it before dividing rounds each channel to the
    // nearest value.
    const uint64_t whole = uint64_t{static_cast<uint32_t>(width_)} * static_cast<uint32_t>(height_);
    for (int y = area.y; y < area.y + area.height; ++y) {
        Pixel* o = out.row(y);
        const Share* rowsFrom = down_.shares.data() + down_.first[static_cast<size_t>(y)];
        const Share* rowsTo = down_.shares.data() + down_.first[static_cast<size_t>(y) + 1];
        for (int x = area.x; x < area.x + area.width; ++x) {
            const Share* columnsFrom = across_.shares.data() + across_.first[static_cast<size_t>(x)];
            const Share* columnsTo = across_.shares.data() + across_.first[static_cast<size_t>(x) + 1];
            uint64_t sum[4] = {};
            for (const Share* row = rowsFrom; row != rowsTo; ++row) {
                const Pixel* in = src.row(row->source);
                for (const Share* column = columnsFrom; column != columnsTo; ++column) {
                    const uint64_t weight = uint64_t{row->weight} * column->weight;
                    const Pixel p = in[column->source];
                    // All four bytes, alpha included, are averaged separately.
                    for (int c = 0; c < 4; ++c) sum[c] += weight * ((p >> (8 * c)) & 0xFFu);
                }
            }
            Pixel p = 0;
            for (int c = 0; c < 4; ++c) p |= static_cast<Pixel>((sum[c] + whole / 2) / whole) << (8 * c);
            o[x] = p;
        }
    }
}

// With width 4 enlarged to 5, changed x 1 width 1 gives first 1*5/4 = 1 and end (10+3)/4 = 3, so
// output pixels 1 and 2. Output pixel 3, spanning [12,16), misses source 1's span [5,10). An empty
// change gives the all-zero area.
Area QuarterScaler::Cover(Area changed) const {
    if (width_ <= 0 || height_ <= 0 || changed.width <= 0 || changed.height <= 0) return {};
    // Output pixel i spans [i * in, (i + 1) * in) in units where source pixel j spans
    // [j * out, (j + 1) * out): those that meet [from * out, to * out).
    const auto first = [](int64_t from, int64_t in, int64_t out) { return from * out / in; };
    const auto end = [](int64_t to, int64_t in, int64_t out) { return (to * out + in - 1) / in; };
    const int64_t x0 = first(changed.x, width_, outWidth_), x1 = end(changed.x + changed.width, width_, outWidth_);
    const int64_t y0 = first(changed.y, height_, outHeight_),
                  y1 = end(changed.y + changed.height, height_, outHeight_);
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}
