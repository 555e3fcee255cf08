/*
 * Swaps the device's renderer hooks for two recorders and keeps the real hooks aside until Finish
 * puts them back. NotePaint snapshots the whole device, and NoteRedraw copies only the segment map
 * into that snapshot. Flush replays the pending background, then the pending redraw, through the
 * saved hooks.
 */
#include "core/deferred_frame.h"

#include <algorithm>

DeferredFrame::DeferredFrame(Device& dev)
    : dev_(dev), real_(dev.renderer), painted_(std::make_unique<Device>()) {
    // real_ was copied from these hooks in the initializer list, before the assignments below
    // overwrite them.
    dev_.renderer.context = this;
    dev_.renderer.PaintBackground = NotePaint;
    dev_.renderer.RedrawAll = NoteRedraw;
    active_ = true;
}

DeferredFrame::~DeferredFrame() {
    Finish();
}

void DeferredFrame::NotePaint(void* context, const Device& dev) {
    auto* self = static_cast<DeferredFrame*>(context);
    *self->painted_ = dev;
    self->paintPending_ = true;
    self->redrawPending_ = false;  // the background covers every earlier segment
}

void DeferredFrame::NoteRedraw(void* context, const Device& dev) {
    auto* self = static_cast<DeferredFrame*>(context);
    std::copy(std::begin(dev.display.SegmentMap), std::end(dev.display.SegmentMap),
              std::begin(self->painted_->display.SegmentMap));
    self->redrawPending_ = true;
}

void DeferredFrame::Flush() {
    if (paintPending_ && real_.PaintBackground != nullptr)
        real_.PaintBackground(real_.context, *painted_);
    if (redrawPending_ && real_.RedrawAll != nullptr) real_.RedrawAll(real_.context, *painted_);
    paintPending_ = false;
    redrawPending_ = false;
}

void DeferredFrame::Finish(bool draw) {
    if (!active_) return;
    if (draw) Flush();
    dev_.renderer = real_;
    active_ = false;
}
