// The reference lists: the installer parameters and the LCD words, as the firmware's own
// tables give them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device_reference.h"
#include "core/lcd_reader.h"
#include "display/lcd_panel.h"

namespace {

// at() throws for a number past the end of the list instead of reading beyond it.
const ParameterReference& Parameter(const std::vector<ParameterReference>& list, int n) {
    return list.at(static_cast<size_t>(n));
}

TEST(ParameterReference, ListsEveryParameterWithItsItemValuesAndDefault) {
    const std::vector<ParameterReference> list = ParameterReferences();
    // 44 parameters, numbered 0 to 43 in list order, and each has a meaning text.
    ASSERT_EQ(list.size(), 44u);
    for (size_t n = 0; n < list.size(); ++n) {
        EXPECT_EQ(list[n].number, n);
        EXPECT_STRNE(list[n].meaning, "") << n;
    }
    // Each row gives the parameter number, the item that shows it (0 when none does), its allowed
    // values as text and its factory default.
    const struct {
        int n;
        uint16_t item;
        const char* values;
        uint8_t factoryDefault;
    } cases[] = {
        {0, 120, "20, 21", 20},   // the date a new unit starts at: 15 June 2008
        {1, 130, "0..99", 8},     {3, 150, "1..31", 15},
        {20, 580, "0, 2..5", 5},  // 1 minute is not allowed
        {22, 340, "0..6", 0},     // 3 and 4 are allowed on some equipment
        {23, 341, "0, 2", 0},     {33, 160, "0, 4", 4},
        {35, 170, "1..11", 1},    {38, 540, "2, 4", 4},
        {39, 0, "2..4", 4},       // no item shows it
        {18, 100, "0", 0},        {43, 535, "0..12", 3},
    };
    for (const auto& c : cases) {
        const ParameterReference& p = Parameter(list, c.n);
        EXPECT_EQ(p.item, c.item) << c.n;
        EXPECT_EQ(AllowedValuesText(p), c.values) << c.n;
        EXPECT_EQ(p.factoryDefault, c.factoryDefault) << c.n;
    }
}

TEST(ParameterReference, TextHasOneRowAParameterWithinEightyColumns) {
    const std::string text = ParameterListText();
    // A row has fixed columns: number, item, values, default and meaning. A parameter shown by no
    // item has "-" in the item column.
    EXPECT_NE(text.find("\n 33   160  0, 4        4        schedule type"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\n 39     -  2..4"), std::string::npos) << text;
    size_t start = 0;
    // end - start is the row's length without its newline, so every row must stay at 79 characters
    // or fewer.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
}

TEST(WordReference, EveryListedWordNamesItsSegmentsInAScenario) {
    const std::vector<WordReference> words = WordReferences();
    bool sawHeatOn = false;
    for (const WordReference& w : words) {
        const CatalogueWordMatch match = FindCatalogueWord(w.word);
        // An ambiguous word matches more than one segment and is never a phrase; every other word
        // must match its listed segments and phrase flag exactly.
        if (w.ambiguous) {
            EXPECT_GT(match.segments.size(), 1u) << w.word;
            EXPECT_FALSE(w.phrase);
        } else {
            EXPECT_EQ(match.segments, w.segments) << w.word;
            EXPECT_EQ(match.phrase, w.phrase) << w.word;
        }
        sawHeatOn = sawHeatOn || w.word == "Heat On";
    }
    EXPECT_TRUE(sawHeatOn);
    // Every word of the glass is listed; digit strokes are read as numbers instead.
    for (uint32_t n = 0; n < kSegmentCount; ++n) {
        // Digit strokes are skipped. Each word segment needs an entry of its own that is not a
        // phrase and names that segment alone.
        if (SegmentCatalogue[n].kind != SegmentKind::Word) continue;
        bool listed = false;
        for (const WordReference& w : words)
            listed = listed || (!w.phrase && w.segments == std::vector<uint32_t>{n});
        EXPECT_TRUE(listed) << n;
    }
}

TEST(WordReference, PhrasesNameAllTheirSegments) {
    const struct {
        const char* phrase;
        std::vector<uint32_t> segments;
    } cases[] = {{"UnOccupied", {seg::Un, seg::Occupied}},
                 {"Heat On", {seg::EquipmentHeat, seg::HeatOn}},
                 {"Em Heat", {seg::ModeEm, seg::ModeHeat}},
                 {"System & Fan", {seg::LabelSystem, seg::LabelAmpersand, seg::LabelSystemFan}}};
    for (const auto& c : cases) {
        const CatalogueWordMatch match = FindCatalogueWord(c.phrase);
        // A phrase matches all the segments of its words, in the listed order.
        EXPECT_TRUE(match.phrase) << c.phrase;
        EXPECT_EQ(match.segments, c.segments) << c.phrase;
    }
    // A word alone is still the one segment that shows it, or ambiguous.
    EXPECT_EQ(FindCatalogueWord("Occupied").segments, std::vector<uint32_t>{seg::Occupied});
    // "On" on its own matches three segments.
    EXPECT_EQ(FindCatalogueWord("On").segments.size(), 3u);
    // The text is matched as given, so a doubled space finds nothing.
    EXPECT_TRUE(FindCatalogueWord("Heat  On").segments.empty());
}

}  // namespace
