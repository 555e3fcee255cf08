#include "device.h"

void PowerOnReset(Device& dev) {
    const RendererHooks hooks = dev.renderer;
    dev = Device{};
    dev.renderer = hooks;
}
