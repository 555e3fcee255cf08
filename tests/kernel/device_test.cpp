#include <gtest/gtest.h>

#include "clock/clock.h"
#include "config/parameters.h"
#include "device.h"
#include "support/device_fixture.h"

namespace {

void NoPaint(void*, const Device&) {}

TEST(Device, TwoDevicesRunSideBySideWithoutSharingState) {
    Device a;
    Device b;
    PowerOnReset(a);
    PowerOnReset(b);
    FirmwareStart(a);
    FirmwareStart(b);
    SetTime(a, 8, 0, 0);
    SetParameter(a, param::Deadband, 7);
    RunTicks(a, 400);
    RunTicks(b, 10);
    EXPECT_EQ(a.clock.minute, 3);
    EXPECT_EQ(b.clock.hour, 13);
    EXPECT_EQ(b.clock.notSet, 1);
    EXPECT_EQ(GetParameter(b, param::Deadband), 3);
}

TEST(Device, PowerOnResetForgetsEverythingButTheHostHooks) {
    Device dev;
    PowerOnReset(dev);
    dev.renderer.PaintBackground = NoPaint;
    FirmwareStart(dev);
    SetTime(dev, 8, 0, 0);
    RunTicks(dev, 100);
    PowerOnReset(dev);
    EXPECT_EQ(dev.renderer.PaintBackground, NoPaint);
    EXPECT_EQ(dev.kernel.ticksRun, 0u);
    EXPECT_EQ(dev.config.store.parameters.a[0], 0);  // the store starts empty again
    EXPECT_EQ(dev.config.parameters[param::EquipmentType], 0);
    for (const TaskEntry& row : dev.kernel.tasks) EXPECT_EQ(row.count, 0u);
    FirmwareStart(dev);
    EXPECT_EQ(dev.clock.notSet, 1);  // every power-on is a first start
    EXPECT_EQ(dev.clock.hour, 13);
}

}  // namespace
