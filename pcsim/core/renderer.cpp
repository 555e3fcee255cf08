/*
 * Draws the device's face into the shell's frame picture: PaintBackground puts back the
 * photograph, blank LCD glass and remote-switch arrow, and DrawSegment copies one segment's lit or
 * unlit look from its LCD layer picture. Pictures come lazily from the loaded set or the source
 * function, and drawing does nothing until they exist. Every drawn rectangle is added, clipped to
 * the frame, to changed_, which TakeChangedArea returns and resets. InstallHooks lets the firmware
 * reach PaintBackground and RedrawAll through its device record.
 */
#include "core/renderer.h"

#include <algorithm>

#include "core/device_host.h"
#include "core/segment_rects.h"

SwitchArrow ChooseSwitchArrow(const Device& dev) {
    bool upLeft = false;
    // With HoldUnoccupied a switchUnoccupied of 0 points up-left; the swapped function turns that
    // round.
    switch (GetParameter(dev, param::RemoteInput)) {
        case remote::HoldUnoccupied: upLeft = dev.ui.switchUnoccupied == 0; break;
        case remote::HoldUnoccupiedSwapped: upLeft = dev.ui.switchUnoccupied == 1; break;
        case remote::ChangeoverCoolOnA:
        case remote::ChangeoverHeatOnA: upLeft = dev.ui.switchState == 0; break;
        default: return SwitchArrow::None;
    }
    return upLeft ? SwitchArrow::UpLeft : SwitchArrow::DownLeft;
}

const PictureSet* LcdRenderer::Pictures() {
    // Because source_ returns a reference, it is called on the first draw only and later calls
    // reuse the stored pointer.
    if (pictures_ == nullptr && source_ != nullptr) pictures_ = &source_();
    return pictures_;
}

void LcdRenderer::PaintBackground(const Device& dev) {
    const PictureSet* pictures = Pictures();
    if (pictures == nullptr) return;
    const Picture& photo = pictures->photo;
    // Nothing but the LCD's segments and the switch arrow is ever drawn over the photograph,
    // so once it is in the frame, putting back those two places is the whole photograph.
    const Area arrowPlace = {kArrowX, kArrowY,
                             std::max(pictures->arrowUpLeft.width(), pictures->arrowDownLeft.width()),
                             std::max(pictures->arrowUpLeft.height(), pictures->arrowDownLeft.height()) -
                                 kArrowFirstRow};
    // The first paint after pictures are set copies the whole photograph and marks the whole
    // frame; later paints restore only the arrow's place, and the LCD area is restored just below
    // either way.
    if (!photoShown_) {
        CopyBlock(frame_, kPhotoLeft, kPhotoTop, photo, photo.bounds());
        Changed(frame_.bounds());
        photoShown_ = true;
    } else {
        CopyBlock(frame_, arrowPlace.x, arrowPlace.y, photo,
                  {arrowPlace.x - kPhotoLeft, arrowPlace.y - kPhotoTop, arrowPlace.width,
                   arrowPlace.height});
        Changed(arrowPlace);
    }
    // The photograph's own LCD area blanks the LCD.
    CopyBlock(frame_, originX_, originY_, photo, kLcdInPhoto);
    Changed({originX_, originY_, kLcdInPhoto.width, kLcdInPhoto.height});

    const SwitchArrow arrow = ChooseSwitchArrow(dev);
    if (arrow != SwitchArrow::None) {
        const Picture& pic =
            arrow == SwitchArrow::UpLeft ? pictures->arrowUpLeft : pictures->arrowDownLeft;
        // Rows above kArrowFirstRow are skipped here, matching the height of arrowPlace restored
        // above.
        AndBlock(frame_, kArrowX, kArrowY, pic,
                 {0, kArrowFirstRow, pic.width(), pic.height() - kArrowFirstRow});
    }
}

void LcdRenderer::DrawSegment(int n, bool on) {
    const PictureSet* pictures = Pictures();
    if (pictures == nullptr || n < 0 || n >= kSegmentRectCount) return;
    const SegmentRect& r = kSegmentRects[static_cast<size_t>(n)];
    if (r.layer < 0 || r.layer >= kLcdLayers) return;
    const auto layer = static_cast<size_t>(r.layer);
    const Picture& pic = on ? pictures->lcdOn[layer] : pictures->lcdOff[layer];
    const Area place = {originX_ + r.left, originY_ + r.top, r.right - r.left, r.bottom - r.top};
    // Pixels of the transparent colour leave the frame as it is: LCD green in lcdOn, white in
    // lcdOff.
    CopyBlockTransparent(frame_, place.x, place.y, pic, {r.left, r.top, place.width, place.height},
                         on ? kLcdGreen : kWhite);
    Changed(place);
}

void LcdRenderer::RedrawAll(const Device& dev) {
    if (ModelLevel < 2) return;
    for (int i = 0; i < kSegmentMapBytes; ++i) {
        const uint8_t bits = dev.display.SegmentMap[i];
        // Segment n is bit n % 8 of byte n / 8, low bit first: byte 2, bit 5 is segment 21.
        for (int j = 0; j < 8; ++j) DrawSegment(8 * i + j, ((bits >> j) & 1u) != 0);
    }
}

void LcdRenderer::InstallHooks(Device& dev) {
    dev.renderer.context = this;
    dev.renderer.PaintBackground = [](void* context, const Device& d) {
        static_cast<LcdRenderer*>(context)->PaintBackground(d);
    };
    dev.renderer.RedrawAll = [](void* context, const Device& d) {
        static_cast<LcdRenderer*>(context)->RedrawAll(d);
    };
}

void LcdRenderer::Changed(Area area) {
    changed_ = Union(changed_, Intersection(area, frame_.bounds()));
}

Area LcdRenderer::TakeChangedArea() {
    const Area area = changed_;
    // An empty Area, width 0, means nothing was drawn since the last take, which TakeDrawn tests.
    changed_ = {};
    return area;
}
