// The built-in pictures and the generated tables agree: a segment copied from its layer
// picture brings its own ink and nothing else, lit or dark; and the device's geometry stays
// where the keys, the switch buttons and the LCD are.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/pictures.h"
#include "core/pointer.h"
#include "core/renderer.h"
#include "core/segment_rects.h"

namespace {

const std::set<int> kEmptySegments = {1,  5,  6,  7,  12,  36,  40,  42,  43,  44,  46,
                                      47, 48, 60, 68, 116, 120, 144, 145, 148, 149, 155};

bool IsEmpty(const SegmentRect& r) {
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0 && r.layer == 0;
}

bool Contains(const SegmentRect& r, int x, int y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

bool IsInk(const Picture& onPicture, int x, int y) { return RgbOf(onPicture.at(x, y)) != kLcdGreen; }
bool IsFaintInk(const Picture& offPicture, int x, int y) {
    return RgbOf(offPicture.at(x, y)) != kWhite;
}

class Artwork : public ::testing::Test {
protected:
    const PictureSet& pictures = BuiltInPictures();
};

TEST(SegmentTable, EmptyRecordsAreExactlyTheSegmentsWithoutAPicture) {
    for (int n = 0; n < kSegmentRectCount; ++n)
        EXPECT_EQ(IsEmpty(kSegmentRects[n]), kEmptySegments.count(n) == 1) << "segment " << n;
}

TEST(SegmentTable, LayersHoldTheirShareOfRecords) {
    int count[kLcdLayers] = {};
    for (const SegmentRect& r : kSegmentRects) {
        ASSERT_GE(r.layer, 0);
        ASSERT_LT(r.layer, kLcdLayers);
        ++count[r.layer];
    }
    EXPECT_EQ(count[0], 73);  // the empty records count here
    EXPECT_EQ(count[1], 56);
    EXPECT_EQ(count[2], 31);
}

TEST(SegmentTable, RectanglesOthersRelyOnStayPut) {
    struct Row {
        int segment;
        SegmentRect rect;
    };
    const Row rows[] = {
        {2, {87, 100, 173, 143, 2}},  {24, {10, 80, 34, 91, 0}},   {32, {2, 1, 51, 16, 2}},
        {56, {29, 9, 95, 22, 1}},     {95, {115, 46, 178, 68, 0}}, {158, {173, 100, 257, 143, 2}},
    };
    for (const Row& row : rows) {
        const SegmentRect& r = kSegmentRects[row.segment];
        EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom, r.layer}),
                  std::vector<int>({row.rect.left, row.rect.top, row.rect.right, row.rect.bottom,
                                    row.rect.layer}))
            << "segment " << row.segment;
    }
}

TEST(SegmentTable, RectanglesLieOnTheGlass) {
    for (int n = 0; n < kSegmentRectCount; ++n) {
        const SegmentRect& r = kSegmentRects[n];
        if (IsEmpty(r)) continue;
        EXPECT_TRUE(0 <= r.left && r.left < r.right && r.right <= kLcdInPhoto.width && 0 <= r.top &&
                    r.top < r.bottom && r.bottom <= kLcdInPhoto.height)
            << "segment " << n;
    }
}

// The pointer's table comes from the artwork; these are the numbers the device's keys have.
TEST(DeviceLayout, HitAreasSwitchesAndCornerStayPut) {
    const std::vector<std::vector<int>> keys = {
        {key::Up, 585, 231, 648, 280, 1},    {key::Down, 585, 296, 648, 345, 1},
        {key::Soft1, 272, 386, 348, 413, 1}, {key::Soft2, 361, 386, 438, 413, 1},
        {key::Soft3, 449, 386, 523, 413, 1},
    };
    ASSERT_EQ(kHitAreas.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const HitArea& a = kHitAreas[i];
        EXPECT_EQ(std::vector<int>({a.keyCode, a.left, a.top, a.right, a.bottom, a.enabled}), keys[i])
            << "row " << i;
    }
    for (const auto& [area, want] : {std::pair{kSwitchOpenArea, std::vector<int>{629, 465, 735, 501}},
                                     std::pair{kSwitchClosedArea, std::vector<int>{629, 507, 735, 545}}})
        EXPECT_EQ(std::vector<int>({area.left, area.top, area.right, area.bottom}), want);
    EXPECT_EQ(kInstallerCornerWidth, 50);
    EXPECT_EQ(kInstallerCornerHeight, 100);
    EXPECT_EQ(std::vector<int>({kClientWidth, kClientHeight, kPhotoLeft, kPhotoTop}),
              std::vector<int>({744, 518, -55, -45}));
    EXPECT_EQ(std::vector<int>({kLcdOriginX, kLcdOriginY, kArrowX, kArrowY, kArrowFirstRow}),
              std::vector<int>({209, 160, 695, 425, 10}));
}

TEST_F(Artwork, PicturesHaveTheirSizes) {
    EXPECT_EQ(pictures.photo.width(), 800);
    EXPECT_EQ(pictures.photo.height(), 600);
    for (int layer = 0; layer < kLcdLayers; ++layer) {
        for (const Picture* p : {&pictures.lcdOn[layer], &pictures.lcdOff[layer]}) {
            EXPECT_EQ(p->width(), 260);
            EXPECT_EQ(p->height(), 144);
        }
    }
    EXPECT_EQ(pictures.arrowUpLeft.width(), 48);
    EXPECT_EQ(pictures.arrowUpLeft.height(), 48);
    EXPECT_EQ(pictures.arrowDownLeft.width(), 48);
    EXPECT_EQ(pictures.arrowDownLeft.height(), 100);
    EXPECT_FALSE(pictures.icon.empty());
}

