/*
 * Checks how numbers become lit segments in the temperature, set-point and small four-digit
 * fields, and how the value arithmetic behind them rounds and splits the sign. Each case blanks
 * the segment map and blink list, draws once, and compares the result exactly against hand-worked
 * segment numbers. LitSegmentNumbers reports those numbers in ascending order, and
 * BlinkingSegmentNumbers reports them in the order they were added. Clock format and display scale
 * are written straight into the parameter bytes, so a case can change them between draws.
 * SetPointTest adds the heat-and-cool equipment settings that the set-point labels and deadband
 * marks depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "config/parameters.h"
#include "display/lcd_panel.h"
#include "display/numeric_fields.h"
#include "display/segment_map.h"
#include "shared.h"
#include "support/device_fixture.h"
#include "core/lcd_reader.h"
#include "support/test_values.h"

namespace {

using Segments = std::vector<uint32_t>;

// Fixture on a fresh device with a blank panel, a 24-hour clock and display scale 0. Cases that
// need other settings rewrite the bytes themselves.
class NumericFieldsTest : public FreshDevice {
protected:
    void SetUp() override {
        FreshDevice::SetUp();
        // Starts each test from an empty map and blink list, whatever the fresh device had drawn
        // before.
        Blank();
        StoreParamByte(param::ClockFormat, 24);
        // Display scale 0 keeps ShowSetPoint in whole degrees. CelsiusSetPointShowsItsTenths
        // switches it to 1.
        StoreParamByte(param::DisplayScale, 0);
    }
    // Clears both the lit map and the blink list. Clearing only the map would leave earlier blink
    // entries for the blink checks to find.
    void Blank() {
        ClearSegmentMap(dev);
        ClearBlinkList(dev);
    }
    // The parameter's byte itself, without the setter's checks and side effects.
    void StoreParamByte(uint8_t n, uint8_t value) { dev.config.parameters[n] = value; }
    // The blink list keeps insertion order, so this searches it for membership rather than testing
    // a position.
    bool Blinking(uint32_t n) const {
        const Segments listed = BlinkingSegmentNumbers(dev);
        return std::find(listed.begin(), listed.end(), n) != listed.end();
    }
};

// The lit segments below are the digit positions and glyph strokes of the panel worked out
// by hand; the comment says what the field reads.
TEST_F(NumericFieldsTest, ShowNumberFillsTheTemperatureFields) {
    // The lit list in each row is ascending because LitSegmentNumbers reports ascending numbers
    // and the comparison is exact.
    struct Case {
        const char* reads;
        int16_t value;
        uint8_t kind, field;
        bool leadingZero;
        Segments lit;
    };
    // The Fahrenheit and Celsius kinds take values in 1/256 degree steps, as the rows show. 18432
    // is 72 × 256 and reads 72 F. F(72)+128 is 72.5 F and rounds up to 73. F(72)+125 stays 72. -77
    // is -0.3 F and shows 0 with no sign. Plain values are pinned to what the field can hold: 250
    // shows 199, -150 shows - 99, and -12 in the set-point field shows - 9.
    const Case cases[] = {
        {"1 0 5", 105, kKindPlain, kMainField, false,
         {41, 49, 50, 52, 54, 57, 58, 61, 64, 65, 66, 70}},
        {"1 0 0", 100, kKindPlain, kMainField, false,
         {41, 49, 50, 52, 54, 57, 58, 61, 62, 64, 66, 69, 70}},
        {"1 9 9 at the top of the field", 250, kKindPlain, kMainField, false,
         {41, 49, 52, 53, 54, 57, 58, 61, 64, 65, 66, 69, 70}},
        {"- 9 9", -150, kKindPlain, kMainField, false,
         {45, 49, 52, 53, 54, 57, 58, 61, 64, 65, 66, 69, 70}},
        {"- 9 (set-point field has no sign)", -12, kKindPlain, kSetpointField, false,
         {125, 133, 136, 137, 138, 141, 142}},
        {"- 3", F(-3), kKindFahrenheit, kSetpointField, false, {125, 136, 137, 138, 141, 142}},
        {"9 9", 120, kKindPlain, kSetpointField, false,
         {121, 124, 125, 126, 129, 130, 133, 136, 137, 138, 141, 142}},
        {"0 5", 5, kKindPlain, kSetpointField, true,
         {121, 122, 124, 126, 129, 130, 133, 136, 137, 138, 142}},
        {"5", 5, kKindPlain, kSetpointField, false, {133, 136, 137, 138, 142}},
        {"- -", NoValue, kKindFahrenheit, kMainField, false, {53, 65}},
        {"- - without tenths", NoValue, kKindCelsius, kSetpointField, false, {125, 137}},
        {"72 (72.49 F)", F(72) + 125, kKindFahrenheit, kMainField, false,
         {52, 57, 58, 62, 64, 65, 66, 69}},
        {"73 (72.5 F)", F(72) + 128, kKindFahrenheit, kMainField, false,
         {52, 57, 58, 64, 65, 66, 69, 70}},
        {"0 without sign (-0.3 F)", -77, kKindFahrenheit, kMainField, false,
         {61, 62, 64, 66, 69, 70}},
        {"- 5", F(-5), kKindFahrenheit, kMainField, false, {45, 61, 64, 65, 66, 70}},
        {"22.0 (72 F)", 18432, kKindCelsius, kMainField, false,
         {50, 52, 53, 54, 57, 62, 63, 64, 65, 66, 67, 69}},
        {"21.5 (71 F)", F(71), kKindCelsius, kMainField, false,
         {50, 52, 53, 54, 57, 63, 69, 70, 71}},
        {"- 18.0 (0 F)", 0, kKindCelsius, kMainField, false,
         {45, 57, 58, 61, 62, 63, 64, 65, 66, 67, 69, 70}},
        {"77 (set-point field)", F(77), kKindFahrenheit, kSetpointField, false,
         {124, 129, 130, 136, 141, 142}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads);
        Blank();
        // The last argument false asks for a steady field, so the blink list must stay empty.
        ShowNumber(dev, c.value, c.kind, c.field, c.leadingZero, false);
        EXPECT_EQ(LitSegmentNumbers(dev), c.lit);
        EXPECT_TRUE(BlinkingSegmentNumbers(dev).empty());
    }
}

TEST_F(NumericFieldsTest, ABlinkingFieldBlinksAsAWholeButNeverItsMinusSign) {
    struct Case {
        const char* reads;
        int16_t value;
        uint8_t kind, field;
    };
    // The rows cover a three-digit plain value, a Celsius reading with a minus, a Celsius set
    // point, a pinned negative set point and the no-value dashes.
    const Case cases[] = {
        {"1 0 5", 105, kKindPlain, kMainField},
        {"- 18.0", 0, kKindCelsius, kMainField},
        {"21.5", F(71), kKindCelsius, kSetpointField},
        {"- 9", -12, kKindPlain, kSetpointField},
        {"- -", NoValue, kKindCelsius, kMainField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads);
        Blank();
        // With blinking on, every stroke the field lights goes onto the blink list. The main
        // field's dashes blink here too.
        ShowNumber(dev, c.value, c.kind, c.field, false, true);
        Segments listed = BlinkingSegmentNumbers(dev);
        // The blink list keeps the order in which strokes were added. Sorting it lets it be
        // compared with the ascending lit list.
        std::sort(listed.begin(), listed.end());
        Segments expected = LitSegmentNumbers(dev);
        // The main-field minus is the only lit segment left steady, so it is taken out of the
        // expectation. For rows without a minus the erase removes nothing.
        expected.erase(std::remove(expected.begin(), expected.end(), seg::MainMinus),
                       expected.end());
        EXPECT_EQ(listed, expected);
    }
}

// PrepareValue needs no device, so this is a plain test and not a fixture test.
TEST(PrepareValueArithmetic, RoundsAndSplitsTheSign) {
    const PreparedValue noValue = PrepareValue(NoValue, kKindCelsius);
    // A missing value is reported only through valid being 0.
    EXPECT_EQ(noValue.valid, 0);

    const PreparedValue half = PrepareValue(F(71), kKindCelsius);  // 21.5 C
    EXPECT_EQ(half.integerPart, 21);
    // halfFlag tells the Celsius half step apart: 2 for 21.5 and 1 for 22.0.
    EXPECT_EQ(half.halfFlag, 2);
    const PreparedValue whole = PrepareValue(F(72), kKindCelsius);  // 22.0 C
    EXPECT_EQ(whole.integerPart, 22);
    EXPECT_EQ(whole.halfFlag, 1);

    // -0.5 F rounds away from zero, giving integer part 1 with the sign kept. Compare -0.3 F
    // above, which shows 0 with no sign.
    const PreparedValue roundedAway = PrepareValue(-128, kKindFahrenheit);  // -0.5 F
    EXPECT_EQ(roundedAway.integerPart, 1);
    EXPECT_EQ(roundedAway.negative, 1);

    // -32768 has no positive int16_t counterpart, yet the magnitude must come out as exactly
    // 32768.
    const PreparedValue plain = PrepareValue(-32768, kKindPlain);
    EXPECT_EQ(plain.magnitude, 32768);
    EXPECT_EQ(plain.negative, 1);
}

TEST_F(NumericFieldsTest, ShowFourDigitsInDecimalAndHexadecimal) {
    struct Case {
        const char* reads;
        int16_t value;
        bool leadingZeros, hexadecimal;
        Segments lit;
    };
    // An underscore in reads marks a blank position. 6699 is 0x1A2B and shows with a lowercase b.
    // With leading zeros, 0x100 reads 0100.
    const Case cases[] = {
        {"0120", 120, true, false,
         {73, 74, 76, 78, 81, 82, 93, 94, 98, 100, 101, 102, 105, 109, 110, 112, 114, 117, 118}},
        {"_120", 120, false, false,
         {93, 94, 98, 100, 101, 102, 105, 109, 110, 112, 114, 117, 118}},
        {"1A2b", 6699, false, true,
         {81, 82, 85, 86, 88, 89, 93, 94, 98, 100, 101, 102, 105, 109, 110, 113, 114, 118}},
        {"0100 in hexadecimal", 0x100, true, true,
         {73, 74, 76, 78, 81, 82, 93, 94, 97, 98, 100, 102, 105, 106, 109, 110, 112, 114, 117,
          118}},
        {"___0", 0, false, false, {109, 110, 112, 114, 117, 118}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads);
        Blank();
        // The flags after the value are leading zeros, hexadecimal, and then blinking, which is
        // left off.
        ShowFourDigits(dev, c.value, c.leadingZeros, c.hexadecimal, false);
        EXPECT_EQ(LitSegmentNumbers(dev), c.lit);
    }
}

TEST_F(NumericFieldsTest, ShowTimeInBothClockFormats) {
    struct Case {
        const char* reads;
        uint8_t clockFormat;
        int8_t hour, minute;
        Segments lit;
    };
    // In 12-hour form, hour 0 reads 12 AM, 12 reads 12 PM and 13 reads 1 PM, with no leading zero.
    // The 24-hour form pads the hour and lights neither AM nor PM. A negative hour, -1 or -128,
    // draws four dashes in either form whatever the minute.
    const Case cases[] = {
        {"07:05", 24, 7, 5,
         {73, 74, 76, 78, 81, 82, 88, 93, 94, 95, 97, 98, 100, 102, 105, 106, 109, 112, 113, 114,
          118}},
        {"23:30", 24, 23, 30,
         {74, 76, 77, 78, 81, 88, 89, 90, 93, 94, 95, 100, 101, 102, 105, 106, 109, 110, 112, 114,
          117, 118}},
        {"7:05 AM", 12, 7, 5,
         {88, 93, 94, 95, 97, 98, 100, 102, 105, 106, 109, 112, 113, 114, 118, 119}},
        {"12:15 AM just after midnight", 12, 0, 15,
         {81, 82, 86, 88, 89, 90, 93, 95, 105, 106, 109, 112, 113, 114, 118, 119}},
        {"12:00 PM at noon", 12, 12, 0,
         {81, 82, 86, 88, 89, 90, 93, 95, 97, 98, 100, 102, 105, 106, 109, 110, 112, 114, 115,
          117, 118}},
        {"1:00 PM", 12, 13, 0,
         {93, 94, 95, 97, 98, 100, 102, 105, 106, 109, 110, 112, 114, 115, 117, 118}},
        {"---- when the clock is not set", 12, -1, 0, {77, 89, 101, 113}},
        {"---- in 24-hour form too", 24, -128, 30, {77, 89, 101, 113}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads);
        Blank();
        // Written for each case, after Blank, since the rows switch between the two clock formats.
        StoreParamByte(param::ClockFormat, c.clockFormat);
        ShowTime(dev, c.hour, c.minute, false);
        EXPECT_EQ(LitSegmentNumbers(dev), c.lit);
    }
}

TEST_F(NumericFieldsTest, BlinkingTimeBlinksDigitsAndAmPmButNotTheColon) {
    StoreParamByte(param::ClockFormat, 12);
    // 13:00 in 12-hour form, blinking: the digits and the PM mark go on the blink list, while the
    // colon stays steady.
    ShowTime(dev, 13, 0, true);
    EXPECT_TRUE(Blinking(seg::Pm));
    EXPECT_FALSE(Blinking(seg::TimeColon));
    EXPECT_TRUE(Blinking(DigitPositions[digit::Small4].segment[stroke::Top]));

    // Blanking between the draws drops the first call's blink entries, so the empty-list check
    // sees only the dashes draw.
    Blank();
    ShowTime(dev, -1, 0, true);  // dashes never blink
    EXPECT_TRUE(BlinkingSegmentNumbers(dev).empty());
}

TEST_F(NumericFieldsTest, ShowPairAndHoldUntil) {
    struct Case {
        const char* reads;
        uint8_t clockFormat;
        // A lambda with no captures converts to this plain function pointer, which lets each row
        // carry its own draw call.
        void (*show)(Device&);
        Segments lit;
    };
    // ShowPair puts two two-digit numbers side by side, so 20 and 5 read 2005. An out-of-range
    // part, 120 or -3, is taken as 0. ShowHoldUntil shows the day count when it is non-zero. With
    // a count of 0 it shows the end time in the set clock format.
    const Case cases[] = {
        {"2005, the year", 12, [](Device& d) { ShowPair(d, 20, 5, false, false); },
         {74, 76, 77, 78, 81, 85, 86, 88, 90, 93, 94, 97, 98, 100, 102, 105, 106, 109, 112, 113,
          114, 118}},
        {"_000, out of range taken as 0", 12,
         [](Device& d) { ShowPair(d, 120, -3, false, false); },
         {85, 86, 88, 90, 93, 94, 97, 98, 100, 102, 105, 106, 109, 110, 112, 114, 117, 118}},
        {"3 Days, Hold Until", 12,
         [](Device& d) { ShowHoldUntil(d, MakeTimeWord(14, 45), 3, false); },
         {92, 103, 112, 113, 114, 117, 118}},
        {"Hold Until 14:45", 24,
         [](Device& d) { ShowHoldUntil(d, MakeTimeWord(14, 45), 0, false); },
         {81, 82, 85, 89, 92, 93, 94, 95, 97, 101, 105, 106, 109, 112, 113, 114, 118}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads);
        Blank();
        StoreParamByte(param::ClockFormat, c.clockFormat);
        c.show(dev);
        EXPECT_EQ(LitSegmentNumbers(dev), c.lit);
    }
}

// ---- Set point with its label ----

class SetPointTest : public NumericFieldsTest {
protected:
    // Every set-point test starts from equipment type 1, which heats and cools, with auto
    // changeover on and no deadband notice pending.
    void SetUp() override {
        NumericFieldsTest::SetUp();
        StoreParamByte(param::EquipmentType, 1);  // heats and cools
        StoreParamByte(param::AutoChangeover, 1);
        dev.ui.deadbandNotice = 0;
    }
    // TestSegment returns the segment's bit, and comparing it with 1 turns that into a bool.
    bool Lit(uint32_t n) const { return TestSegment(dev, n) == 1; }
};

TEST_F(SetPointTest, ShowsTheChosenSetPointWithItsLabel) {
    // The arguments are the heat set point, the cool set point, whether the cool one is shown, and
    // whether it is being edited.
    ShowSetPoint(dev, F(70), F(75), false, false);
    Segments expected = {seg::EquipmentHeat, 124, 129, 130, 133, 134, 136, 138, 141, 142};  // 70
    // The label's segment number falls among the digit strokes, so the expectation is sorted
    // before the exact comparison.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(LitSegmentNumbers(dev), expected);

    Blank();
    ShowSetPoint(dev, F(70), F(75), true, false);
    EXPECT_TRUE(Lit(seg::EquipmentCool));
    EXPECT_FALSE(Lit(seg::EquipmentHeat));
    EXPECT_TRUE(Lit(137));  // the 5 of 75 has a middle stroke, the 0 of 70 none
}

TEST_F(SetPointTest, NoLabelUnlessTheEquipmentHeatsAndCools) {
    for (const uint8_t type : {2, 3, 4}) {  // heat only, heat only, cool only
        SCOPED_TRACE(static_cast<int>(type));
        Blank();
        StoreParamByte(param::EquipmentType, type);
        // Cool is chosen only for type 4, the cool-only type, so each type is drawn with the set
        // point it would show.
        ShowSetPoint(dev, F(70), F(75), type == 4, false);
        EXPECT_FALSE(Lit(seg::EquipmentHeat));
        EXPECT_FALSE(Lit(seg::EquipmentCool));
    }
}

TEST_F(SetPointTest, CelsiusSetPointShowsItsTenths) {
    StoreParamByte(param::DisplayScale, 1);
    // With display scale 1, the 72 F heat set point is shown as 22.0 C, with its tenths.
    ShowSetPoint(dev, F(72), F(75), false, false);  // 22.0 C
    EXPECT_TRUE(Lit(135));
    EXPECT_TRUE(Lit(139));
    EXPECT_FALSE(Lit(143));
}

TEST_F(SetPointTest, PushedSetPointIsMarkedWhileTheDeadbandMovedIt) {
    // Editing heat pushed cool up: "Cool" and the up arrow blink beside the heat set point.
    dev.ui.deadbandNotice = 1;
    ShowSetPoint(dev, F(74), F(77), false, true);
    EXPECT_TRUE(Lit(seg::EquipmentHeat));
    EXPECT_FALSE(Blinking(seg::EquipmentHeat));
    EXPECT_TRUE(Lit(seg::EquipmentCool));
    EXPECT_TRUE(Lit(seg::CoolArrow));
    EXPECT_TRUE(Blinking(seg::EquipmentCool));
    EXPECT_TRUE(Blinking(seg::CoolArrow));

    // The next change did not push it: the marks go dark and stop blinking.
    dev.ui.deadbandNotice = 0;
    // There is no Blank before this draw. ShowSetPoint itself must turn the marks off and drop
    // their blink entries once the notice is cleared.
    ShowSetPoint(dev, F(74), F(77), false, true);
    EXPECT_FALSE(Lit(seg::EquipmentCool));
    EXPECT_FALSE(Lit(seg::CoolArrow));
    EXPECT_FALSE(Blinking(seg::EquipmentCool));
    EXPECT_FALSE(Blinking(seg::CoolArrow));

    // Editing cool pushed heat down.
    Blank();
    dev.ui.deadbandNotice = 1;
    // Here cool is being edited, so the heat label and the heat arrow are the ones that blink.
    ShowSetPoint(dev, F(72), F(75), true, true);
    EXPECT_TRUE(Lit(seg::EquipmentCool));
    EXPECT_TRUE(Blinking(seg::EquipmentHeat));
    EXPECT_TRUE(Blinking(seg::HeatArrow));
}

TEST_F(SetPointTest, NoMarksWhenSteadyOrWithoutAutoChangeover) {
    dev.ui.deadbandNotice = 1;
    // The notice alone is not enough: with editing false, nothing marks the pushed set point.
    ShowSetPoint(dev, F(74), F(77), false, false);
    EXPECT_FALSE(Lit(seg::CoolArrow));

    // With auto changeover off, the marks stay off even while editing with the notice set.
    StoreParamByte(param::AutoChangeover, 0);
    ShowSetPoint(dev, F(74), F(77), false, true);
    EXPECT_FALSE(Lit(seg::CoolArrow));
    EXPECT_FALSE(Blinking(seg::EquipmentCool));
}

}  // namespace
