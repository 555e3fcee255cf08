// PNG in and out: what is written reads back pixel for pixel, and damaged input is refused
// with a reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/png_codec.h"

namespace {

// Every pixel differs in at least one channel: red goes up to 240, green up to 200, and blue falls
// to 39 at x = 6, y = 4 (255 - 9 * 24), so no value leaves 0..255.
Picture Gradient() {
    Picture p(7, 5);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.set(x, y, OpaqueRgb(static_cast<uint8_t>(40 * x), static_cast<uint8_t>(50 * y),
                                  static_cast<uint8_t>(255 - 9 * x * y)));
    return p;
}

TEST(Png, WhatIsWrittenReadsBack) {
    // The process id in the name keeps concurrent test runs from writing the same file.
    const std::string path =
        ::testing::TempDir() + "climanova_png_" + std::to_string(getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(WritePngFile(Gradient(), path, error)) << error;
    Picture back;
    ASSERT_TRUE(ReadPngFile(path, back, error)) << error;
    EXPECT_EQ(back, Gradient());
    std::remove(path.c_str());
}

TEST(Png, AlphaIsDroppedOnTheWayOut) {
    Picture p = Gradient();
    // The top byte is the one dropped: 0x12345678 reads back as red 0x34, green 0x56 and blue
    // 0x78, fully opaque.
    p.set(0, 0, 0x12345678);  // a translucent pixel: screenshots are opaque
    const std::vector<uint8_t> png = EncodePng(p);
    Picture back;
    std::string error;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), back, error)) << error;
    EXPECT_EQ(back.at(0, 0), OpaqueRgb(0x34, 0x56, 0x78));
}

TEST(Png, DamagedInputIsRefusedWithAReason) {
    std::vector<uint8_t> png = EncodePng(Gradient());
    // Half of a valid file is refused with "not a readable PNG"; plain text is refused too (sizeof
    // includes the closing zero, six bytes), and the output picture is left empty.
    png.resize(png.size() / 2);
    Picture out;
    std::string error;
    EXPECT_FALSE(DecodePng(png.data(), png.size(), out, error));
    EXPECT_NE(error.find("not a readable PNG"), std::string::npos) << error;
    const uint8_t text[] = "hello";
    EXPECT_FALSE(DecodePng(text, sizeof text, out, error));
    EXPECT_TRUE(out.empty());
}

TEST(Png, MissingAndUnwritableFilesAreNamed) {
    Picture out;
    std::string error;
    EXPECT_FALSE(ReadPngFile("/nonexistent-dir/in.png", out, error));
    // Messages take the form of the path, a colon and a space, then the system's text.
    EXPECT_EQ(error, "/nonexistent-dir/in.png: No such file or directory");
    EXPECT_FALSE(WritePngFile(Gradient(), "/nonexistent-dir/out.png", error));
    EXPECT_EQ(error, "/nonexistent-dir/out.png: No such file or directory");
}

}  // namespace
