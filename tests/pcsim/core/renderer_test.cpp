// The LCD renderer on an off-screen frame: photograph, blank LCD, switch arrow, segments.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/parameters.h"
#include "core/pictures.h"
#include "core/renderer.h"
#include "core/segment_rects.h"
#include "pcsim/picture_diff.h"
#include "support/device_fixture.h"

namespace {

// Fixture with a fresh device and a renderer bound to frame. The built-in pictures are loaded and
// the LCD origin is set before each test. Frame starts filled with OpaqueRgb(1, 2, 3), so any
// pixel the renderer fails to paint shows up against the photograph.
class Renderer : public FreshDevice {
protected:
    // The base SetUp runs first. Then the pictures are loaded, because a renderer without them
    // draws nothing (see NothingIsDrawnBeforeThePicturesAreLoaded).
    void SetUp() override {
        FreshDevice::SetUp();
        renderer.LoadPictures(pictures);
        renderer.SetLcdOrigin(kLcdOriginX, kLcdOriginY);
    }

    // The photograph placed in the window, as PaintBackground draws it without an arrow.
    Picture PhotoInWindow() const {
        // CopyBlock copies the photograph's full bounds to (kPhotoLeft, kPhotoTop), giving the
        // reference the background tests compare against.
        Picture p(kClientWidth, kClientHeight);
        CopyBlock(p, kPhotoLeft, kPhotoTop, pictures.photo, pictures.photo.bounds());
        return p;
    }

    // These are the three inputs the switch arrow tests vary: the RemoteInput parameter, and the
    // switch's unoccupied and state bytes.
    void SetRemoteInput(uint8_t function, uint8_t unoccupied, uint8_t state) {
        dev.config.parameters[param::RemoteInput] = function;
        dev.ui.switchUnoccupied = unoccupied;
        dev.ui.switchState = state;
    }

