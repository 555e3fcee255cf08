// Our small picture layer: in-memory pictures and the three block copies the renderer needs
// (a plain copy, a copy that ANDs source into destination, a copy that skips one colour).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One pixel: 0xAARRGGBB. Every picture of the device is opaque (alpha 0xFF); only the
// window icon uses alpha. Colours compare on their RGB part.
using Pixel = uint32_t;

constexpr Pixel OpaqueRgb(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}
constexpr uint32_t RgbOf(Pixel p) { return p & 0x00FFFFFFu; }

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Area&) const = default;
};

// The smallest area that holds both (an area without width or height holds nothing).
Area Union(Area a, Area b);
// The part of `a` inside `b`.
Area Intersection(Area a, Area b);

class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Pixel fill = OpaqueRgb(0, 0, 0));

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    Area bounds() const { return {0, 0, width_, height_}; }

    Pixel at(int x, int y) const { return pixels_[Index(x, y)]; }
    void set(int x, int y, Pixel p) { pixels_[Index(x, y)] = p; }
    const Pixel* row(int y) const { return pixels_.data() + Index(0, y); }
    Pixel* row(int y) { return pixels_.data() + Index(0, y); }
    const std::vector<Pixel>& pixels() const { return pixels_; }

    // The part `area` of this picture as a picture of its own (clipped to the bounds).
    Picture Crop(Area area) const;

    bool operator==(const Picture&) const = default;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

// Each copy takes the block `from` of `src` to (dx, dy) of `dst`, clipped to both pictures,
// so blocks may hang over any edge.
void CopyBlock(Picture& dst, int dx, int dy, const Picture& src, Area from);
// Destination becomes destination AND source: black lines stay black, white changes nothing.
void AndBlock(Picture& dst, int dx, int dy, const Picture& src, Area from);
// Copies every pixel whose RGB differs from `transparent`.
void CopyBlockTransparent(Picture& dst, int dx, int dy, const Picture& src, Area from,
                          uint32_t transparent);

// Nearest-neighbour enlargement by a whole factor (1 returns a copy).
Picture ScaleUp(const Picture& src, int factor);

// Enlargements in steps of a quarter: `quarters` 4 is 1x, 5 is 1.25x ... 16 is 4x.
constexpr int kQuartersPerWhole = 4;
// A length enlarged, rounded to the nearest pixel.
constexpr int ScaledLength(int length, int quarters) {
    return (length * quarters + kQuartersPerWhole / 2) / kQuartersPerWhole;
}
// A whole factor repeats every pixel (sharp); any other averages the source pixels each
// output pixel covers, by area, so the pixels stay even and only their edges blend.
Picture ScaleByQuarters(const Picture& src, int quarters);
// A picture of one size enlarged again and again where it changed (the window's frame), as
// ScaleByQuarters enlarges it; what each output pixel takes of the source is worked out once.
class QuarterScaler {
public:
    QuarterScaler(int width, int height, int quarters);
    // The enlargement's size.
    int width() const { return outWidth_; }
    int height() const { return outHeight_; }
    // Draws the part `area` of the enlargement of `src` (of the scaler's size) into `out`
    // (of the enlargement's size).
    void Draw(const Picture& src, Area area, Picture& out) const;
    // The pixels of the enlargement that source pixels `changed` show in: for whole factors
    // exactly their enlargement, for the others every pixel they share in.
    Area Cover(Area changed) const;

private:
    struct Share {
        int source;
        uint32_t weight;
    };
    // Output pixel i's shares are shares[first[i]] up to shares[first[i + 1]].
    struct Line {
        std::vector<uint32_t> first;
        std::vector<Share> shares;
    };
    static Line Shares(int in, int out);

    int width_, height_, quarters_, outWidth_, outHeight_;
    Line across_, down_;
};
