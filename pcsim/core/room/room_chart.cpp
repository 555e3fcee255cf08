/*
 * Renders a window of room history into a Picture, coordinates computed in integer arithmetic. It
 * clears the picture and lays out a plot box, leaving space for temperature labels on the left, a
 * legend row above, and three on/off bands and a time row below. It chooses a temperature range
 * from the samples shown, then draws in this order: the grid with its labels, the hour labels, the
 * bands, the stepped targets and the room line, and last the frame and legend. Plot turns a
 * sample's index and a 1/256 F temperature into pixel positions. DrawPanelChart only chooses which
 * window of samples to show.
 */
#include "core/room/room_chart.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "core/text.h"

namespace {

constexpr Pixel kBackground = OpaqueRgb(0xFF, 0xFF, 0xFF);
constexpr Pixel kFrame = OpaqueRgb(0x90, 0x90, 0x90);
constexpr Pixel kGrid = OpaqueRgb(0xE4, 0xE4, 0xE4);
constexpr Pixel kLabel = OpaqueRgb(0x40, 0x40, 0x40);
constexpr Pixel kRoomLine = OpaqueRgb(0x20, 0x20, 0x20);
constexpr Pixel kHeatColour = OpaqueRgb(0xD8, 0x50, 0x20);
constexpr Pixel kCoolColour = OpaqueRgb(0x20, 0x70, 0xD0);
constexpr Pixel kFanColour = OpaqueRgb(0x80, 0x80, 0x80);
constexpr Pixel kBandEmpty = OpaqueRgb(0xF2, 0xF2, 0xF2);
// Temperatures here are int16 values in 1/256 F, so whole degrees are multiplied by this: 60 F is
// 15360.
constexpr int kDegree = 256;  // 1/256 F

// The plot box in pixels, with the scales that map a sample index and a temperature into it.
struct Plot {
    int left, top, right, bottom;  // inclusive
    int32_t lo, hi;                // temperatures at the bottom and the top, 1/256 F
    size_t minutes;

    int X(size_t k) const {
        // Sample 0 lands on `left` and sample minutes-1 on `right`; the span of at least 1 keeps
        // the division defined. With 720 minutes and a width of 570, k=359 gives 359*570/719 = 284
        // after truncation.
        const int64_t span = static_cast<int64_t>(minutes > 1 ? minutes - 1 : 1);
        return left + static_cast<int>(static_cast<int64_t>(k) * (right - left) / span);
    }
    int Y(int32_t t) const {
        // The product is taken in 64 bits. The caller keeps hi above lo, so the division is
        // defined; t=lo maps to `bottom` and t=hi to `top`.
        const int64_t offset = static_cast<int64_t>(t - lo) * (bottom - top) / (hi - lo);
        return bottom - static_cast<int>(offset);
    }
};

bool Inside(const Plot& p, int x, int y) {
    return x >= p.left && x <= p.right && y >= p.top && y <= p.bottom;
}

// The rectangle is inclusive and clipped to the picture; a reversed range such as x0 > x1 draws
// nothing.
void Fill(Picture& picture, int x0, int y0, int x1, int y1, Pixel colour) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, picture.width() - 1);
    y1 = std::min(y1, picture.height() - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) picture.set(x, y, colour);
}

// A straight line, clipped to the plot, `thick` pixels from y downwards.
void Line(Picture& picture, const Plot& p, int x0, int y0, int x1, int y1, Pixel colour,
          int thick) {
    // Integer line walk: dx is positive and dy is kept negative, and `error` mixes the two. Each
    // step compares 2*error with both and moves in x, in y or in both. Both endpoints are drawn,
    // and the loop stops exactly on (x1, y1).
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int dy = -(y1 > y0 ? y1 - y0 : y0 - y1);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        // Thickness grows downwards from the line, and each pixel is clipped to the plot box, not
        // just to the picture.
        for (int t = 0; t < thick; ++t)
            if (Inside(p, x0, y0 + t)) picture.set(x0, y0 + t, colour);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// A target before the control loop's first run reads 0; no setpoint of the device is 0 F.
bool Plotted(int16_t target) {
    return target != 0;
}

bool Readable(int16_t t) {
    return !IsFaultyTemperature(t);
}

std::string TwoDigits(int v) {
    // Gives the last two decimal digits, zero-padded: 7 gives "07" and 13 gives "13".
    return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10);
}

}  // namespace

