// Deferred drawing for long scripted runs: while a scenario runs, the firmware's renderer
// calls only note what they would draw, and the frame is drawn when a picture is wanted.
// Every full redraw paints all 160 segments over the LCD, so the frame after any sequence
// of calls is the last background with the last segment map drawn over it; replaying those
// two gives the same pixels as drawing every call, without drawing every blink of a
// three-day holiday.
#pragma once

#include <cstdint>
#include <memory>

#include "core/device_host.h"

class DeferredFrame {
public:
    // Takes the device's renderer hooks over until destroyed (or Finish), then flushes and
    // gives them back.
    explicit DeferredFrame(Device& dev);
    ~DeferredFrame();
    DeferredFrame(const DeferredFrame&) = delete;
    DeferredFrame& operator=(const DeferredFrame&) = delete;

    // Draws what is pending through the renderer the hooks belonged to.
    void Flush();
    // Flushes (or, with draw false, forgets what is pending: the frame stays as it was) and
    // gives the hooks back.
    void Finish(bool draw = true);

private:
    static void NotePaint(void* context, const Device& dev);
    static void NoteRedraw(void* context, const Device& dev);

    Device& dev_;
    RendererHooks real_;
    bool active_ = false;
    // The device as it was at the last background paint (the switch arrow depends on it),
    // with the segment map of the last full redraw after it.
    std::unique_ptr<Device> painted_;
    bool paintPending_ = false;
    bool redrawPending_ = false;
};
