#!/usr/bin/python3
"""Renders the simulator's pictures and writes its geometry tables from the artwork sources.

    tools/make_artwork.py            regenerate resources/*.png, pcsim/core/segment_rects.cpp
                                     and pcsim/core/device_layout.h
    tools/make_artwork.py --preview  also write build/artwork-preview/*.png (all segments lit, ...)
    tools/make_artwork.py --check    write nothing; fail if a committed output differs from
                                     what the sources give (pictures compared pixel by pixel)

Sources: resources/artwork/panel.toml (every LCD segment's shape and place) and
resources/artwork/device.toml (the device, its keys and the switch buttons). Each segment is
rendered once as a coverage mask; its "on" and "off" pictures, its rectangle and its label
all come from that one entry, so a picture and its rectangle cannot disagree. The keys are
drawn over their hit areas, and the pointer's table is written from the same rectangles.

Needs Debian's python3-cairo and fonts-dejavu; only regenerating the art needs them.
"""

import argparse
import math
import os
import sys
import tomllib

import cairo

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ARTWORK = os.path.join(ROOT, "resources", "artwork")
RESOURCES = os.path.join(ROOT, "resources")
TABLE = os.path.join(ROOT, "pcsim", "core", "segment_rects.cpp")
LAYOUT = os.path.join(ROOT, "pcsim", "core", "device_layout.h")

LCD_W, LCD_H = 260, 144
SEGMENTS = 160
LAYER_SIZES = (73, 56, 31)  # records per layer, the empty ones counting in layer 0
WHITE = (255, 255, 255)


# ------------------------------------------------------------------------------ helpers

def font_options():
    opts = cairo.FontOptions()
    opts.set_antialias(cairo.ANTIALIAS_GRAY)
    opts.set_hint_style(cairo.HINT_STYLE_SLIGHT)
    opts.set_hint_metrics(cairo.HINT_METRICS_ON)
    return opts


def set_font(ctx, family, size, bold=True):
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ctx.set_font_options(font_options())


def blend(a, b, t):
    return tuple(int(round(x * (1.0 - t) + y * t)) for x, y in zip(a, b))


def put_pixel(data, stride, x, y, rgb):
    # cairo RGB24 is a native-endian 0x00RRGGBB word: little-endian bytes B, G, R, X.
    i = y * stride + 4 * x
    data[i] = rgb[2]
    data[i + 1] = rgb[1]
    data[i + 2] = rgb[0]
    data[i + 3] = 0


def get_pixel(data, stride, x, y):
    i = y * stride + 4 * x
    return (data[i + 2], data[i + 1], data[i])


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def same_pixels(surface, path):
    """Whether the PNG at `path` holds the surface's pixels (the unused byte of RGB24 aside)."""
    try:
        old = cairo.ImageSurface.create_from_png(path)
    except (cairo.Error, OSError):
        return False
    w, h = surface.get_width(), surface.get_height()
    if (old.get_width(), old.get_height(), old.get_format()) != (w, h, surface.get_format()):
        return False
    surface.flush()
    a, b = surface.get_data(), old.get_data()
    sa, sb = surface.get_stride(), old.get_stride()
    rgb_only = surface.get_format() == cairo.FORMAT_RGB24
    for y in range(h):
        ra, rb = bytes(a[y * sa:y * sa + 4 * w]), bytes(b[y * sb:y * sb + 4 * w])
        if rgb_only:
            ra = bytes(v for i, v in enumerate(ra) if i % 4 != 3)
            rb = bytes(v for i, v in enumerate(rb) if i % 4 != 3)
        if ra != rb:
            return False
    return True


class Outputs:
    """Writes each output, or with --check only notes the committed ones that differ."""

    def __init__(self, check):
        self.check = check
        self.stale = []

    def png(self, surface, name):
        path = os.path.join(RESOURCES, name)
        if not self.check:
            surface.write_to_png(path)
        elif not same_pixels(surface, path):
            self.stale.append(path)

    def text(self, source, path):
        if not self.check:
            with open(path, "w") as f:
                f.write(source)
            return
        try:
            with open(path) as f:
                same = f.read() == source
        except OSError:
            same = False
        if not same:
            self.stale.append(path)


# ------------------------------------------------------------------------------ LCD shapes

class Mask:
    """Coverage of one segment on the glass, 0..255 per pixel."""

    def __init__(self):
        self.surface = cairo.ImageSurface(cairo.FORMAT_A8, LCD_W, LCD_H)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_source_rgba(0, 0, 0, 1)

    def finish(self):
        self.surface.flush()
        data = bytes(self.surface.get_data())
        stride = self.surface.get_stride()
        self.alpha = [data[y * stride:y * stride + LCD_W] for y in range(LCD_H)]
        self.pixels = [(x, y) for y in range(LCD_H) for x in range(LCD_W) if self.alpha[y][x]]
        del self.ctx, self.surface
        return self

    def bbox(self):
        xs = [p[0] for p in self.pixels]
        ys = [p[1] for p in self.pixels]
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)


def horizontal_stroke(ctx, x0, x1, yc, t):
    h = t / 2
    ctx.move_to(x0, yc)
    ctx.line_to(x0 + h, yc - h)
    ctx.line_to(x1 - h, yc - h)
    ctx.line_to(x1, yc)
    ctx.line_to(x1 - h, yc + h)
    ctx.line_to(x0 + h, yc + h)
    ctx.close_path()
    ctx.fill()


def vertical_stroke(ctx, xc, y0, y1, t):
    h = t / 2
    ctx.move_to(xc, y0)
    ctx.line_to(xc + h, y0 + h)
    ctx.line_to(xc + h, y1 - h)
    ctx.line_to(xc, y1)
    ctx.line_to(xc - h, y1 - h)
    ctx.line_to(xc - h, y0 + h)
    ctx.close_path()
    ctx.fill()


