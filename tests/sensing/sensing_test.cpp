#include <gtest/gtest.h>

#include "config/parameters.h"
#include "config/user_settings.h"
#include "sensing/sensing.h"
#include "support/device_fixture.h"

namespace {

class Sensing : public FreshDevice {
protected:
    // The first measurement starts 8 ticks after start-up; its first sample run comes in the
    // same tick and the ninth 16 ticks later.
    static constexpr int kFirstMeasurement = 8 + 2 * 8;
};

TEST_F(Sensing, StartUpPresetsSixtyNineDegrees) {
    EXPECT_EQ(dev.sensing.roomTemperature, 0x4500);
    EXPECT_EQ(dev.sensing.referenceReading, NoValue);
}

TEST_F(Sensing, MeasurementAddsTheOffsetOfTheDisplayScale) {
    struct Case {
        uint8_t remote, offsetIndex, celsius;
        int16_t expected;
    };
    const Case cases[] = {
        {0, 3, 0, 0x4500},
        {0, 6, 0, 0x4800},
        {0, 6, 1, 0x47B3},
        {0, 0, 1, 0x4500 - 691},
        {2, 3, 0, 0x4B00},
        {2, 5, 0, 0x4B00 + 512},
    };
    for (const Case& c : cases) {
        PowerOnReset(dev);
        FirmwareStart(dev);
        SetSystemMode(dev, kModeOff, 1);  // no heat call: relays switching would defer sensing
        dev.config.parameters[param::RemoteInput] = c.remote;
        dev.config.parameters[param::TemperatureOffset] = c.offsetIndex;
        dev.config.parameters[param::DisplayScale] = c.celsius;
        dev.sensing.roomTemperature = 0;
        Tick(kFirstMeasurement - 1);
        EXPECT_EQ(dev.sensing.roomTemperature, 0);
        Tick(1);
        EXPECT_EQ(dev.sensing.roomTemperature, c.expected) << int(c.remote) << "/" << int(c.offsetIndex);
    }
}

TEST_F(Sensing, AppearingReadingWakesTheUserInterfaceAndControl) {
    dev.sensing.roomTemperature = NoValue;
    StartTask(dev, Task::UiRefreshTask, 0);
    StartTask(dev, Task::ControlRunTask, 0);
    // Without a reading the valve output freezes and the relays are first written, which
    // defers the measurement by a few ticks.
    for (int i = 0; i < 3 * kFirstMeasurement && dev.sensing.roomTemperature == NoValue; ++i)
        Tick(1);
    EXPECT_EQ(dev.sensing.roomTemperature, 0x4500);
    // Armed from task 14 with one tick: row 19 ran in the same tick, row 22 as well.
    EXPECT_EQ(TaskCount(dev, Task::UiRefreshTask), 0u);

    dev.sensing.sensor.converterA = NoValue;  // the sensor goes missing
    Tick(40);
    EXPECT_EQ(dev.sensing.roomTemperature, NoValue);  // stored without the offset
}

TEST_F(Sensing, RelayChangeDuringSamplingRestartsTheMeasurement) {
    dev.sensing.roomTemperature = 0;
    Tick(8 + 1 + 2 * 3);  // in the middle of the sampling
    ASSERT_NE(TaskCount(dev, Task::SenseSampleTask), 0u);
    SenseAbort(dev);
    EXPECT_EQ(TaskCount(dev, Task::SenseSampleTask), 0u);
    EXPECT_EQ(TaskCount(dev, Task::SensePeriodTask), 4u);
    EXPECT_NE(TaskCount(dev, Task::RelaySettleTimer), 0u);
    Tick(4 + 2 * 8 - 1);
    EXPECT_EQ(dev.sensing.roomTemperature, 0);
    Tick(1);
    EXPECT_EQ(dev.sensing.roomTemperature, 0x4500);
}

TEST_F(Sensing, MeasurementWaitsWhileRelaysSequence) {
    dev.sensing.roomTemperature = 0;
    UseHandler(Task::RelaySequenceTask, nullptr);
    StartTask(dev, Task::RelaySequenceTask, 1000);
    Tick(8 + 4 * 10);
    EXPECT_EQ(TaskCount(dev, Task::SenseSampleTask), 0u);
    EXPECT_LE(TaskCount(dev, Task::SensePeriodTask), 4u);  // retried every 2 s
    StartTask(dev, Task::RelaySequenceTask, 0);
    Tick(4 + 1 + 2 * 8);
    EXPECT_EQ(dev.sensing.roomTemperature, 0x4500);
}

TEST_F(Sensing, ReferenceMeasurement) {
    StartTask(dev, Task::RelaySettleTimer, 0);
    ReferenceMeasure(dev);
    EXPECT_EQ(dev.sensing.referenceReading, -0x02D0);
}

TEST_F(Sensing, ReferenceMeasurementKeepsThePreviousReadingOnAZeroSum) {
    StartTask(dev, Task::RelaySettleTimer, 0);
    ReferenceMeasure(dev);
    dev.sensing.sensor.converterC = 0x0100;
    dev.sensing.sensor.rawSample = 0x2000;  // eight samples wrap to a 16-bit sum of 0
    ReferenceMeasure(dev);
    EXPECT_EQ(dev.sensing.referenceReading, -0x02D0);
}

}  // namespace

namespace {

// The last of the nine sample runs publishes the reading; the user interface and the
// control loop are woken only when a reading appears or disappears.
class SensingWake : public FreshDevice {
protected:
    void FinishMeasurement(int16_t previous, int16_t converted) {
        for (Task t : {Task::UiRefreshTask, Task::ControlRunTask, Task::DisplayRefreshTask})
            StartTask(dev, t, 0);
        dev.sensing.roomTemperature = previous;
        dev.sensing.sensor.converterA = converted;
        dev.sensing.sampleCounter = 8;
        SenseSampleTask(dev);
    }
};

TEST_F(SensingWake, OnlyAReadingThatAppearsOrDisappearsWakesTheUiAndControl) {
    struct Case {
        int16_t previous, converted, stored;
        bool wakes;
    };
    dev.config.parameters[param::TemperatureOffset] = 6;  // +3 F
    const Case cases[] = {
        {NoValue, 0x4500, 0x4800, true},    // appears
        {0x4800, 0x4500, 0x4800, false},    // continues
        {0x4800, NoValue, NoValue, true},   // disappears, stored without the offset
        {NoValue, NoValue, NoValue, false}, // stays absent
        {S16(0x8100), 0x4500, 0x4800, false},  // a faulty reading is still a reading
    };
    for (const Case& c : cases) {
        FinishMeasurement(c.previous, c.converted);
        EXPECT_EQ(dev.sensing.roomTemperature, c.stored) << c.previous << " -> " << c.converted;
        EXPECT_EQ(TaskCount(dev, Task::UiRefreshTask) != 0, c.wakes) << c.previous;
        EXPECT_EQ(TaskCount(dev, Task::ControlRunTask) != 0, c.wakes) << c.previous;
        EXPECT_NE(TaskCount(dev, Task::DisplayRefreshTask), 0u);
        EXPECT_EQ(TaskCount(dev, Task::SenseSampleTask), 0u) << "the measurement ends";
    }
}

}  // namespace