TEST_F(Artwork, EveryNonEmptyRectangleHoldsInkOfItsLayer) {
    for (int n = 0; n < kSegmentRectCount; ++n) {
        const SegmentRect& r = kSegmentRects[n];
        if (IsEmpty(r)) continue;
        bool ink = false;
        for (int y = r.top; y < r.bottom && !ink; ++y)
            for (int x = r.left; x < r.right && !ink; ++x)
                ink = IsInk(pictures.lcdOn[r.layer], x, y);
        EXPECT_TRUE(ink) << "segment " << n << " draws nothing";
    }
}

// Ink outside every rectangle of its layer would never be drawn; ink inside two would be
// drawn by a segment it does not belong to.
TEST_F(Artwork, EveryInkPixelBelongsToExactlyOneRectangleOfItsLayer) {
    for (int layer = 0; layer < kLcdLayers; ++layer) {
        int stray = 0, shared = 0;
        for (int y = 0; y < 144; ++y) {
            for (int x = 0; x < 260; ++x) {
                if (!IsInk(pictures.lcdOn[layer], x, y)) continue;
                int owners = 0;
                for (const SegmentRect& r : kSegmentRects)
                    if (!IsEmpty(r) && r.layer == layer && Contains(r, x, y)) ++owners;
                stray += owners == 0;
                shared += owners > 1;
            }
        }
        EXPECT_EQ(stray, 0) << "layer " << layer << ": ink outside the rectangles";
        EXPECT_EQ(shared, 0) << "layer " << layer << ": ink inside two rectangles";
    }
}

// A segment switching between lit and dark must cover the same pixels both ways, or a
// dark segment would leave a rim of its lit self behind.
TEST_F(Artwork, LitAndDarkSegmentsCoverTheSamePixels) {
    for (int layer = 0; layer < kLcdLayers; ++layer) {
        int differ = 0;
        for (int y = 0; y < 144; ++y)
            for (int x = 0; x < 260; ++x)
                differ += IsInk(pictures.lcdOn[layer], x, y) != IsFaintInk(pictures.lcdOff[layer], x, y);
        EXPECT_EQ(differ, 0) << "layer " << layer;
    }
}

TEST_F(Artwork, NoPixelCarriesInkOfTwoLayers) {
    int shared = 0;
    for (int y = 0; y < 144; ++y) {
        for (int x = 0; x < 260; ++x) {
            int layers = 0;
            for (int layer = 0; layer < kLcdLayers; ++layer) layers += IsInk(pictures.lcdOn[layer], x, y);
            shared += layers > 1;
        }
    }
    EXPECT_EQ(shared, 0);
}

TEST_F(Artwork, ThePhotographsLcdAreaIsBlankGlass) {
    const Area a = kLcdInPhoto;
    long sum[3] = {};
    for (int y = a.y; y < a.y + a.height; ++y) {
        for (int x = a.x; x < a.x + a.width; ++x) {
            const uint32_t p = RgbOf(pictures.photo.at(x, y));
            const int c[3] = {int(p >> 16), int((p >> 8) & 0xFF), int(p & 0xFF)};
            const int want[3] = {0xAB, 0xD5, 0xAB};
            for (int k = 0; k < 3; ++k) {
                // The bezel's shadow darkens the edge a little; nothing else is on the glass.
                ASSERT_LE(std::abs(c[k] - want[k]), 50) << "at (" << x << ", " << y << ")";
                sum[k] += c[k];
            }
        }
    }
    const long n = long{a.width} * a.height;
    EXPECT_NEAR(sum[0] / n, 0xAB, 3);
    EXPECT_NEAR(sum[1] / n, 0xD5, 3);
    EXPECT_NEAR(sum[2] / n, 0xAB, 3);
}

// The arrows are ANDed on, so they are pure black on white. Each points where its name
// says: the filled head pulls the ink's centre of mass off the middle of the ink towards
// the tip (only rows from 10 on are ever drawn).
TEST_F(Artwork, ArrowsAreBlackOnWhiteAndPointTheirWay) {
    struct Case {
        const char* name;
        const Picture* arrow;
        int towardsY;  // -1 up, +1 down; both point left
    };
    const Case cases[] = {{"up-left", &pictures.arrowUpLeft, -1},
                          {"down-left", &pictures.arrowDownLeft, +1}};
    for (const Case& c : cases) {
        const Picture& a = *c.arrow;
        for (int y = 0; y < kArrowFirstRow; ++y)
            for (int x = 0; x < a.width(); ++x) ASSERT_EQ(RgbOf(a.at(x, y)), 0xFFFFFFu) << c.name;
        double sx = 0, sy = 0;
        int n = 0, left = a.width(), right = 0, top = a.height(), bottom = 0;
        for (int y = kArrowFirstRow; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const uint32_t p = RgbOf(a.at(x, y));
                ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << c.name;
                if (p != 0) continue;
                sx += x, sy += y, ++n;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        ASSERT_GT(n, 0) << c.name;
        EXPECT_LT(sx / n, (left + right) / 2.0) << c.name << " does not point left";
        EXPECT_GT(c.towardsY * (sy / n - (top + bottom) / 2.0), 0) << c.name;
    }
}

}  // namespace