def draw_stroke(ctx, box, t, g, stroke):
    """Stroke identifiers: 0 upper-left, 1 top, 2 upper-right, 3 middle, 4 lower-left,
    5 lower-right, 6 bottom."""
    x, y, w, h = box
    h2 = t / 2
    left, right = x + h2, x + w - h2
    top, mid, bottom = y + h2, y + h / 2, y + h - h2
    if stroke == 0:
        vertical_stroke(ctx, left, top + g, mid - g, t)
    elif stroke == 1:
        horizontal_stroke(ctx, left + g, right - g, top, t)
    elif stroke == 2:
        vertical_stroke(ctx, right, top + g, mid - g, t)
    elif stroke == 3:
        horizontal_stroke(ctx, left + g, right - g, mid, t)
    elif stroke == 4:
        vertical_stroke(ctx, left, mid + g, bottom - g, t)
    elif stroke == 5:
        vertical_stroke(ctx, right, mid + g, bottom - g, t)
    elif stroke == 6:
        horizontal_stroke(ctx, left + g, right - g, bottom, t)


def draw_fan(ctx, x, y, size):
    """Three curved blades around a hub."""
    cx, cy = x + size / 2, y + size / 2
    r = size / 2
    for k in range(3):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(k * 2 * math.pi / 3 - math.pi / 2)
        ctx.move_to(r * 0.15, 0)
        ctx.curve_to(r * 0.35, -r * 0.75, r * 1.05, -r * 0.55, r, 0.05 * r)
        ctx.curve_to(r * 0.85, r * 0.35, r * 0.45, r * 0.3, r * 0.15, 0)
        ctx.close_path()
        ctx.fill()
        ctx.restore()
    ctx.arc(cx, cy, size * 0.12, 0, 2 * math.pi)
    ctx.fill()


def draw_triangle(ctx, x, y, w, h, up):
    if up:
        ctx.move_to(x + w / 2, y)
        ctx.line_to(x + w, y + h)
        ctx.line_to(x, y + h)
    else:
        ctx.move_to(x, y)
        ctx.line_to(x + w, y)
        ctx.line_to(x + w / 2, y + h)
    ctx.close_path()
    ctx.fill()