void DrawRoomChart(Picture& picture, const RoomHistory& history, size_t first, size_t minutes) {
    Fill(picture, 0, 0, picture.width() - 1, picture.height() - 1, kBackground);
    // A font of 14 for the 420-high file chart and 12 for the 200-high panel.
    const int font = picture.height() >= 300 ? 14 : 12;
    // `last` is clamped to what is stored; when `first` is past the end, count is 0 and the "no
    // minutes" note is drawn.
    const size_t last = std::min(history.size(), first + minutes);  // exclusive
    const size_t count = last > first ? last - first : 0;

    // Room for the labels: temperatures and band names on the left, times below, the legend
    // above; three bands of heating, cooling and fan under the plot.
    const int bandHeight = font / 2 + 1;
    const int labelWidth = std::max(TextWidth("100", font), TextWidth("heat", font)) + 8;
    Plot p{};
    p.left = labelWidth;
    p.top = font + 10;
    p.right = picture.width() - 10;
    // Below the plot: three bands, each bandHeight plus a 3 px gap, then the time row and a
    // margin. With font 12, bandHeight is 7, so 3*10+12+10 = 52, and a 200 px picture ends the
    // plot at row 147.
    p.bottom = picture.height() - 1 - (3 * (bandHeight + 3) + font + 10);
    // At least 2, so X always divides by a span of at least 1.
    p.minutes = std::max<size_t>(minutes, 2);

    // The temperature range: what is shown, on whole multiples of the grid step.
    int32_t lo = 60 * kDegree, hi = 80 * kDegree;
    bool any = false;
    const auto widen = [&](int16_t t) {
        if (!any) lo = hi = t;
        any = true;
        lo = std::min<int32_t>(lo, t);
        hi = std::max<int32_t>(hi, t);
    };
    for (size_t i = first; i < last; ++i) {
        const RoomSample& s = history[i];
        if (Readable(s.air)) widen(s.air);
        if (Plotted(s.heatTarget)) widen(s.heatTarget);
        if (Plotted(s.coolTarget)) widen(s.coolTarget);
    }
    // A spread under 10 F is widened to 10 F about its middle: air from 68 to 71 F becomes
    // 64.5..74.5 F.
    if (hi - lo < 10 * kDegree) {
        const int32_t middle = (lo + hi) / 2;
        lo = middle - 5 * kDegree;
        hi = middle + 5 * kDegree;
    }
    // The grid step is 20 F above a 100 F spread, 10 F above 40 F, and 5 F otherwise.
    const int32_t step = (hi - lo > 100 * kDegree ? 20 : hi - lo > 40 * kDegree ? 10 : 5) * kDegree;
    // This rounds down towards minus infinity even for negatives: with step 1280, -1 becomes
    // -1280.
    const auto floorTo = [step](int32_t v) { return (v >= 0 ? v : v - step + 1) / step * step; };
    p.lo = floorTo(lo - kDegree / 2);
    // Half a degree of margin, floored, and then one more step on top keeps the data clear of the
    // frame. For 64.5..74.5 F: lo 64 F floors to 60 F; hi 75 F floors to 75 F, plus 5 gives 80 F.
    p.hi = floorTo(hi + kDegree / 2) + step;

    // Grid and temperature labels.
    for (int32_t t = p.lo; t <= p.hi; t += step) {
        const int y = p.Y(t);
        Fill(picture, p.left, y, p.right, y, kGrid);
        // t is a whole multiple of the step, itself whole degrees, so this division is exact.
        const std::string label = std::to_string(t / kDegree);
        DrawText(picture, p.left - 4 - TextWidth(label, font), y - font / 2 - 1, label, font,
                 kLabel);
    }

    // Time labels at the device's hours, spaced so they do not run into each other.
    const int hourWidth = static_cast<int>((p.right - p.left) * 60 / static_cast<int64_t>(p.minutes));
    const int labelSpace = TextWidth("00:00", font) + 12;
    // The smallest spacing in hours whose labels fit; when none does, 24 leaves only midnight
    // labelled.
    int every = 24;
    for (const int candidate : {1, 2, 3, 4, 6, 12})
        if (candidate * hourWidth >= labelSpace) {
            every = candidate;
            break;
        }
    const int timeRow = p.bottom + 3 * (bandHeight + 3) + 6;
    for (size_t i = first; i < last; ++i) {
        const RoomSample& s = history[i];
        // A label goes where the hour differs from the previous sample, never on the first one,
        // and only on hours divisible by `every`. It shows that sample's minute, which is not 00
        // if minutes were skipped.
        const bool newHour = i > first && history[i - 1].hour != s.hour;
        if (!newHour || s.hour % every != 0) continue;
        const int x = p.X(i - first);
        Fill(picture, x, p.top, x, p.bottom, kGrid);
        const std::string label = TwoDigits(s.hour) + ":" + TwoDigits(s.minute);
        const int w = TextWidth(label, font);
        // Clamped so that a label near either edge stays wholly in the picture.
        DrawText(picture, std::clamp(x - w / 2, 0, picture.width() - w), timeRow, label, font,
                 kLabel);
    }

    // The bands.
    const Pixel bandColour[3] = {kHeatColour, kCoolColour, kFanColour};
    const char* bandName[3] = {"heat", "cool", "fan"};
    for (int b = 0; b < 3; ++b) {
        const int top = p.bottom + 4 + b * (bandHeight + 3);
        Fill(picture, p.left, top, p.right, top + bandHeight - 1, kBandEmpty);
        DrawText(picture, 4, top + bandHeight / 2 - font / 2 - 1, bandName[b], font - 2, kLabel);
        for (size_t i = first; i < last; ++i) {
            const RoomSample& s = history[i];
            const bool ran = b == 0 ? s.heating : b == 1 ? s.cooling : s.fan;
            if (!ran) continue;
            const int x0 = p.X(i - first);
            // Each running minute fills from its own x to just before the next sample's x, at
            // least one pixel wide, cut at the plot's right edge.
            const int x1 = std::max(x0, p.X(i - first + 1) - 1);
            Fill(picture, x0, top, std::min(x1, p.right), top + bandHeight - 1, bandColour[b]);
        }
    }

    // The targets as steps, the room as a line over them.
    for (size_t i = first; i + 1 < last; ++i) {
        const RoomSample& s = history[i];
        const RoomSample& next = history[i + 1];
        const int x0 = p.X(i - first), x1 = p.X(i + 1 - first);
        for (const auto& [from, to, colour] :
             {std::tuple{s.heatTarget, next.heatTarget, kHeatColour},
              std::tuple{s.coolTarget, next.coolTarget, kCoolColour}}) {
            if (!Plotted(from) || !Plotted(to)) continue;
            Line(picture, p, x0, p.Y(from), x1, p.Y(from), colour, 1);
            Line(picture, p, x1, p.Y(from), x1, p.Y(to), colour, 1);
        }
    }
    for (size_t i = first; i < last; ++i) {
        const RoomSample& s = history[i];
        if (!Readable(s.air)) continue;
        const int x = p.X(i - first);
        // Consecutive readable samples are joined. A readable sample with no readable neighbour
        // after it gets a 2 px dot, so faulty readings leave gaps.
        const bool joined = i + 1 < last && Readable(history[i + 1].air);
        if (joined)
            Line(picture, p, x, p.Y(s.air), p.X(i + 1 - first), p.Y(history[i + 1].air),
                 kRoomLine, 2);
        else
            Line(picture, p, x, p.Y(s.air), x, p.Y(s.air), kRoomLine, 2);
    }

    // The frame and the legend.
    Fill(picture, p.left, p.top, p.right, p.top, kFrame);
    Fill(picture, p.left, p.bottom, p.right, p.bottom, kFrame);
    Fill(picture, p.left, p.top, p.left, p.bottom, kFrame);
    Fill(picture, p.right, p.top, p.right, p.bottom, kFrame);
    int x = p.left;
    const int legendY = 3;
    for (const auto& [name, colour] : {std::pair{"room", kRoomLine},
                                       std::pair{"heat target", kHeatColour},
                                       std::pair{"cool target", kCoolColour}}) {
        Fill(picture, x, legendY + font / 2, x + 14, legendY + font / 2 + 1, colour);
        DrawText(picture, x + 18, legendY, name, font, kLabel);
        // Legend entries run left to right: a 14 px swatch, a 4 px gap, the name, then 16 px to
        // the next.
        x += 18 + TextWidth(name, font) + 16;
    }
    if (count == 0) {
        const char* none = "no minutes recorded yet";
        DrawText(picture, (p.left + p.right - TextWidth(none, font)) / 2,
                 (p.top + p.bottom - font) / 2, none, font, kLabel);
    }
}

void DrawPanelChart(Picture& picture, const RoomHistory& history) {
    // Once more than 720 samples are kept, the window starts 720 from the end; before that it
    // starts at 0, so the chart fills from the left.
    const size_t first = history.size() > kPanelChartMinutes ? history.size() - kPanelChartMinutes : 0;
    DrawRoomChart(picture, history, first, kPanelChartMinutes);
}
