/*
 * Exercises the low-level panel state: a segment bitmap where segment n is bit n mod 8 of byte n /
 * 8, a glyph font drawn through per-position stroke tables, and a fixed-size blink list whose free
 * slots hold kFreeBlinkEntry. Adding the first blink entry starts the blink task, and emptying the
 * list stops it. While the task runs, each tick inverts every listed segment and then hands the
 * map to the renderer's RedrawAll. Segment numbers beyond the map are ignored, and the BlinkList
 * stored after the map stays intact. The fixture stops display refresh, so only the calls under
 * test change the map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "display/glyphs.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"
#include "support/device_fixture.h"
#include "core/lcd_reader.h"

namespace {

class SegmentMapTest : public FreshDevice {
protected:
    void SetUp() override {
        FreshDevice::SetUp();
        // These tests write the map by hand; no screen refresh may recompose it.
        UseHandler(Task::DisplayRefreshTask, nullptr);
        ClearSegmentMap(dev);
        ClearBlinkList(dev);
    }
    // True while any blink task is scheduled. BlinkingASegmentTwiceKeepsOneEntry also checks that
    // the count is exactly 1.
    bool BlinkTaskRunning() const { return TaskCount(dev, Task::BlinkTask) != 0; }
};

TEST_F(SegmentMapTest, SegmentNIsBitNMod8OfByteNDiv8) {
    // Segment 0 is bit 0 of byte 0 (0x01), 159 is bit 7 of byte 19 (0x80), and 42 is bit 2 of byte
    // 5 (0x04).
    SetSegment(dev, 0);
    SetSegment(dev, 159);
    SetSegment(dev, 42);
    EXPECT_EQ(dev.display.SegmentMap[0], 0x01);
    EXPECT_EQ(dev.display.SegmentMap[19], 0x80);
    EXPECT_EQ(dev.display.SegmentMap[5], 0x04);
    EXPECT_EQ(TestSegment(dev, 159), 1);
    EXPECT_EQ(TestSegment(dev, 158), 0);

    // Clearing resets only that bit: byte 19 goes back to 0 while segment 0 in byte 0 stays set.
    ClearSegment(dev, 159);
    EXPECT_EQ(dev.display.SegmentMap[19], 0x00);
    EXPECT_EQ(TestSegment(dev, 0), 1);  // neighbours untouched

    ClearSegmentMap(dev);
    EXPECT_TRUE(LitSegmentNumbers(dev).empty());
}

TEST_F(SegmentMapTest, NumbersPastTheGlassTouchNothing) {
    // kFreeBlinkEntry and 1000 both lie beyond the map. SetSegment ignores them, and TestSegment
    // reports 0 for them.
    SetSegment(dev, kFreeBlinkEntry);
    SetSegment(dev, 1000);
    EXPECT_TRUE(LitSegmentNumbers(dev).empty());
    EXPECT_EQ(TestSegment(dev, 1000), 0);
    EXPECT_EQ(dev.display.BlinkList[0], kFreeBlinkEntry);  // the record after the map
}

TEST_F(SegmentMapTest, GlyphsLightTheirStrokesAndAccumulate) {
    const DigitPosition& ones = DigitPositions[digit::MainOnes];
    // 8 lights all seven strokes of the main ones digit.
    DrawGlyph(dev, ones, 8, false);
    EXPECT_EQ(LitSegmentNumbers(dev), (std::vector<uint32_t>{61, 62, 64, 65, 66, 69, 70}));

    ClearSegmentMap(dev);
    DrawGlyph(dev, ones, glyph::Dash, false);
    // The dash is the middle stroke alone.
    EXPECT_EQ(LitSegmentNumbers(dev), (std::vector<uint32_t>{65}));

    // 1 then 7: top, upper-right and lower-right; drawing never clears.
    ClearSegmentMap(dev);
    DrawGlyph(dev, DigitPositions[digit::Small4], 1, false);
    DrawGlyph(dev, DigitPositions[digit::Small4], 7, false);
    // Blinking was off for every draw, so nothing joined the list.
    EXPECT_EQ(LitSegmentNumbers(dev), (std::vector<uint32_t>{112, 117, 118}));
    EXPECT_TRUE(BlinkingSegmentNumbers(dev).empty());
}

// What each glyph must look like on the glass, stroke by stroke. The LCD readers of the
// other tests decode digits through the font itself, so only this table catches a glyph
// whose strokes are wrong.
TEST_F(SegmentMapTest, EachGlyphLightsTheStrokesOfItsCharacter) {
    using namespace stroke;
    struct Case {
        uint8_t glyph;
        std::vector<uint8_t> strokes;
    };
    const Case cases[] = {
        {0, {UpperLeft, Top, UpperRight, LowerLeft, LowerRight, Bottom}},
        {1, {UpperRight, LowerRight}},
        {2, {Top, UpperRight, Middle, LowerLeft, Bottom}},
        {3, {Top, UpperRight, Middle, LowerRight, Bottom}},
        {4, {UpperLeft, UpperRight, Middle, LowerRight}},
        {5, {UpperLeft, Top, Middle, LowerRight, Bottom}},
        {6, {UpperLeft, Top, Middle, LowerLeft, LowerRight, Bottom}},
        {7, {Top, UpperRight, LowerRight}},
        {8, {UpperLeft, Top, UpperRight, Middle, LowerLeft, LowerRight, Bottom}},
        {9, {UpperLeft, Top, UpperRight, Middle, LowerRight, Bottom}},
        {glyph::A, {UpperLeft, Top, UpperRight, Middle, LowerLeft, LowerRight}},
        {glyph::b, {UpperLeft, Middle, LowerLeft, LowerRight, Bottom}},
        {glyph::C, {UpperLeft, Top, LowerLeft, Bottom}},
        {glyph::d, {UpperRight, Middle, LowerLeft, LowerRight, Bottom}},
        {glyph::E, {UpperLeft, Top, Middle, LowerLeft, Bottom}},
        {glyph::F, {UpperLeft, Top, Middle, LowerLeft}},
        {glyph::t, {UpperLeft, Middle, LowerLeft, Bottom}},
        {glyph::Dash, {Middle}},
        {glyph::L, {UpperLeft, LowerLeft, Bottom}},
        {glyph::r, {Middle, LowerLeft}},
    };
    // A single position serves every glyph, and the expected segments come from its own stroke
    // table, so only the font's stroke choice is under test.
    const DigitPosition& position = DigitPositions[digit::Small2];
    for (const Case& c : cases) {
        SCOPED_TRACE(GlyphCharacter[c.glyph]);
        ClearSegmentMap(dev);
        DrawGlyph(dev, position, c.glyph, false);
        std::vector<uint32_t> expected;
        for (const uint8_t s : c.strokes) expected.push_back(position.segment[s]);
        // Stroke order differs from segment-number order, so the expectation is sorted to match
        // the ascending lit list.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(LitSegmentNumbers(dev), expected);
    }
}

TEST_F(SegmentMapTest, BlinkingGlyphPutsEveryStrokeItLightsOnTheBlinkList) {
    // 7 at the set-point tens lights three strokes. With blinking on, each of them lands on the
    // list and the task starts.
    DrawGlyph(dev, DigitPositions[digit::SetpointTens], 7, true);
    EXPECT_EQ(BlinkingSegmentNumbers(dev), (std::vector<uint32_t>{124, 129, 130}));
    EXPECT_TRUE(BlinkTaskRunning());
}

TEST_F(SegmentMapTest, UnknownGlyphDrawsNothing) {
    // kGlyphCount is one past the last glyph. It must light nothing and list nothing, even with
    // blinking on.
    DrawGlyph(dev, DigitPositions[digit::MainOnes], kGlyphCount, true);
    EXPECT_TRUE(LitSegmentNumbers(dev).empty());
    EXPECT_TRUE(BlinkingSegmentNumbers(dev).empty());
}

// Each glyph's strokes become a bitmask with one bit per stroke. The mask catches a stroke listed
// twice, and the set catches two glyphs with the same look.
TEST(GlyphFontTable, EveryGlyphIsWellFormedAndLooksDifferent) {
    std::set<uint8_t> shapes;
    for (int g = 0; g < kGlyphCount; ++g) {
        SCOPED_TRACE(g);
        const Glyph& glyph = GlyphFont[g];
        // A glyph lists at least one stroke and at most kStrokesPerDigit strokes.
        ASSERT_GE(glyph.strokeCount, 1);
        ASSERT_LE(glyph.strokeCount, kStrokesPerDigit);
        uint8_t shape = 0;
        for (int i = 0; i < kStrokesPerDigit; ++i) {
            const uint8_t s = glyph.strokes[i];
            ASSERT_LT(s, kStrokesPerDigit);
            if (i < glyph.strokeCount) {
                EXPECT_EQ(shape & (1 << s), 0) << "stroke listed twice";
                shape |= static_cast<uint8_t>(1 << s);
            } else {
                EXPECT_EQ(s, glyph.strokes[glyph.strokeCount - 1]) << "padding repeats the last";
            }
        }
        EXPECT_TRUE(shapes.insert(shape).second) << "two glyphs look alike";
    }
}

// ---- Blink list ----

TEST_F(SegmentMapTest, BlinkingASegmentTwiceKeepsOneEntry) {
    // Adding a segment that is already listed changes nothing: it keeps one entry, and the blink
    // task is not started a second time.
    BlinkSegment(dev, 92, true);
    BlinkSegment(dev, 92, true);
    EXPECT_EQ(BlinkingSegmentNumbers(dev), (std::vector<uint32_t>{92}));
    EXPECT_EQ(TaskCount(dev, Task::BlinkTask), 1u);

    // Removing the only entry empties the list, which stops the task.
    BlinkSegment(dev, 92, false);
    EXPECT_TRUE(BlinkingSegmentNumbers(dev).empty());
    EXPECT_FALSE(BlinkTaskRunning());
}

TEST_F(SegmentMapTest, RemovingAnEntryMovesTheLaterOnesDown) {
    BlinkSegment(dev, 10, true);
    BlinkSegment(dev, 20, true);
    BlinkSegment(dev, 30, true);
    // Removal shifts the later entries down, keeping the used part contiguous with kFreeBlinkEntry
    // after it.
    BlinkSegment(dev, 10, false);
    EXPECT_EQ(dev.display.BlinkList[0], 20u);
    EXPECT_EQ(dev.display.BlinkList[1], 30u);
    EXPECT_EQ(dev.display.BlinkList[2], kFreeBlinkEntry);
    EXPECT_TRUE(BlinkTaskRunning());  // not empty yet

    BlinkSegment(dev, 99, false);  // not listed: nothing happens
    EXPECT_EQ(BlinkingSegmentNumbers(dev), (std::vector<uint32_t>{20, 30}));

    // A new entry goes to the first free place.
    BlinkSegment(dev, 40, true);
    EXPECT_EQ(BlinkingSegmentNumbers(dev), (std::vector<uint32_t>{20, 30, 40}));
}

TEST_F(SegmentMapTest, AFullListIgnoresTheFiftiethSegment) {
    // Fills every slot with segments 0 to kBlinkListSize - 1. A further add is dropped rather than
    // written over an entry.
    for (uint32_t n = 0; n < kBlinkListSize; ++n) BlinkSegment(dev, n, true);
    BlinkSegment(dev, 100, true);
    const std::vector<uint32_t> listed = BlinkingSegmentNumbers(dev);
    ASSERT_EQ(listed.size(), static_cast<size_t>(kBlinkListSize));
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 100u), 0);

    // Removing the last entry frees the end of the list again.
    BlinkSegment(dev, kBlinkListSize - 1, false);
    BlinkSegment(dev, 100, true);
    // The freed final slot is now the first free one, so 100 lands there.
    EXPECT_EQ(dev.display.BlinkList[kBlinkListSize - 1], 100u);
}

TEST_F(SegmentMapTest, ClearingTheBlinkListFreesEveryEntryAndStopsTheTask) {
    BlinkSegment(dev, 5, true);
    BlinkSegment(dev, 6, true);
    ClearBlinkList(dev);
    EXPECT_TRUE(BlinkingSegmentNumbers(dev).empty());
    EXPECT_FALSE(BlinkTaskRunning());
}

// The host's renderer, as a test sees it: how often it was asked to redraw, and what the
// map held each time.
struct RedrawLog {
    // The number of RedrawAll calls so far.
    int calls = 0;
    // A copy of the segment map taken at the latest call.
    uint8_t lastMap[kSegmentMapBytes] = {};
};

// Matches the renderer callback shape. The context comes back as given, here a RedrawLog, and the
// map is copied so later toggles leave the snapshot unchanged.
void LogRedraw(void* context, const Device& dev) {
    auto* log = static_cast<RedrawLog*>(context);
    ++log->calls;
    std::copy(std::begin(dev.display.SegmentMap), std::end(dev.display.SegmentMap), log->lastMap);
}

TEST_F(SegmentMapTest, BlinkTaskTogglesListedSegmentsEveryTickAndRedraws) {
    RedrawLog log;
    dev.renderer.context = &log;
    dev.renderer.RedrawAll = LogRedraw;

    // HoldUntil starts lit and Days starts dark, so the two blink out of phase. SetTo is lit but
    // not listed, as a control.
    SetSegment(dev, seg::HoldUntil);  // starts lit
    BlinkSegment(dev, seg::HoldUntil, true);
    BlinkSegment(dev, seg::Days, true);  // starts dark
    SetSegment(dev, seg::SetTo);         // lit, not blinking

    const auto lit = [&](uint32_t n) { return TestSegment(dev, n); };
    for (int tick = 1; tick <= 4; ++tick) {
        SCOPED_TRACE(tick);
        Tick();
        // Odd ticks invert the starting state, leaving HoldUntil dark and Days lit. Even ticks
        // restore it.
        const uint8_t odd = tick % 2;
        EXPECT_EQ(lit(seg::HoldUntil), 1 - odd);
        EXPECT_EQ(lit(seg::Days), odd);
        EXPECT_EQ(lit(seg::SetTo), 1);
        EXPECT_EQ(log.calls, tick);
        // Equal bytes show that the renderer ran after this tick's toggle, not before it.
        EXPECT_EQ(log.lastMap[seg::Days / 8], dev.display.SegmentMap[seg::Days / 8])
            << "the renderer sees the toggled map";
    }

    // With the list empty the task stops, so three more ticks add no redraws.
    ClearBlinkList(dev);
    Tick(3);
    EXPECT_EQ(log.calls, 4);
}

TEST_F(SegmentMapTest, BlinkingWithoutARendererStillToggles) {
    // Locked starts dark and no RedrawAll is set, yet one tick must still light it.
    BlinkSegment(dev, seg::Locked, true);
    Tick();
    EXPECT_EQ(TestSegment(dev, seg::Locked), 1);
}

}  // namespace
