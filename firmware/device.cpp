/*
 * Resets the device record to power-up values while copying out and restoring the host hooks, and
 * for a power cycle also the store and sensor.
 */
#include "device.h"

void PowerOnReset(Device& dev) {
    const RendererHooks renderer = dev.renderer;
    const StoreHooks storeHooks = dev.storeHooks;
    dev = Device{};
    dev.renderer = renderer;
    dev.storeHooks = storeHooks;
}

void PowerCycle(Device& dev) {
    const NonVolatileStore store = dev.config.store;
    const SimulatedSensor sensor = dev.sensing.sensor;
    PowerOnReset(dev);
    dev.config.store = store;
    dev.sensing.sensor = sensor;
}