ICON_WIDTH = {"fan": 10, "up": 7, "down": 7}
ICON_SHOWS = {"fan": "fan", "up": "up arrow", "down": "down arrow"}
STROKE_NAMES = ["upper-left", "top", "upper-right", "middle", "lower-left", "lower-right", "bottom"]


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Panel:
    def __init__(self, spec):
        self.spec = spec
        self.look = spec["look"]
        self.font = self.look["font"]
        self.masks = {}
        self.shows = {}
        self.labels = {}  # segment -> (SegmentArt, what it shows, the digit it belongs to)
        self.left_of = {}  # segment -> x where its run item starts

    # One mask per segment; a segment drawn twice is a mistake in the sources. `label` is
    # (art, shows, digit) for the label table, `shows` the table's comment.
    def new_mask(self, seg, shows, label, crisp=False):
        if seg in self.masks:
            sys.exit(f"segment {seg} is drawn twice")
        m = Mask()
        if crisp:  # digit strokes have hard edges, like the glass's own
            m.ctx.set_antialias(cairo.ANTIALIAS_NONE)
        self.masks[seg] = m
        self.shows[seg] = shows
        self.labels[seg] = label
        return m

    def measure(self, text, size):
        ctx = cairo.Context(cairo.ImageSurface(cairo.FORMAT_A8, 4, 4))
        set_font(ctx, self.font, size)
        return ctx.text_extents(text).x_advance, ctx.text_extents(" ").x_advance

    def run(self, r):
        size = r["size"]
        items = r["items"]
        _, space = self.measure(" ", size)
        widths = []
        for it in items:
            if "text" in it:
                widths.append(self.measure(it["text"], size)[0])
            elif "icon" in it:
                widths.append(ICON_WIDTH[it["icon"]])
            else:
                widths.append(0)
        # Separators: a space between items, none after a joined item or around a gap.
        positions, x = [], 0.0
        for i, it in enumerate(items):
            if "gap" in it:
                x += it["gap"]
                positions.append(None)
                continue
            positions.append(x)
            x += widths[i]
            nxt = items[i + 1] if i + 1 < len(items) else None
            if nxt is not None and "gap" not in nxt and not it.get("join"):
                x += space if "text" in it and "text" in nxt else 2
        total = x
        if "x" in r:
            x0 = r["x"]
        elif "cx" in r:
            x0 = round(r["cx"] - total / 2)
        else:
            anchor = next(i for i, it in enumerate(items) if it.get("anchor"))
            x0 = self.left_of[r["align_with"]] - positions[anchor]
        baseline = r["baseline"]
        for it, pos in zip(items, positions):
            if pos is None:
                continue
            seg = it["seg"]
            left = x0 + pos
            self.left_of[seg] = left
            if "text" in it:
                m = self.new_mask(seg, f'"{it["text"]}"', ("Word", it["text"], ""))
                set_font(m.ctx, self.font, size)
                m.ctx.move_to(left, baseline)
                m.ctx.show_text(it["text"])
            else:
                icon = it["icon"]
                m = self.new_mask(seg, {"fan": "fan icon", "up": "up arrow",
                                        "down": "down arrow"}[icon], ("Icon", ICON_SHOWS[icon], ""))
                cap = size * 0.72
                if icon == "fan":
                    draw_fan(m.ctx, left, baseline - cap - 1.5, ICON_WIDTH["fan"])
                else:
                    draw_triangle(m.ctx, left, baseline - cap + 0.5, ICON_WIDTH[icon], cap - 0.5,
                                  icon == "up")

    def digit(self, d):
        for stroke, seg in enumerate(d["segments"]):
            name = STROKE_NAMES[stroke]
            m = self.new_mask(seg, f"{d['name']}, {name} stroke", ("Stroke", name, d["name"]),
                              crisp=True)
            draw_stroke(m.ctx, d["box"], d["stroke"], d["gap"], stroke)

    def tenths(self, d):
        box, t, g = d["box"], d["stroke"], d["gap"]
        digit = f"{d['name']}, tenths"
        m = self.new_mask(d["common"], f"{digit}: point, top, upper-left, lower-right, bottom",
                          ("Tenths", ".", digit), crisp=True)
        for s in (0, 1, 5, 6):
            draw_stroke(m.ctx, box, t, g, s)
        px, py, ps = d["point"]
        m.ctx.rectangle(px - ps / 2, py - ps / 2, ps, ps)
        m.ctx.fill()
        m = self.new_mask(d["zero"], f"{digit}: upper-right, lower-left (.0)",
                          ("Tenths", ".0", digit), crisp=True)
        for s in (2, 4):
            draw_stroke(m.ctx, box, t, g, s)
        m = self.new_mask(d["half"], f"{digit}: middle (.5)", ("Tenths", ".5", digit), crisp=True)
        draw_stroke(m.ctx, box, t, g, 3)

    def one(self, d):
        m = self.new_mask(d["seg"], 'leading "1"', ("Sign", "1", ""), crisp=True)
        for s in (2, 5):
            draw_stroke(m.ctx, d["box"], d["stroke"], d["gap"], s)

    def minus(self, d):
        x, y, w, h = d["box"]
        m = self.new_mask(d["seg"], "minus sign", ("Sign", "-", ""), crisp=True)
        horizontal_stroke(m.ctx, x, x + w, y + h / 2, d["stroke"])

    def check(self, d):
        s = d["size"]
        for seg, top, day in zip(d["segments"], d["top"], d["days"]):
            m = self.new_mask(seg, f"check mark, {day}", ("CheckMark", day, ""))
            x, y = d["x"], top
            m.ctx.set_line_width(1.7)
            m.ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            m.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            m.ctx.move_to(x + 0.8, y + s * 0.55)
            m.ctx.line_to(x + s * 0.38, y + s - 0.8)
            m.ctx.line_to(x + s - 0.5, y + 0.8)
            m.ctx.stroke()

    def inverse(self, d):
        l, t, r, b = d["rect"]
        m = self.new_mask(d["seg"], f'"{d["text"]}" (inverse box)', ("Word", d["text"], ""))
        rounded_rect(m.ctx, l, t, r - l, b - t, 2)
        m.ctx.fill()
        set_font(m.ctx, self.font, d["size"])
        ext = m.ctx.text_extents(d["text"])
        m.ctx.set_operator(cairo.OPERATOR_CLEAR)
        m.ctx.move_to(round((l + r) / 2 - ext.x_advance / 2), round((t + b) / 2 + 3.5))
        m.ctx.show_text(d["text"])

    def frame(self, d):
        l, t, r, b = d["rect"]
        m = self.new_mask(d["seg"], "soft-key frame", ("Frame", "frame", ""))
        m.ctx.set_line_width(1.4)
        rounded_rect(m.ctx, l + 1.7, t + 1.2, r - l - 3.4, b - t - 2.4, 4)
        m.ctx.stroke()

    def colon(self, d):
        m = self.new_mask(d["seg"], "colon", ("Colon", ":", ""), crisp=True)
        s = d["size"]
        for x, y in d["dots"]:
            m.ctx.rectangle(x - s / 2, y - s / 2, s, s)
            m.ctx.fill()

    def build(self):
        for kind in ("inverse", "check", "run", "digit", "tenths", "one", "minus", "colon",
                     "frame"):
            for d in self.spec.get(kind, []):
                getattr(self, kind)(d)
        for m in self.masks.values():
            m.finish()
            if not m.pixels:
                sys.exit("a segment with no ink")
        self.check_coverage()
        self.make_rects()
        self.assign_layers()

    def check_coverage(self):
        empty = set(self.spec["empty"]["segments"])
        drawn = set(self.masks)
        missing = set(range(SEGMENTS)) - empty - drawn
        both = empty & drawn
        if missing or both:
            sys.exit(f"segments without a shape: {sorted(missing)}; empty but drawn: {sorted(both)}")
        owner, shared = {}, set()
        for seg, m in self.masks.items():
            for p in m.pixels:
                if p in owner:
                    shared.add((owner[p], seg))
                owner[p] = seg
        if shared:
            sys.exit(f"segments sharing pixels: {sorted(shared)}")

    def make_rects(self):
        self.rects = {}
        fixed = {int(k): v for k, v in self.spec["fixed"].items()}
        self.fixed_layer = {k: v["layer"] for k, v in fixed.items()}
        for seg, m in self.masks.items():
            bb = m.bbox()
            if seg in fixed:
                l, t, r, b = fixed[seg]["rect"]
                if not (l <= bb[0] and t <= bb[1] and bb[2] <= r and bb[3] <= b):
                    sys.exit(f"segment {seg} ink {bb} leaves its fixed rectangle {(l, t, r, b)}")
                bb = (l, t, r, b)
            self.rects[seg] = bb

    def assign_layers(self):
        """Three layers so that, within a layer, every ink pixel lies in one rectangle only:
        a segment copied from its layer picture then never brings another segment along."""
        segs = sorted(self.masks)

        def inside(p, r):
            return r[0] <= p[0] < r[2] and r[1] <= p[1] < r[3]

        conflicts = {s: set() for s in segs}
        for s in segs:
            for u in segs:
                if u != s and any(inside(p, self.rects[s]) for p in self.masks[u].pixels):
                    conflicts[s].add(u)
                    conflicts[u].add(s)
        capacity = [LAYER_SIZES[0] - len(self.spec["empty"]["segments"]), LAYER_SIZES[1],
                    LAYER_SIZES[2]]
        layer = {}
        for s, l in self.fixed_layer.items():
            layer[s] = l
            capacity[l] -= 1
        order = sorted((s for s in segs if s not in layer), key=lambda s: (-len(conflicts[s]), s))

        # Depth-first search with a preference for the layer with most room left.
        def solve(i):
            if i == len(order):
                return True
            s = order[i]
            taken = {layer[u] for u in conflicts[s] if u in layer}
            for l in sorted(range(3), key=lambda l: -capacity[l]):
                if l in taken or capacity[l] == 0:
                    continue
                layer[s] = l
                capacity[l] -= 1
                if solve(i + 1):
                    return True
                capacity[l] += 1
                del layer[s]
            return False

        sys.setrecursionlimit(10000)
        if not solve(0):
            sys.exit("no layer assignment fits the layer sizes")
        self.layer = layer

    def pictures(self):
        glass = tuple(self.look["glass"])
        ink = tuple(self.look["ink"])
        ghost = blend(glass, ink, self.look["ghost"])
        on, off = [], []
        for _ in range(3):
            for pics, background in ((on, glass), (off, WHITE)):
                s = cairo.ImageSurface(cairo.FORMAT_RGB24, LCD_W, LCD_H)
                c = cairo.Context(s)
                c.set_source_rgb(*(v / 255 for v in background))
                c.paint()
                s.flush()
                pics.append(s)
        datas = [(s.get_data(), s.get_stride()) for s in on], [(s.get_data(), s.get_stride()) for s in off]
        for seg, m in self.masks.items():
            l = self.layer[seg]
            (don, st), (doff, _) = datas[0][l], datas[1][l]
            for x, y in m.pixels:
                a = m.alpha[y][x] / 255.0
                c = blend(glass, ink, a)
                if c == glass:  # the faintest edge must still count as ink
                    c = (glass[0], glass[1] - 1, glass[2])
                put_pixel(don, st, x, y, c)
                put_pixel(doff, st, x, y, blend(glass, ghost, max(a, 0.02)))
        for s in on + off:
            s.mark_dirty()
        return on, off

    def table_source(self):
        empty = set(self.spec["empty"]["segments"])
        lines = [
            "// Generated by tools/make_artwork.py from resources/artwork/panel.toml: do not edit.",
            '#include "core/segment_rects.h"',
            "",
            "// The rectangle of every LCD segment in its layer pictures (right and bottom",
            "// exclusive) and the layer it is drawn from; all zero where the glass has nothing.",
            "const std::array<SegmentRect, kSegmentRectCount> kSegmentRects = {{",
        ]
        for seg in range(SEGMENTS):
            if seg in empty:
                rec, shows = (0, 0, 0, 0, 0), "nothing"
            else:
                rec, shows = (*self.rects[seg], self.layer[seg]), self.shows[seg]
            body = "{" + ", ".join(str(v) for v in rec) + "},"
            lines.append(f"    {body:<26}// {seg:3d} {shows}")
        lines += [
            "}};",
            "",
            "// What the glass shows at each segment: a word as drawn, a stroke and its digit, a",
            "// sign, a mark, an icon or a frame.",
            "const std::array<SegmentLabel, kSegmentRectCount> kSegmentLabels = {{",
        ]
        rows = []
        for seg in range(SEGMENTS):
            art, shows, digit = ("None", "", "") if seg in empty else self.labels[seg]
            rows.append((f"{{SegmentArt::{art}, {c_string(shows)}, {c_string(digit)}}},", seg))
        width = max(len(body) for body, _ in rows) + 2
        lines += [f"    {body:<{width}}// {seg:3d}" for body, seg in rows]
        lines += ["}};", ""]
        return "\n".join(lines)


