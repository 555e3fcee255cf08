/*
 * Each call forwards to an optional renderer callback with the host context and the device, and
 * skips a null hook.
 */
#include "display/renderer_hooks.h"

#include "device.h"

void PaintBackground(const Device& dev) {
    if (dev.renderer.PaintBackground != nullptr)
        dev.renderer.PaintBackground(dev.renderer.context, dev);
}

void RedrawAll(const Device& dev) {
    if (dev.renderer.RedrawAll != nullptr) dev.renderer.RedrawAll(dev.renderer.context, dev);
}
