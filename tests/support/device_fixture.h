// One small fixture: every test starts from a freshly powered-on device.
#pragma once

#include <gtest/gtest.h>

#include "device.h"

inline void RunTicks(Device& dev, int ticks) {
    for (int i = 0; i < ticks; ++i) TickTasks(dev);
}

// A device after power-on and the firmware start-up, before its first tick.
class FreshDevice : public ::testing::Test {
protected:
    void SetUp() override {
        PowerOnReset(dev);
        FirmwareStart(dev);
    }
    void Tick(int ticks = 1) { RunTicks(dev, ticks); }

    Device dev;
};