# ------------------------------------------------------------------------------ photograph

PHOTO_W, PHOTO_H = 800, 600


def rgb(c, alpha=None):
    v = tuple(x / 255 for x in c)
    return v if alpha is None else v + (alpha,)


def box_blur(rows, w, h, r):
    """Three box passes each way: close enough to a Gaussian for a soft shadow."""
    for _ in range(3):
        for y in range(h):
            row, acc, out = rows[y], 0, [0] * w
            for x in range(-r, r + 1):
                acc += row[min(max(x, 0), w - 1)]
            for x in range(w):
                out[x] = acc / (2 * r + 1)
                acc += row[min(x + r + 1, w - 1)] - row[max(x - r, 0)]
            rows[y] = out
        for x in range(w):
            col = [rows[y][x] for y in range(h)]
            acc = sum(col[min(max(y, 0), h - 1)] for y in range(-r, r + 1))
            for y in range(h):
                rows[y][x] = acc / (2 * r + 1)
                acc += col[min(y + r + 1, h - 1)] - col[max(y - r, 0)]
    return rows


def soft_shadow(ctx, x, y, w, h, r, blur, alpha, dx=0, dy=0):
    """The shadow a rounded rectangle casts on the wall behind it."""
    m = 3 * blur + 2
    ox, oy = int(x + dx) - m, int(y + dy) - m
    sw, sh = int(w) + 2 * m + 2, int(h) + 2 * m + 2
    a8 = cairo.ImageSurface(cairo.FORMAT_A8, sw, sh)
    c = cairo.Context(a8)
    rounded_rect(c, x + dx - ox, y + dy - oy, w, h, r)
    c.fill()
    a8.flush()
    data, stride = a8.get_data(), a8.get_stride()
    rows = [[data[j * stride + i] for i in range(sw)] for j in range(sh)]
    rows = box_blur(rows, sw, sh, max(1, blur // 2))
    out = cairo.ImageSurface(cairo.FORMAT_A8, sw, sh)
    od, ost = out.get_data(), out.get_stride()
    for j in range(sh):
        for i in range(sw):
            od[j * ost + i] = int(round(rows[j][i]))
    out.mark_dirty()
    ctx.set_source_rgba(0.12, 0.10, 0.08, alpha)
    ctx.mask_surface(out, ox, oy)


def draw_key(ctx, rect, radius, symbol, top, bottom, pressed=None):
    """A key cap over its area; `pressed` (the [pressed] spec) draws it held down: sunk by a
    pixel or two, darker, its shadow and top light smaller."""
    l, t, r, b = rect
    w, h = r - l + 1, b - t + 1  # the hit area's bounds are inclusive
    sink, shade = (pressed["sink"], pressed["darken"]) if pressed else (0, 1.0)
    if pressed:
        soft_shadow(ctx, l, t, w, h, radius, 2, 0.3, dy=1)
    else:
        soft_shadow(ctx, l, t, w, h, radius, 4, 0.45, dy=2)
    # A recess around the key, then the key cap with a soft top light.
    ctx.set_source_rgba(0.35, 0.34, 0.31, 0.35)
    rounded_rect(ctx, l - 1.5, t - 1.5, w + 3, h + 3, radius + 1.5)
    ctx.fill()
    t, h = t + sink, h - sink
    g = cairo.LinearGradient(0, t, 0, t + h)
    g.add_color_stop_rgb(0, *rgb(tuple(c * shade for c in top)))
    g.add_color_stop_rgb(1, *rgb(tuple(c * shade for c in bottom)))
    rounded_rect(ctx, l, t, w, h, radius)
    ctx.set_source(g)
    ctx.fill()
    hl = cairo.LinearGradient(0, t, 0, t + h * 0.5)
    hl.add_color_stop_rgba(0, 1, 1, 1, 0.3 if pressed else 0.75)
    hl.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    rounded_rect(ctx, l + 1.5, t + 1.2, w - 3, h * 0.55, radius - 1.5)
    ctx.set_source(hl)
    ctx.fill()
    ctx.set_line_width(1)
    ctx.set_source_rgba(0.25, 0.24, 0.22, 0.6 if pressed else 0.45)
    rounded_rect(ctx, l + 0.5, t + 0.5, w - 1, h - 1, radius - 0.5)
    ctx.stroke()
    if symbol:
        cx, cy = l + w / 2, t + h / 2
        s = min(w, h + sink) * 0.34
        up = symbol == "up"
        d = -1 if up else 1
        # An engraved triangle: light edge below, dark body.
        for off, col in ((1.0, (1, 1, 1, 0.8)), (0.0, (0.36, 0.37, 0.36, 1))):
            ctx.move_to(cx, cy + d * s * 0.55 + off)
            ctx.line_to(cx + s * 0.75, cy - d * s * 0.45 + off)
            ctx.line_to(cx - s * 0.75, cy - d * s * 0.45 + off)
            ctx.close_path()
            ctx.set_source_rgba(*col)
            ctx.fill()


def draw_photo(dev, glass_rgb):
    """The device on the wall, and the wall and device without its controls (to draw them
    held down on, one at a time)."""
    base = draw_base(dev, glass_rgb)
    return draw_controls(dev, base, None), base


def draw_base(dev, glass_rgb):
    s = cairo.ImageSurface(cairo.FORMAT_RGB24, PHOTO_W, PHOTO_H)
    ctx = cairo.Context(s)

    # The wall, lit from above left.
    wall = dev["wall"]
    g = cairo.LinearGradient(0, 0, 0, PHOTO_H)
    g.add_color_stop_rgb(0, *rgb(wall["top"]))
    g.add_color_stop_rgb(1, *rgb(wall["bottom"]))
    ctx.set_source(g)
    ctx.paint()
    lx, ly = wall["light"]
    rg = cairo.RadialGradient(lx, ly, 20, lx, ly, 620)
    rg.add_color_stop_rgba(0, 1, 0.99, 0.96, 0.35)
    rg.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(rg)
    ctx.paint()
    vignette = cairo.RadialGradient(PHOTO_W / 2, PHOTO_H / 2, 250, PHOTO_W / 2, PHOTO_H / 2, 560)
    vignette.add_color_stop_rgba(0, 0, 0, 0, 0)
    vignette.add_color_stop_rgba(1, 0.1, 0.08, 0.05, 0.22)
    ctx.set_source(vignette)
    ctx.paint()

    # The body with its shadow on the wall.
    body = dev["body"]
    bl, bt, br, bb = body["rect"]
    bw, bh, rad = br - bl, bb - bt, body["radius"]
    soft_shadow(ctx, bl, bt, bw, bh, rad, 26, 0.75, dx=10, dy=16)
    soft_shadow(ctx, bl, bt, bw, bh, rad, 4, 0.35, dx=1, dy=3)
    # The body's edge, seen from slightly above: a darker band under the face.
    ctx.set_source_rgb(*rgb((178, 175, 167)))
    rounded_rect(ctx, bl + 1, bt + 4, bw - 2, bh, rad)
    ctx.fill()
    g = cairo.LinearGradient(0, bt, 0, bb)
    g.add_color_stop_rgb(0, *rgb(body["top"]))
    g.add_color_stop_rgb(1, *rgb(body["bottom"]))
    rounded_rect(ctx, bl, bt, bw, bh, rad)
    ctx.set_source(g)
    ctx.fill()
    # A rim: light along the top edge, darker round the bottom.
    rim = cairo.LinearGradient(0, bt, 0, bb)
    rim.add_color_stop_rgba(0, 1, 1, 1, 0.9)
    rim.add_color_stop_rgba(0.5, 1, 1, 1, 0.0)
    rim.add_color_stop_rgba(1, 0.3, 0.28, 0.25, 0.35)
    ctx.set_line_width(3)
    rounded_rect(ctx, bl + 2.5, bt + 2.5, bw - 5, bh - 5, rad - 2.5)
    ctx.set_source(rim)
    ctx.stroke()
    ctx.set_line_width(1)
    ctx.set_source_rgba(0.33, 0.31, 0.28, 0.55)
    rounded_rect(ctx, bl + 0.5, bt + 0.5, bw - 1, bh - 1, rad - 0.5)
    ctx.stroke()
    # A soft sheen across the upper half of the face.
    sheen = cairo.LinearGradient(bl, bt, bl + bw * 0.6, bb)
    sheen.add_color_stop_rgba(0, 1, 1, 1, 0.35)
    sheen.add_color_stop_rgba(0.5, 1, 1, 1, 0.0)
    rounded_rect(ctx, bl + 4, bt + 4, bw - 8, bh - 8, rad - 4)
    ctx.set_source(sheen)
    ctx.fill()

    # Brand.
    bx, by = body["brand_at"]
    set_font(ctx, "DejaVu Sans", 15, bold=False)
    ctx.move_to(bx, by)
    ctx.set_source_rgb(*rgb((128, 130, 126)))
    ctx.show_text("Clima")
    set_font(ctx, "DejaVu Sans", 15, bold=True)
    ctx.set_source_rgb(*rgb((84, 118, 92)))
    ctx.show_text("NOVA")

    # The LCD: a dark recessed bezel and the blank glass.
    gx, gy, gw, gh = dev["lcd"]["glass"]
    bz = dev["lcd"]["bezel"]
    ctx.set_source_rgba(1, 1, 1, 0.9)
    rounded_rect(ctx, gx - bz - 1, gy - bz - 1, gw + 2 * bz + 2, gh + 2 * bz + 3, 7)
    ctx.fill()
    g = cairo.LinearGradient(0, gy - bz, 0, gy + gh + bz)
    g.add_color_stop_rgb(0, *rgb((64, 68, 66)))
    g.add_color_stop_rgb(1, *rgb((112, 116, 112)))
    rounded_rect(ctx, gx - bz, gy - bz, gw + 2 * bz, gh + 2 * bz, 6)
    ctx.set_source(g)
    ctx.fill()
    ctx.rectangle(gx, gy, gw, gh)
    ctx.set_source_rgb(*rgb(glass_rgb))
    ctx.fill()
    # The bezel's shadow falls a few pixels onto the glass at the top and left.
    for i, a in enumerate((0.16, 0.09, 0.05, 0.02)):
        ctx.set_source_rgba(0.1, 0.16, 0.1, a)
        ctx.rectangle(gx, gy + i, gw, 1)
        ctx.fill()
        ctx.rectangle(gx + i, gy, 1, gh)
        ctx.fill()

    s.flush()
    return s


def draw_controls(dev, base, held_index):
    """The keys and the remote switch over a copy of `base`; the control at `held_index`
    (the keys in table order, then the switch buttons) held down."""
    s = cairo.ImageSurface(cairo.FORMAT_RGB24, PHOTO_W, PHOTO_H)
    ctx = cairo.Context(s)
    ctx.set_source_surface(base)
    ctx.paint()

    def held(index):
        return dev["pressed"] if index == held_index else None

    for i, k in enumerate(dev["key"]):
        soft = "symbol" not in k
        draw_key(ctx, k["rect"], 9 if soft else 11, k.get("symbol"),
                 (244, 243, 239) if soft else (250, 250, 247),
                 (214, 212, 205) if soft else (222, 221, 214), held(i))

    # The remote switch: a small wall plate with its two buttons.
    sw = dev["switches"]
    pl, pt, pr, pb = sw["plate"]
    soft_shadow(ctx, pl, pt, pr - pl, pb - pt, 8, 10, 0.4, dx=3, dy=6)
    g = cairo.LinearGradient(0, pt, 0, pb)
    g.add_color_stop_rgb(0, *rgb((246, 245, 241)))
    g.add_color_stop_rgb(1, *rgb((224, 222, 215)))
    rounded_rect(ctx, pl, pt, pr - pl, pb - pt, 8)
    ctx.set_source(g)
    ctx.fill()
    ctx.set_line_width(1)
    ctx.set_source_rgba(0.33, 0.31, 0.28, 0.5)
    rounded_rect(ctx, pl + 0.5, pt + 0.5, pr - pl - 1, pb - pt - 1, 7.5)
    ctx.stroke()
    set_font(ctx, "DejaVu Sans", 7, bold=True)
    ext = ctx.text_extents(sw["caption"])
    ctx.set_source_rgb(*rgb((120, 120, 114)))
    ctx.move_to(round((pl + pr) / 2 - ext.x_advance / 2), pt + 9)
    ctx.show_text(sw["caption"])
    for i, b in enumerate(dev["switch"], len(dev["key"])):
        al, at, ar, ab = b["area"]
        l, t, r, bt2 = al + 1, at + 1, ar - 1, ab - 1  # inside the exclusive bounds
        draw_key(ctx, (l, t, r, bt2), 6, None, (252, 252, 250), (218, 217, 211), held(i))
        set_font(ctx, "DejaVu Sans", 11, bold=False)
        ext = ctx.text_extents(b["text"])
        ctx.set_source_rgb(*rgb((46, 48, 46)))
        sink = held(i)["sink"] if held(i) else 0
        ctx.move_to(round((l + r + 1) / 2 - ext.x_advance / 2),
                    round((t + bt2 + 1) / 2 + 4) + sink)
        ctx.show_text(b["text"])

    s.flush()
    # The glass is flat glass green under the LCD pictures, except the bezel's shadow.
    return s


def pressed_controls(dev, photo, base):
    """The held look of each key and switch button (the keys in table order, then the switch
    buttons): where the picture with that control held differs from the photograph, and
    those areas of the held pictures stacked in a strip. Returns the strip and, per control,
    its area in the picture and its first row in the strip."""
    d0, st = photo.get_data(), photo.get_stride()
    controls = [k["rect"] for k in dev["key"]] + [sw["area"] for sw in dev["switch"]]
    looks = []
    for index, (l, t, r, b) in enumerate(controls):
        held = draw_controls(dev, base, index)
        d1 = held.get_data()
        margin = 12  # no shadow reaches farther
        xs, ys = [], []
        for y in range(t - margin, b + margin + 1):
            for x in range(l - margin, r + margin + 1):
                if get_pixel(d0, st, x, y) != get_pixel(d1, st, x, y):
                    xs.append(x)
                    ys.append(y)
        if not xs or min(xs) == l - margin or max(xs) == r + margin or \
                min(ys) == t - margin or max(ys) == b + margin:
            sys.exit(f"the held look of the control at {(l, t, r, b)} does not fit its margin")
        looks.append((held, (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)))
    strip = cairo.ImageSurface(cairo.FORMAT_RGB24, max(a[2] for _, a in looks),
                               sum(a[3] for _, a in looks))
    c = cairo.Context(strip)
    rows, y = [], 0
    for held, (x0, y0, w, h) in looks:
        c.save()
        c.rectangle(0, y, w, h)
        c.clip()
        c.set_source_surface(held, -x0, y - y0)
        c.paint()
        c.restore()
        rows.append(((x0, y0, w, h), y))
        y += h
    strip.flush()
    return strip, rows


def layout_source(dev, held):
    """The device's geometry for the shell: the window and the picture in it, the LCD glass,
    the switch arrow, the areas the pointer hits and the held look of the controls."""
    win, arrows = dev["window"], dev["arrows"]
    (cw, ch), (pl, pt) = win["size"], win["photo_at"]
    gx, gy, gw, gh = dev["lcd"]["glass"]
    ax, ay = arrows["at"]
    lines = [
        "// Generated by tools/make_artwork.py from resources/artwork/device.toml: do not edit.",
        "// Where things sit in the window and on the device picture: the window and the picture",
        "// in it, the LCD glass, the remote-switch arrow, and the areas the pointer hits.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "",
        '#include "core/device_host.h"',
        '#include "core/layout_types.h"',
        "",
        "// The window's client area; picture pixel (px, py) shows at client point",
        "// (px + kPhotoLeft, py + kPhotoTop).",
        f"constexpr int kClientWidth = {cw};",
        f"constexpr int kClientHeight = {ch};",
        f"constexpr int kPhotoLeft = {pl};",
        f"constexpr int kPhotoTop = {pt};",
        "",
        "// The LCD glass in the picture, which the LCD layer pictures cover exactly.",
        f"constexpr Area kLcdInPhoto = {{{gx}, {gy}, {gw}, {gh}}};",
        "",
        "// The remote-switch arrow's place in the picture; it is drawn from this row of its own",
        "// picture down.",
        f"constexpr int kArrowInPhotoX = {ax};",
        f"constexpr int kArrowInPhotoY = {ay};",
        f"constexpr int kArrowFirstRow = {arrows['first_row']};",
        "",
        "// The keys, picture pixels with inclusive bounds, in the order a press searches them.",
        f"inline constexpr std::array<HitArea, {len(dev['key'])}> kHitAreas = {{{{",
    ]
    rows = [(f"{{key::{k['code']}, {', '.join(map(str, k['rect']))}, 1}},", k["name"])
            for k in dev["key"]]
    width = max(len(body) for body, _ in rows) + 2
    lines += [f"    {body:<{width}}// {name}" for body, name in rows]
    lines += ["}};", "", "// The switch buttons beside the device, picture pixels with exclusive bounds."]
    rows = [(f"inline constexpr SwitchArea kSwitch{sw['name']}Area = {{{', '.join(map(str, sw['area']))}}};",
             c_string(sw["text"])) for sw in dev["switch"]]
    width = max(len(body) for body, _ in rows) + 2
    lines += [f"{body:<{width}}// {text}" for body, text in rows]
    cx, cy = dev["installer"]["corner"]
    lines += [
        "",
        "// The hidden installer key: a release at client point (x, y) with x < kInstallerCornerWidth",
        "// and y < kInstallerCornerHeight.",
        f"inline constexpr int32_t kInstallerCornerWidth = {cx};",
        f"inline constexpr int32_t kInstallerCornerHeight = {cy};",
        "",
        "// A key or switch button held down: its area of the picture, which the held look covers,",
        "// and the row of the pressed-controls picture (controls_pressed.png) that holds it.",
    ]
    names = [k["name"] for k in dev["key"]]
    rows = [(f"{{{{{x}, {y}, {w}, {h}}}, {row}}},", name)
            for ((x, y, w, h), row), name in zip(held, names)]
    lines.append(f"inline constexpr std::array<HeldLook, {len(rows)}> kHeldKeyLooks = {{{{")
    width = max(len(body) for body, _ in rows) + 2
    lines += [f"    {body:<{width}}// {name}" for body, name in rows]
    lines.append("}};")
    for ((x, y, w, h), row), sw in zip(held[len(names):], dev["switch"]):
        lines.append(f"inline constexpr HeldLook kHeldSwitch{sw['name']}Look = "
                     f"{{{{{x}, {y}, {w}, {h}}}, {row}}};")
    lines.append("")
    return "\n".join(lines)


def draw_arrow(spec):
    w, h = spec["size"]
    s = cairo.ImageSurface(cairo.FORMAT_RGB24, w, h)
    ctx = cairo.Context(s)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    ctx.set_antialias(cairo.ANTIALIAS_NONE)  # pure black and white: it is ANDed on
    ctx.set_source_rgb(0, 0, 0)
    (x0, y0), (x1, y1) = spec["tail"], spec["tip"]
    ang = math.atan2(y1 - y0, x1 - x0)
    head = 11
    bx, by = x1 - head * 0.8 * math.cos(ang), y1 - head * 0.8 * math.sin(ang)
    ctx.set_line_width(3)
    ctx.move_to(x0, y0)
    ctx.line_to(bx, by)
    ctx.stroke()
    ctx.move_to(x1, y1)
    for side in (1, -1):
        a = ang + math.pi + side * 0.45
        ctx.line_to(x1 + head * math.cos(a), y1 + head * math.sin(a))
    ctx.close_path()
    ctx.fill()
    s.flush()
    return s


def draw_icon(glass_rgb, size=64):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(s)
    ctx.scale(size / 64, size / 64)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    rounded_rect(ctx, 4, 9, 58, 52, 10)
    ctx.fill()
    g = cairo.LinearGradient(0, 6, 0, 58)
    g.add_color_stop_rgb(0, 0.98, 0.98, 0.96)
    g.add_color_stop_rgb(1, 0.84, 0.83, 0.80)
    rounded_rect(ctx, 2, 6, 58, 52, 10)
    ctx.set_source(g)
    ctx.fill()
    ctx.set_line_width(1.5)
    ctx.set_source_rgb(0.45, 0.44, 0.41)
    rounded_rect(ctx, 2.75, 6.75, 56.5, 50.5, 9.5)
    ctx.stroke()
    ctx.set_source_rgb(0.3, 0.32, 0.31)
    rounded_rect(ctx, 8, 13, 36, 26, 3)
    ctx.fill()
    ctx.set_source_rgb(*rgb(glass_rgb))
    ctx.rectangle(10, 15, 32, 22)
    ctx.fill()
    ctx.set_source_rgb(*rgb((30, 40, 34)))
    set_font(ctx, "DejaVu Sans Condensed", 17, bold=True)
    ctx.move_to(12, 33)
    ctx.show_text("72")
    for y, up in ((16, True), (28, False)):
        ctx.set_source_rgb(0.93, 0.93, 0.90)
        rounded_rect(ctx, 48, y, 8, 9, 2)
        ctx.fill()
        ctx.set_source_rgb(0.35, 0.35, 0.33)
        draw_triangle(ctx, 49.5, y + 2.5, 5, 4, up)
    for x in (10, 22, 34):
        ctx.set_source_rgb(0.80, 0.80, 0.77)
        rounded_rect(ctx, x, 44, 9, 5, 2)
        ctx.fill()
    s.flush()
    return s


# ------------------------------------------------------------------------------ main

def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--preview", action="store_true", help="also write preview pictures")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; fail if a committed output is not what the sources give")
    args = ap.parse_args()
    out = Outputs(args.check)

    with open(os.path.join(ARTWORK, "panel.toml"), "rb") as f:
        panel = Panel(tomllib.load(f))
    panel.build()
    on, off = panel.pictures()
    for i in range(3):
        out.png(on[i], f"lcd_on_layer{i}.png")
        out.png(off[i], f"lcd_off_layer{i}.png")
    out.text(panel.table_source(), TABLE)

    with open(os.path.join(ARTWORK, "device.toml"), "rb") as f:
        device = tomllib.load(f)
    glass = tuple(panel.look["glass"])
    photo, base = draw_photo(device, glass)
    out.png(photo, "device_photo.png")
    strip, held = pressed_controls(device, photo, base)
    out.png(strip, "controls_pressed.png")
    out.png(draw_arrow(device["arrows"]["up_left"]), "arrow_up_left.png")
    out.png(draw_arrow(device["arrows"]["down_left"]), "arrow_down_left.png")
    out.png(draw_icon(glass), "icon.png")
    out.text(layout_source(device, held), LAYOUT)

    if args.check:
        for path in out.stale:
            print(f"{os.path.relpath(path, ROOT)} is not what resources/artwork/ gives; "
                  "run make artwork")
        if out.stale:
            sys.exit(1)
        print("artwork: every output is what resources/artwork/ gives")
        return

    counts = [sum(1 for s in panel.layer.values() if s == l) for l in range(3)]
    print(f"segments per layer (without empty ones): {counts}")

    if args.preview:
        preview = os.path.join(ROOT, "build", "artwork-preview")
        os.makedirs(preview, exist_ok=True)
        glass = tuple(panel.look["glass"])
        for name, use_on in (("lcd_all_on.png", True), ("lcd_all_off.png", False)):
            s = cairo.ImageSurface(cairo.FORMAT_RGB24, LCD_W, LCD_H)
            c = cairo.Context(s)
            c.set_source_rgb(*(v / 255 for v in glass))
            c.paint()
            s.flush()
            d, st = s.get_data(), s.get_stride()
            for i in range(3):
                src = on[i] if use_on else off[i]
                sd, sst = src.get_data(), src.get_stride()
                key = glass if use_on else WHITE
                for y in range(LCD_H):
                    for x in range(LCD_W):
                        p = get_pixel(sd, sst, x, y)
                        if p != key:
                            put_pixel(d, st, x, y, p)
            s.mark_dirty()
            big = cairo.ImageSurface(cairo.FORMAT_RGB24, LCD_W * 4, LCD_H * 4)
            c = cairo.Context(big)
            c.scale(4, 4)
            c.set_source_surface(s)
            c.get_source().set_filter(cairo.FILTER_NEAREST)
            c.paint()
            big.write_to_png(os.path.join(preview, name))
            s.write_to_png(os.path.join(preview, "x1_" + name))


if __name__ == "__main__":
    main()
