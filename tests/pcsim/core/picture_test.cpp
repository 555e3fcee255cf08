// The picture layer's block copies, including blocks that hang over an edge.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/picture.h"
#include "pcsim/picture_diff.h"

namespace {

constexpr Pixel kRed = OpaqueRgb(255, 0, 0);
constexpr Pixel kBlue = OpaqueRgb(0, 0, 255);
constexpr Pixel kGrey = OpaqueRgb(0x80, 0x80, 0x80);

// A 4 x 3 source whose every pixel is different: value 10 * y + x in the blue channel.
Picture Numbered() {
    Picture p(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) p.set(x, y, OpaqueRgb(0, 0, static_cast<uint8_t>(10 * y + x)));
    return p;
}

int Number(Pixel p) { return static_cast<int>(p & 0xFF); }

struct ClipCase {
    const char* name;
    int dx, dy;
    Area from;
    // The destination pixels that must change, as (x, y, source number).
    std::vector<std::array<int, 3>> expect;
};

class BlockCopyClips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BlockCopyClips, CopiesExactlyTheOverlap) {
    const ClipCase& c = GetParam();
    Picture dst(5, 4, kRed);
    CopyBlock(dst, c.dx, c.dy, Numbered(), c.from);
    Picture want(5, 4, kRed);
    for (const auto& [x, y, n] : c.expect) want.set(x, y, OpaqueRgb(0, 0, static_cast<uint8_t>(n)));
    EXPECT_EQ(dst, want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockCopyClips,
    ::testing::Values(
        ClipCase{"inside", 1, 1, {1, 1, 2, 2}, {{1, 1, 11}, {2, 1, 12}, {1, 2, 21}, {2, 2, 22}}},
        ClipCase{"destination left and above", -3, -2, {0, 0, 4, 3}, {{0, 0, 23}}},
        ClipCase{"destination right and below", 4, 3, {0, 0, 4, 3}, {{4, 3, 0}}},
        ClipCase{"source block before the picture", 0, 0, {-2, -1, 3, 2}, {{2, 1, 0}}},
        ClipCase{"source block past the picture", 0, 0, {3, 2, 5, 5}, {{0, 0, 23}}},
        ClipCase{"nothing overlaps", 6, 0, {0, 0, 4, 3}, {}},
        ClipCase{"empty block", 0, 0, {0, 0, 0, 3}, {}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(BlockCopies, AndKeepsBlackAndLetsWhiteThrough) {
    Picture dst(3, 1, kGrey);
    Picture arrow(3, 1);
    arrow.set(0, 0, OpaqueRgb(0, 0, 0));
    arrow.set(1, 0, OpaqueRgb(255, 255, 255));
    arrow.set(2, 0, OpaqueRgb(0x0F, 0xF0, 0xFF));
    AndBlock(dst, 0, 0, arrow, arrow.bounds());
    EXPECT_EQ(dst.at(0, 0), OpaqueRgb(0, 0, 0));
    EXPECT_EQ(dst.at(1, 0), kGrey);
    EXPECT_EQ(dst.at(2, 0), OpaqueRgb(0x00, 0x80, 0x80));
}

TEST(BlockCopies, TransparentCopySkipsOnlyTheKeyColour) {
    Picture dst(3, 1, kGrey);
    Picture src(3, 1, OpaqueRgb(0xAB, 0xD5, 0xAB));
    src.set(1, 0, kBlue);
    src.set(2, 0, OpaqueRgb(0xAB, 0xD4, 0xAB));  // one step off the key is ink
    CopyBlockTransparent(dst, 0, 0, src, src.bounds(), 0xABD5AB);
    EXPECT_EQ(dst.at(0, 0), kGrey);
    EXPECT_EQ(dst.at(1, 0), kBlue);
    EXPECT_EQ(dst.at(2, 0), OpaqueRgb(0xAB, 0xD4, 0xAB));
}

TEST(BlockCopies, ScaleUpRepeatsEveryPixel) {
    const Picture big = ScaleUp(Numbered(), 3);
    ASSERT_EQ(big.width(), 12);
    ASSERT_EQ(big.height(), 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(Number(big.at(x, y)), 10 * (y / 3) + x / 3);
    EXPECT_EQ(ScaleUp(Numbered(), 1), Numbered());
}

TEST(Scaling, WholeFactorsRepeatPixelsOthersBlendOnlyTheEdges) {
    EXPECT_EQ(ScaleByQuarters(Numbered(), 8), ScaleUp(Numbered(), 2));
    EXPECT_EQ(ScaleByQuarters(Numbered(), 4), Numbered());

    // Black and white side by side at 1.5x: each keeps a pixel of its own, the one between
    // is half of each.
    Picture pair(2, 1);
    pair.set(0, 0, OpaqueRgb(0, 0, 0));
    pair.set(1, 0, OpaqueRgb(255, 255, 255));
    const Picture wide = ScaleByQuarters(pair, 6);
    ASSERT_EQ(wide.width(), 3);
    ASSERT_EQ(wide.height(), 2);  // one row at 1.5x rounds to two
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(wide.at(0, y), OpaqueRgb(0, 0, 0));
        EXPECT_EQ(wide.at(1, y), OpaqueRgb(128, 128, 128));
        EXPECT_EQ(wide.at(2, y), OpaqueRgb(255, 255, 255));
    }

    // A plain picture stays plain at any step; the window's size rounds to whole pixels.
    const Picture grey(744, 518, OpaqueRgb(90, 100, 110));
    for (int quarters = 5; quarters <= 15; ++quarters) {
        if (quarters % 4 == 0) continue;
        const Picture big = ScaleByQuarters(grey, quarters);
        EXPECT_EQ(big.width(), ScaledLength(744, quarters));
        EXPECT_EQ(big.height(), ScaledLength(518, quarters));
        EXPECT_EQ(big.at(big.width() - 1, big.height() - 1), OpaqueRgb(90, 100, 110)) << quarters;
        EXPECT_EQ(big.at(big.width() / 2, 0), OpaqueRgb(90, 100, 110)) << quarters;
    }
    EXPECT_EQ(ScaledLength(744, 5), 930);
    EXPECT_EQ(ScaledLength(518, 5), 648);  // 647.5
}

// A picture kept enlarged and brought up to date only where its source changed is the
// enlargement of the changed source, at every step and wherever the change falls.
TEST(Scaling, AnEnlargementUpdatedWhereItChangedIsAFreshOne) {
    Picture source(37, 23);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.set(x, y, OpaqueRgb(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), 60));
    const Area changes[] = {{0, 0, 1, 1}, {36, 22, 1, 1}, {5, 3, 9, 4}, {13, 0, 1, 23}, {0, 0, 37, 23}};
    for (int quarters = 4; quarters <= 16; ++quarters) {
        for (const Area& change : changes) {
            Picture kept = ScaleByQuarters(source, quarters);
            Picture changed = source;
            for (int y = change.y; y < change.y + change.height; ++y)
                for (int x = change.x; x < change.x + change.width; ++x)
                    changed.set(x, y, OpaqueRgb(255, 255, static_cast<uint8_t>(x + y)));
            const QuarterScaler scaler(source.width(), source.height(), quarters);
            scaler.Draw(changed, scaler.Cover(change), kept);
            EXPECT_EQ(kept, ScaleByQuarters(changed, quarters))
                << quarters << " quarters, change at " << change.x << ", " << change.y;
        }
    }
}

}  // namespace
