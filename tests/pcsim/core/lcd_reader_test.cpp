// Reading the LCD back as text: the firmware's own field and glyph procedures draw, the
// reader must read back what a person sees.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/parameters.h"
#include "core/lcd_reader.h"
#include "display/glyphs.h"
#include "display/lcd_panel.h"
#include "display/numeric_fields.h"
#include "display/segment_map.h"
#include "support/device_fixture.h"

namespace {

// Each case pairs one drawing with the text ReadLcdText must give for the main, setpoint and small
// fields; an empty string means nothing legible is lit there, and the name becomes the test's
// suffix, so it must be a valid identifier.
struct TextCase {
    const char* name;
    std::function<void(Device&)> draw;
    const char* main;
    const char* setpoint;
    const char* small;
};

class LcdTextReading : public FreshDevice, public ::testing::WithParamInterface<TextCase> {
protected:
    // The base SetUp runs first because it provides dev; the segment map and blink list are then
    // cleared so that each reading rests only on what the case's draw function lights.
    void SetUp() override {
        FreshDevice::SetUp();
        ClearSegmentMap(dev);
        ClearBlinkList(dev);
    }
};

// All three fields are checked on every case, so a drawing in one field must also leave the other
// two reading empty.
TEST_P(LcdTextReading, ReadsTheFieldsAsShown) {
    const TextCase& c = GetParam();
    c.draw(dev);
    const LcdText text = ReadLcdText(dev);
    EXPECT_EQ(text.main, c.main);
    EXPECT_EQ(text.setpoint, c.setpoint);
    EXPECT_EQ(text.small, c.small);
}

void Celsius(Device& dev) {
    ASSERT_EQ(SetParameter(dev, param::DisplayScale, 1), kParamOk);
}
void Clock(Device& dev, uint8_t format) {
    ASSERT_EQ(SetParameter(dev, param::ClockFormat, format), kParamOk);
}

// The draw values show the number forms: 0x4500 is 69 * 256 and reads 69, and -5 * 256 reads -5,
// so main-field temperatures carry whole degrees in the high byte, while the plain kind shows 105
// as 105.
INSTANTIATE_TEST_SUITE_P(
    Fields, LcdTextReading,
    ::testing::Values(
        TextCase{"dark", [](Device&) {}, "", "", ""},
        TextCase{
            "room_69",
            [](Device& d) { ShowNumber(d, 0x4500, kKindFahrenheit, kMainField, false, false); },
            "69", "", ""},
        TextCase{
            "main_minus_5",
            [](Device& d) { ShowNumber(d, -5 * 256, kKindFahrenheit, kMainField, false, false); },
            "-5", "", ""},
        TextCase{"main_leading_one",
                 [](Device& d) { ShowNumber(d, 105, kKindPlain, kMainField, false, false); }, "105",
                 "", ""},
        TextCase{"main_celsius_half",
                 [](Device& d) {
                     Celsius(d);
                     // The scale is set before drawing; 0x4800 alone reads 22.0 and adding 230 in
                     // the low byte reads 22.5, so the fraction bits move the Celsius reading by a
                     // half step.
                     ShowNumber(d, 0x4800 + 230, kKindCelsius, kMainField, false, false);
                 },
                 "22.5", "", ""},
        TextCase{"main_celsius_whole",
                 [](Device& d) {
                     Celsius(d);
                     ShowNumber(d, 0x4800, kKindCelsius, kMainField, false, false);
                 },
                 "22.0", "", ""},
        TextCase{
            "main_absent",
            [](Device& d) { ShowNumber(d, NoValue, kKindFahrenheit, kMainField, false, false); },
            "--", "", ""},
        TextCase{"setpoint_minus_5",
                 [](Device& d) { ShowNumber(d, -5, kKindPlain, kSetpointField, false, false); }, "",
                 "-5", ""},
        TextCase{"setpoint_leading_zero",
                 [](Device& d) { ShowNumber(d, 5, kKindPlain, kSetpointField, true, false); }, "",
                 "05", ""},
        TextCase{"time_12_hour",
                 [](Device& d) {
                     Clock(d, 12);
                     // The 12-hour form has no leading zero and adds PM for hour 13, the 24-hour
                     // form pads to 07:05, and an hour of -1 reads as four dashes.
                     ShowTime(d, 13, 0, false);
                 },
                 "", "", "1:00 PM"},
        TextCase{"time_24_hour",
                 [](Device& d) {
                     Clock(d, 24);
                     ShowTime(d, 7, 5, false);
                 },
                 "", "", "07:05"},
        TextCase{"time_not_set", [](Device& d) { ShowTime(d, -1, 0, false); }, "", "", "----"},
        TextCase{"year", [](Device& d) { ShowPair(d, 20, 8, false, false); }, "", "", "2008"},
        TextCase{"item_number", [](Device& d) { ShowFourDigits(d, 120, true, false, false); }, "",
                 "", "0120"},
        TextCase{"days_without_leading_zeros",
                 [](Device& d) { ShowFourDigits(d, 3, false, false, false); }, "", "", "3"},
        TextCase{"hexadecimal", [](Device& d) { ShowFourDigits(d, 0x1A2B, true, true, false); }, "",
                 "", "1A2b"},
        TextCase{"test_word",
                 [](Device& d) {
                     const uint8_t word[] = {glyph::t, glyph::E, 5, glyph::t};
                     // The small field's four positions are taken as consecutive from Small1; the
                     // third glyph is drawn as the digit 5, and the expected text has S in that
                     // place.
                     for (int i = 0; i < 4; ++i)
                         DrawGlyph(d, DigitPositions[digit::Small1 + i], word[i], false);
                 },
                 "", "", "tESt"},
        // A flashing value reads the same in both halves of its blink.
        TextCase{"blinking_in_its_dark_half",
                 [](Device& d) {
                     // The last argument makes the value blink; every used blink entry is then
                     // cleared, as in the dark half, and the reader must still give 72, so it
                     // counts blinking segments as lit.
                     ShowNumber(d, 72, kKindPlain, kSetpointField, false, true);
                     for (const uint32_t s : d.display.BlinkList)
                         if (s != kFreeBlinkEntry) ClearSegment(d, s);
                 },
                 "", "72", ""},
        // Strokes that form no glyph (1 and 4 drawn over each other is not a digit).
        TextCase{"no_glyph",
                 [](Device& d) {
                     // The second glyph is drawn over the first at the same position without
                     // clearing it, and the combined strokes match no glyph, so that position
                     // reads as a question mark.
                     DrawGlyph(d, DigitPositions[digit::MainOnes], 1, false);
                     DrawGlyph(d, DigitPositions[digit::MainOnes], glyph::L, false);
                 },
                 "?", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The segments are set as Heat, Em, Locked, but the words come back in catalogue order; the fan
// icon gives no word, and the blinking Done label counts though it is dark.
TEST_F(FreshDevice, LcdWordsAreReadInCatalogueOrder) {
    ClearSegmentMap(dev);
    ClearBlinkList(dev);
    SetSegment(dev, seg::ModeHeat);
    SetSegment(dev, seg::ModeEm);
    SetSegment(dev, seg::Locked);
    SetSegment(dev, seg::FanIcon);            // an icon, not a word
    BlinkSegment(dev, seg::LabelDone, true);  // blinking, in its dark half
    EXPECT_EQ(ReadLcdText(dev).words, (std::vector<std::string>{"Em", "Locked", "Heat", "Done"}));
}

// Lookup is exact and case-sensitive, so "locked" finds nothing; one word can name several
// segments, in the order listed, and the empty name finds none.
TEST(CatalogueWords, NameTheirSegments) {
    EXPECT_EQ(FindCatalogueWord("Locked").segments, std::vector<uint32_t>{seg::Locked});
    EXPECT_EQ(FindCatalogueWord("Hold Until").segments, std::vector<uint32_t>{seg::HoldUntil});
    EXPECT_EQ(FindCatalogueWord("On").segments,
              (std::vector<uint32_t>{seg::FanOn, seg::HeatOn, seg::CoolOn}));
    EXPECT_EQ(FindCatalogueWord("Fan").segments,
              (std::vector<uint32_t>{seg::LabelFan, seg::LabelSystemFan, seg::StatusFan}));
    EXPECT_TRUE(FindCatalogueWord("locked").segments.empty());
    EXPECT_TRUE(FindCatalogueWord("").segments.empty());  // the empty records show nothing
}

}  // namespace
