/*
 * Checks that a Device value carries all of the firmware's state. Two devices run side by side
 * without touching each other. Start-up arms the first task rows with set counts. PowerOnReset
 * clears everything but the renderer hooks, while PowerCycle also keeps the non-volatile store and
 * the sensor's converter reading. A byte copy of everything before the renderer runs on exactly
 * like the device it came from. The shown tests set hooks after PowerOnReset and before
 * FirmwareStart.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "clock/clock.h"
#include "config/parameters.h"
#include "device.h"
#include "keypad/keypad.h"
#include "support/device_fixture.h"

namespace {

// A hook with a known address, so the tests can check that it survives a reset.
void NoPaint(void*, const Device&) {}

// Device b, after its own 10 ticks, still shows the unset clock at hour 13 and Deadband's default
// of 3. Device a's SetTime and Deadband of 7 did not reach it. Device a's 400 ticks from 8:00:00
// end in minute 3.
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

TEST_F(FreshDevice, StartUpArmsTheFirstTasks) {
    struct Armed {
        Task task;
        uint32_t ticks;
    };
    // These are the counts each row holds right after FirmwareStart.
    const Armed armed[] = {
        {Task::ClockTask, 1},         {Task::SensePeriodTask, 8}, {Task::ControlCycleTask, 40},
        {Task::ScheduleTask, 1},      {Task::InputPollTask, 1},
    };
    for (const Armed& a : armed)
        EXPECT_EQ(TaskCount(dev, a.task), a.ticks) << static_cast<int>(a.task);
    EXPECT_EQ(dev.sensing.roomTemperature, 0x4500);  // shown before the first measurement
    EXPECT_EQ(dev.sensing.referenceReading, NoValue);
    EXPECT_EQ(dev.installer.installerActive, 0);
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

// The setter's Deadband of 7 is saved to the store within the 100 ticks, then the store is
// snapshotted. Writing 9 to the RAM copy afterwards leaves the store as it was.
TEST(Device, APowerCycleKeepsTheStoreTheRoomAndTheHooksOnly) {
    Device dev;
    PowerOnReset(dev);
    dev.renderer.PaintBackground = NoPaint;
    FirmwareStart(dev);
    SetTime(dev, 8, 0, 0);
    ASSERT_EQ(SetParameter(dev, param::Deadband, 7), kParamOk);
    dev.sensing.sensor.converterA = 0x4A00;
    RunTicks(dev, 100);  // the change is saved
    const NonVolatileStore kept = dev.config.store;
    dev.config.parameters[param::Deadband] = 9;  // in RAM only: lost in the cut

    PowerCycle(dev);
    EXPECT_EQ(std::memcmp(&dev.config.store, &kept, sizeof kept), 0);
    EXPECT_EQ(dev.sensing.sensor.converterA, 0x4A00);
    EXPECT_EQ(dev.renderer.PaintBackground, NoPaint);
    EXPECT_EQ(dev.kernel.ticksRun, 0u);
    // Parameters in RAM stay 0 until FirmwareStart reloads them from the kept store, which gives 7
    // and not 9.
    EXPECT_EQ(dev.config.parameters[param::Deadband], 0);
    FirmwareStart(dev);
    EXPECT_EQ(GetParameter(dev, param::Deadband), 7);
    EXPECT_EQ(dev.clock.notSet, 0);  // the stored date is kept
}

// Everything before the renderer hooks is the device's state; it holds no code address.
constexpr size_t kSavedBytes = offsetof(Device, renderer);

TEST(Device, ASaveStateIsAByteCopyThatRunsOnLikeTheOriginal) {
    // Trivial copyability is what makes the memcpy of a Device below well defined.
    static_assert(std::is_trivially_copyable_v<Device>);
    Device original;
    PowerOnReset(original);
    FirmwareStart(original);
    SetTime(original, 7, 58, 0);
    RunTicks(original, 300);
    KeyInput(original, key::Up);  // mid-press, with the repeat armed

    // The copy is PowerOnReset first so its renderer hooks are its own. Only the bytes before the
    // renderer are overwritten.
    Device copy;
    PowerOnReset(copy);
    std::memcpy(static_cast<void*>(&copy), &original, kSavedBytes);
    // Both devices get the same release three ticks into the press and the same 1000 ticks.
    // Starting from 7:58 plus the 300 earlier ticks, the clock reaches hour 8.
    for (Device* d : {&original, &copy}) {
        RunTicks(*d, 3);
        KeyInput(*d, key::Release);
        RunTicks(*d, 1000);
    }
    EXPECT_EQ(std::memcmp(&copy, &original, kSavedBytes), 0);
    EXPECT_EQ(copy.clock.hour, 8);
}

}  // namespace
