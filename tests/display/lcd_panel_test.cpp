/*
 * Checks the static segment catalogue. Each segment number indexes an entry with a kind, the text
 * it shows and where it sits. The digit, number-field and word tables hold segment numbers into
 * that catalogue. The tests walk every entry, check that each table points at segments of the
 * right kind and text, and pin a few fixed positions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "display/lcd_panel.h"

namespace {

// Both helpers index the catalogue directly, so callers pass numbers below kSegmentCount.
std::string Shows(uint32_t segment) {
    return SegmentCatalogue[segment].shows;
}
SegmentKind KindOf(uint32_t segment) {
    return SegmentCatalogue[segment].kind;
}

// The 22 listed numbers are the only NoPicture segments, and every other segment must carry
// non-empty text.
TEST(SegmentCatalogueTable, SegmentsWithoutAPictureAreExactlyTheEmptyOnes) {
    const std::set<uint32_t> empty = {1,  5,  6,  7,  12,  36,  40,  42,  43,  44,  46,
                                      47, 48, 60, 68, 116, 120, 144, 145, 148, 149, 155};
    for (uint32_t n = 0; n < kSegmentCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(KindOf(n) == SegmentKind::NoPicture, empty.count(n) == 1);
        if (KindOf(n) != SegmentKind::NoPicture) {
            EXPECT_FALSE(Shows(n).empty());
        }
    }
}

TEST(SegmentCatalogueTable, DigitsAndTenthsAreWhereTheFieldsSayTheyAre) {
    // Every stroke of every digit position must be a digit stroke, and each number field's tenths
    // must show ".", ".0" and ".5".
    for (const DigitPosition& position : DigitPositions)
        for (const uint32_t n : position.segment)
            EXPECT_EQ(KindOf(n), SegmentKind::DigitStroke) << n;
    EXPECT_STREQ(SegmentCatalogue[DigitPositions[digit::Small3].segment[stroke::Middle]].shows,
                 "middle");
    EXPECT_STREQ(SegmentCatalogue[DigitPositions[digit::Small3].segment[stroke::Middle]].where,
                 "small digit 3");
    for (const NumberField& field : NumberFields) {
        EXPECT_STREQ(SegmentCatalogue[field.tenthsCommon].shows, ".");
        EXPECT_STREQ(SegmentCatalogue[field.tenthsWhole].shows, ".0");
        EXPECT_STREQ(SegmentCatalogue[field.tenthsHalf].shows, ".5");
    }
    // Pins the top strokes of the main tens digit and the set point ones digit to fixed segment
    // numbers.
    EXPECT_EQ(NumberFields[kMainField].tens.segment[stroke::Top], 52u);
    EXPECT_EQ(NumberFields[kSetpointField].ones.segment[stroke::Top], 136u);
}

TEST(SegmentCatalogueTable, WordTablesPointAtTheirWords) {
    const char* modes[] = {"Em", "Heat", "Off", "Cool", "Auto"};
    // Order matters: the table is indexed by mode number, so index 0 is Em and 4 is Auto.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Shows(SystemModeWord[i]), modes[i]);
    EXPECT_EQ(SegmentCatalogue[SystemModeWord[1]].where, std::string("system-mode row"));

    const char* single[] = {"On", "Auto"};
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Shows(FanModeWord[i]), single[i]);
    const char* three[] = {"Hi", "Med", "Lo", "Auto"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shows(FanSpeedWordThreeSpeed[i]), three[i]);
    // The two-speed table has no Med entry, so its Lo is index 1, not 2.
    const char* two[] = {"Hi", "Lo", "Auto"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shows(FanSpeedWordTwoSpeed[i]), two[i]);

    const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const char* checks[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                            "Friday", "Saturday", "Sunday"};
    // Day names and check marks share one weekday index, Monday first.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Shows(DayName[i]), days[i]);
        EXPECT_EQ(KindOf(DayCheckMark[i]), SegmentKind::CheckMark);
        EXPECT_EQ(Shows(DayCheckMark[i]), checks[i]);
    }
    const char* periods[] = {"Occupied1", "Unocc1", "Occupied2", "Unocc2"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shows(PeriodWord[i]), periods[i]);
}

TEST(SegmentCatalogueTable, FramesAndSignsSitWhereTheGlassHasThem) {
    // Spot checks of single segments by number.
    EXPECT_EQ(KindOf(19), SegmentKind::Frame);
    EXPECT_EQ(KindOf(2), SegmentKind::Frame);
    EXPECT_EQ(KindOf(158), SegmentKind::Frame);
    EXPECT_EQ(Shows(32), "Locked");
    EXPECT_EQ(Shows(41), "1");
    EXPECT_EQ(Shows(45), "-");
    EXPECT_EQ(KindOf(95), SegmentKind::Colon);
}

}  // namespace
