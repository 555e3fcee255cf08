// The glass and the firmware agree: what the artwork draws at each segment is what the
// firmware's catalogue says the segment shows, and the LCD reader reads each word as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/lcd_reader.h"
#include "core/segment_rects.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"
#include "support/device_fixture.h"

namespace {

SegmentArt ArtOf(SegmentKind kind) {
    switch (kind) {
        case SegmentKind::NoPicture: return SegmentArt::None;
        case SegmentKind::Word: return SegmentArt::Word;
        case SegmentKind::DigitStroke: return SegmentArt::Stroke;
        case SegmentKind::Tenths: return SegmentArt::Tenths;
        case SegmentKind::Sign: return SegmentArt::Sign;
        case SegmentKind::Colon: return SegmentArt::Colon;
        case SegmentKind::CheckMark: return SegmentArt::CheckMark;
        case SegmentKind::Icon: return SegmentArt::Icon;
        case SegmentKind::Frame: return SegmentArt::Frame;
    }
    return SegmentArt::None;
}

TEST(SegmentLabels, AreWhatTheFirmwaresCatalogueSaysEachSegmentShows) {
    for (uint32_t n = 0; n < kSegmentCount; ++n) {
        const SegmentInfo& info = SegmentCatalogue[n];
        const SegmentLabel& label = kSegmentLabels[n];
        EXPECT_EQ(label.art, ArtOf(info.kind)) << "segment " << n;
        EXPECT_STREQ(label.shows, info.shows) << "segment " << n;
        // A stroke or a tenths part belongs to the digit the firmware draws it in.
        if (label.art == SegmentArt::Stroke || label.art == SegmentArt::Tenths) {
            EXPECT_STREQ(label.digit, info.where) << "segment " << n;
        }
    }
}

TEST_F(FreshDevice, TheLcdReaderReadsEachWordAsTheGlassShowsIt) {
    int words = 0;
    for (uint32_t n = 0; n < kSegmentCount; ++n) {
        if (kSegmentLabels[n].art != SegmentArt::Word) continue;
        ++words;
        ClearSegmentMap(dev);
        ClearBlinkList(dev);
        SetSegment(dev, n);
        EXPECT_EQ(ReadLcdText(dev).words, std::vector<std::string>{kSegmentLabels[n].shows})
            << "segment " << n;
        const std::vector<uint32_t> named = FindCatalogueWord(kSegmentLabels[n].shows).segments;
        EXPECT_NE(std::find(named.begin(), named.end(), n), named.end()) << "segment " << n;
    }
    EXPECT_EQ(words, std::count_if(SegmentCatalogue.begin(), SegmentCatalogue.end(),
                                   [](const SegmentInfo& i) { return i.kind == SegmentKind::Word; }));
}

}  // namespace