    const PictureSet& pictures = BuiltInPictures();
    Picture frame{kClientWidth, kClientHeight, OpaqueRgb(1, 2, 3)};
    // Declared after frame because members are built in declaration order, so frame exists before
    // the renderer is bound to it.
    LcdRenderer renderer{frame};
};

TEST_F(Renderer, BackgroundAloneShowsThePhotographWithBlankGlass) {
    renderer.PaintBackground(dev);
    // A zero count means the fill colour was fully covered and the default device gets no arrow.
    EXPECT_EQ(Diff(frame, PhotoInWindow()).count, 0);
    // The LCD area is the photograph's own glass, photograph pixel (264, 205) at (209, 160).
    EXPECT_EQ(frame.at(kLcdOriginX, kLcdOriginY), pictures.photo.at(264, 205));
    // This is the opposite corner of the glass: origin + (259, 143) matches photograph (264 + 259,
    // 205 + 143) = (523, 348). So the LCD maps one-to-one onto the photograph's glass.
    EXPECT_EQ(frame.at(kLcdOriginX + 259, kLcdOriginY + 143), pictures.photo.at(523, 348));
}

TEST_F(Renderer, BackgroundBlanksTheLcdOverDrawnSegments) {
    renderer.PaintBackground(dev);
    // Every segment is lit before repainting, so the check below shows that the background
    // repaints the glass rather than drawing around lit ink.
    for (int n = 0; n < kSegmentRectCount; ++n) renderer.DrawSegment(n, true);
    renderer.PaintBackground(dev);
    EXPECT_EQ(Diff(frame, PhotoInWindow()).count, 0);
}

TEST_F(Renderer, LockedIsDrawnAtItsPlaceLitAndDark) {
    renderer.PaintBackground(dev);
    const Picture blank = frame;
    renderer.DrawSegment(32, true);
    const Picture lit = frame;
    const FrameDiff on = Diff(blank, lit);
    // These bounds match the changed area expected in SaysWhichPartOfTheFrameChanged: (211, 161)
    // is origin + (2, 1), width is 260 − 211 = 49 and height is 176 − 161 = 15.
    EXPECT_EQ(on.left, 211);
    EXPECT_EQ(on.top, 161);
    EXPECT_EQ(on.right, 260);
    EXPECT_EQ(on.bottom, 176);

    // Dark is drawn over the lit frame, not over the blank one, so the checks below show that it
    // repaints the segment's pixels rather than layering on the lit ink.
    renderer.DrawSegment(32, false);
    const FrameDiff off = Diff(blank, frame);
    EXPECT_GT(off.count, 0);  // faint, but there
    EXPECT_GE(off.left, 211);
    EXPECT_GE(off.top, 161);
    EXPECT_LE(off.right, 260);
    EXPECT_LE(off.bottom, 176);
    EXPECT_EQ(Diff(lit, frame).count, on.count);  // every lit pixel went faint
}

// Every segment touches only its rectangle, lit or dark; empty records draw nothing.
TEST_F(Renderer, EachSegmentDrawsOnlyInsideItsRectangle) {
    renderer.PaintBackground(dev);
    const Picture blank = frame;
    for (int n = 0; n < kSegmentRectCount; ++n) {
        const SegmentRect& r = kSegmentRects[n];
        const bool empty = r.right == 0;
        for (bool on : {true, false}) {
            // The frame is reset before each draw so the diff isolates one segment in one state.
            frame = blank;
            renderer.DrawSegment(n, on);
            const FrameDiff d = Diff(blank, frame);
            if (empty) {
                EXPECT_EQ(d.count, 0) << "segment " << n;
                continue;
            }
            EXPECT_GT(d.count, 0) << "segment " << n << (on ? " on" : " off");
            // Segment rectangles are relative to the LCD origin, so the origin is added to compare
            // them in window coordinates.
            EXPECT_GE(d.left, kLcdOriginX + r.left) << n;
            EXPECT_GE(d.top, kLcdOriginY + r.top) << n;
            EXPECT_LE(d.right, kLcdOriginX + r.right) << n;
            EXPECT_LE(d.bottom, kLcdOriginY + r.bottom) << n;
        }
    }
}

// RedrawAll reads segment n from bit n mod 8 of byte n div 8 and draws every segment's
// ink lit or dark accordingly.
TEST_F(Renderer, RedrawAllDrawsEachSegmentFromItsBit) {
    const std::set<int> lit = {0, 2, 32, 95, 139, 158, 159};
    // Sets bit n mod 8 of byte n div 8. For example, 95 sets bit 7 of byte 11, and 159 sets bit 7
    // of byte 19.
    for (int n : lit) dev.display.SegmentMap[n / 8] |= static_cast<uint8_t>(1u << (n % 8));
    renderer.PaintBackground(dev);
    renderer.RedrawAll(dev);
    for (int n = 0; n < kSegmentRectCount; ++n) {
        const SegmentRect& r = kSegmentRects[n];
        const bool on = lit.count(n) == 1;
        const Picture& from = on ? pictures.lcdOn[r.layer] : pictures.lcdOff[r.layer];
        int inkPixels = 0, wrong = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                // Only ink pixels are checked, meaning those that are not LCD green in the lit
                // picture. Each must equal the lit or dark picture of the segment's layer.
                if (RgbOf(pictures.lcdOn[r.layer].at(x, y)) == kLcdGreen) continue;
                ++inkPixels;
                wrong += frame.at(kLcdOriginX + x, kLcdOriginY + y) != from.at(x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << "segment " << n << (on ? " lit" : " dark");
        // An empty record (right 0) has no pixels to loop over, so inkPixels stays 0 there.
        if (r.right != 0) {
            EXPECT_GT(inkPixels, 0) << "segment " << n;
        }
    }
}

TEST_F(Renderer, HooksReachTheRenderer) {
    renderer.InstallHooks(dev);
    PowerOnReset(dev);  // the hooks are the host's and survive a reset
    // The hooks are stored in dev.renderer as function pointers with a context, and the test calls
    // them the way the device would.
    ASSERT_NE(dev.renderer.PaintBackground, nullptr);
    dev.renderer.PaintBackground(dev.renderer.context, dev);
    EXPECT_EQ(Diff(frame, PhotoInWindow()).count, 0);
    // TakeDrawn reports the drawing and clears the flag, so a second call without new drawing is
    // false.
    EXPECT_TRUE(renderer.TakeDrawn());
    EXPECT_FALSE(renderer.TakeDrawn());

    // Byte 4 bit 0 is segment 32 (32 div 8 = 4, 32 mod 8 = 0). The probed pixel at origin + (20,
    // 2) = (229, 162) lies inside that segment's lit box.
    dev.display.SegmentMap[4] = 1;  // "Locked"
    dev.renderer.RedrawAll(dev.renderer.context, dev);
    EXPECT_NE(frame.at(kLcdOriginX + 20, kLcdOriginY + 2),
              PhotoInWindow().at(kLcdOriginX + 20, kLcdOriginY + 2));
}

TEST_F(Renderer, SaysWhichPartOfTheFrameChanged) {
    const Area lcd = {kLcdOriginX, kLcdOriginY, kLcdInPhoto.width, kLcdInPhoto.height};
    const auto inside = [](Area a, Area b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width &&
               a.y + a.height <= b.y + b.height;
    };
    renderer.PaintBackground(dev);
    // TakeChangedArea returns the area and resets it, so the next call without drawing has width
    // 0.
    EXPECT_EQ(renderer.TakeChangedArea(), frame.bounds());  // the photograph, once
    EXPECT_EQ(renderer.TakeChangedArea().width, 0);
    renderer.DrawSegment(32, true);
    const Area locked = renderer.TakeChangedArea();
    EXPECT_EQ(locked, (Area{kLcdOriginX + 2, kLcdOriginY + 1, 49, 15}));
    renderer.RedrawAll(dev);
    EXPECT_TRUE(inside(renderer.TakeChangedArea(), lcd));
    // Later backgrounds put back only the LCD and the switch arrow's place, and the frame is
    // the whole photograph again with a new arrow.
    SetRemoteInput(remote::HoldUnoccupied, 0, 0);
    renderer.PaintBackground(dev);
    const Area later = renderer.TakeChangedArea();
    EXPECT_TRUE(inside(lcd, later));
    EXPECT_TRUE(inside({kArrowX, kArrowY, 48, 90}, later));
    // The later area is checked against half the frame, so that repaint stays well short of the
    // first full-frame paint.
    EXPECT_LT(later.width * later.height, frame.width() * frame.height() / 2);
    Picture whole(kClientWidth, kClientHeight);
    LcdRenderer fresh(whole);
    fresh.LoadPictures(pictures);
    fresh.SetLcdOrigin(kLcdOriginX, kLcdOriginY);
    // A new renderer painting the same device from scratch produces the same frame, showing the
    // partial repaint loses nothing.
    fresh.PaintBackground(dev);
    EXPECT_EQ(Diff(frame, whole).count, 0);
}

// Without LoadPictures, every drawing call leaves the target untouched and reports nothing drawn.
TEST_F(Renderer, NothingIsDrawnBeforeThePicturesAreLoaded) {
    Picture untouched(kClientWidth, kClientHeight, OpaqueRgb(1, 2, 3));
    Picture target = untouched;
    LcdRenderer early(target);
    early.PaintBackground(dev);
    early.DrawSegment(32, true);
    early.RedrawAll(dev);
    EXPECT_EQ(target, untouched);
    EXPECT_FALSE(early.TakeDrawn());
}

// The pictures are asked for when the first drawing needs them, once.
int picturesAskedFor = 0;
// Counts calls so the lazy-loading test can tell when and how often the pictures are fetched.
const PictureSet& CountedPictures() {
    ++picturesAskedFor;
    return BuiltInPictures();
}

TEST_F(Renderer, PicturesLoadedWhenDrawnAreFetchedByTheFirstDrawing) {
    Picture target(kClientWidth, kClientHeight);
    LcdRenderer lazy(target);
    picturesAskedFor = 0;
    lazy.LoadPicturesWhenDrawn(CountedPictures);
    lazy.SetLcdOrigin(kLcdOriginX, kLcdOriginY);
    // Registering the loader fetches nothing. The one count after two drawings shows the first
    // drawing fetched the pictures and the second reused them.
    EXPECT_EQ(picturesAskedFor, 0);
    lazy.PaintBackground(dev);
    lazy.RedrawAll(dev);
    EXPECT_EQ(picturesAskedFor, 1);
    renderer.PaintBackground(dev);
    renderer.RedrawAll(dev);
    // The lazily loaded renderer's output equals the eager fixture renderer's output for the same
    // calls.
    EXPECT_EQ(target, frame);
}

struct ArrowCase {
    uint8_t remoteInput, switchUnoccupied, switchState;
    SwitchArrow arrow;
};

class SwitchArrows : public Renderer, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(SwitchArrows, ChoiceFollowsTheRemoteInputFunction) {
    const ArrowCase& c = GetParam();
    SetRemoteInput(c.remoteInput, c.switchUnoccupied, c.switchState);
    EXPECT_EQ(ChooseSwitchArrow(dev), c.arrow);

    renderer.PaintBackground(dev);
    Picture want = PhotoInWindow();
    if (c.arrow != SwitchArrow::None) {
        const Picture& a = c.arrow == SwitchArrow::UpLeft ? pictures.arrowUpLeft : pictures.arrowDownLeft;
        // Rows from 10 down, ANDed onto the photograph at (695, 425).
        for (int y = kArrowFirstRow; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const int cx = kArrowX + x, cy = kArrowY + y - kArrowFirstRow;
                // Arrow pixels that would land past the window's right or bottom edge are dropped.
                if (cx < kClientWidth && cy < kClientHeight)
                    want.set(cx, cy, want.at(cx, cy) & a.at(x, y));
            }
        }
        // This guards against a vacuous pass: the expected picture must really differ from the
        // bare photograph.
        EXPECT_GT(Diff(PhotoInWindow(), want).count, 0);
    }
    EXPECT_EQ(Diff(frame, want).count, 0);
}

// Functions 0, 1, 2 and 7 give no arrow. For 3 to 6, the switch bytes choose the arrow. For
// example, function 4 gives UpLeft at (0, 0) and DownLeft at (1, 1), while function 6 gives the
// reverse.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchArrows,
    ::testing::Values(ArrowCase{0, 0, 0, SwitchArrow::None}, ArrowCase{1, 1, 1, SwitchArrow::None},
                      ArrowCase{2, 0, 0, SwitchArrow::None}, ArrowCase{7, 0, 0, SwitchArrow::None},
                      ArrowCase{3, 1, 0, SwitchArrow::UpLeft}, ArrowCase{3, 0, 1, SwitchArrow::DownLeft},
                      ArrowCase{4, 0, 0, SwitchArrow::UpLeft}, ArrowCase{4, 1, 1, SwitchArrow::DownLeft},
                      ArrowCase{5, 0, 1, SwitchArrow::UpLeft}, ArrowCase{5, 1, 0, SwitchArrow::DownLeft},
                      ArrowCase{6, 1, 1, SwitchArrow::UpLeft}, ArrowCase{6, 0, 0, SwitchArrow::DownLeft}),
    [](const auto& info) {
        // Names each case from its inputs, for example "function3_unoccupied1_state0".
        const ArrowCase& c = info.param;
        return "function" + std::to_string(c.remoteInput) + "_unoccupied" +
               std::to_string(c.switchUnoccupied) + "_state" + std::to_string(c.switchState);
    });

}  // namespace
