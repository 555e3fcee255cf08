/*
 * Measures room temperature through the task scheduler. SenseInit clears the readings and arms
 * SensePeriodTask, which resets the accumulator and starts SenseSampleTask. SenseSampleTask adds
 * one sample per run until the ninth run converts the sum, applies the offset and stores
 * roomTemperature. SenseAbort stops a sampling run and restarts the period, and ReferenceMeasure
 * derives referenceReading from the calibration factor; converter values come from the simulated
 * sensor in dev.sensing.sensor.
 */
#include "sensing/sensing.h"

#include "config/parameters.h"
#include "control/outputs.h"
#include "device.h"
#include "kernel/tasks.h"
#include "shared.h"

namespace {

// Offsets by parameter 37, in 1/256 F: -3..+3 degrees F, or -1.5..+1.5 degrees C.
constexpr int16_t kOffsetTable[2][7] = {
    {-768, -512, -256, 0, 256, 512, 768},
    {-691, -461, -230, 0, 230, 461, 691},
};

constexpr int16_t kRoomUntilMeasured = 0x4500;  // 69.0 F

uint16_t SumOfSamples(const Device& dev, int count) {
    uint16_t sum = 0;
    // Every iteration adds the same simulated rawSample, wrapping at 16 bits: 0x4500 added eight
    // times is 0x2800.
    for (int i = 0; i < count; ++i) sum = U16(sum + dev.sensing.sensor.rawSample);
    return sum;
}

}  // namespace

int16_t TemperatureOffset(uint8_t index, uint8_t celsius) {
    // Indexes above 6 use the +3 F (or +1.5 C) entry, and any nonzero celsius selects the second
    // row.
    return kOffsetTable[celsius ? 1 : 0][index <= 6 ? index : 6];
}

int16_t Convert(const Device& dev, ConverterSelection selection, uint16_t /*rawSum*/) {
    switch (selection) {
        case ConverterSelection::A:
            return dev.sensing.sensor.converterA;
        case ConverterSelection::B:
            return dev.sensing.sensor.converterB;
        case ConverterSelection::C:
            return dev.sensing.sensor.converterC;
    }
    // Reached only for a selection value outside the three enumerators; rawSum plays no part in
    // the result.
    return NoValue;
}

void SenseInit(Device& dev) {
    dev.sensing.roomTemperature = NoValue;
    dev.sensing.referenceReading = NoValue;
    StartTask(dev, Task::SensePeriodTask, 8);
}

void PresetRoomTemperature(Device& dev) {
    dev.sensing.roomTemperature = kRoomUntilMeasured;
}

void SensePeriodTask(Device& dev) {
    if (TaskCount(dev, Task::RelaySequenceTask) != 0) {
        StartTask(dev, Task::SensePeriodTask, 4);  // relays are switching: try again in 2 s
        return;
    }
    dev.sensing.accumulator = 0;
    dev.sensing.sampleCounter = 0;
    StartTask(dev, Task::SenseSampleTask, 1);
}

void SenseSampleTask(Device& dev) {
    SensingRecord& s = dev.sensing;
    // n is the count before this run. Runs with n = 1..8 add one sample each, so the sum holds
    // eight samples when the counter reaches 9.
    const uint8_t n = s.sampleCounter++;
    if (n == 0) return;  // the first run only starts the sequence
    s.accumulator = S16(s.accumulator + s.sensor.rawSample);
    if (s.sampleCounter != 9) return;

    const uint8_t function = GetParameter(dev, param::RemoteInput);
    int compensation = 0;
    // ModelLevel is 4 in this build, so compensation stays 0 and the accumulator is not changed.
    if (function != 1 && function != remote::SecondSensor && ModelLevel >= 5)
        compensation = GetParameter(dev, param::SensingCompensation) ? 12 : 1;
    StartTask(dev, Task::SenseSampleTask, 0);
    s.accumulator = S16(s.accumulator + 8 * compensation);

    int16_t t = Convert(
        dev, function == remote::SecondSensor ? ConverterSelection::B : ConverterSelection::A,
        U16(s.accumulator));
    if (t != NoValue) {
        // A change between having a reading and NoValue, in either direction, prompts a UI refresh
        // and a control run; the offset is added only to a valid reading.
        if (s.roomTemperature == NoValue) {
            StartTask(dev, Task::UiRefreshTask, 1);
            StartTask(dev, Task::ControlRunTask, 1);
        }
        t = S16(t + TemperatureOffset(GetParameter(dev, param::TemperatureOffset),
                                      GetParameter(dev, param::DisplayScale)));
    } else if (s.roomTemperature != NoValue) {
        StartTask(dev, Task::UiRefreshTask, 1);
        StartTask(dev, Task::ControlRunTask, 1);
    }
    s.roomTemperature = t;
    StartTask(dev, Task::DisplayRefreshTask, 1);
}

void SenseAbort(Device& dev) {
    // Only an unfinished sampling run is stopped and its period rescheduled 4 ticks later; outputs
    // are refreshed either way.
    if (TaskCount(dev, Task::SenseSampleTask) != 0) {
        StartTask(dev, Task::SenseSampleTask, 0);
        StartTask(dev, Task::SensePeriodTask, 4);
    }
    refreshOutputs(dev);
}

void ReferenceMeasure(Device& dev) {
    // With ModelLevel 4 this defers the measurement while the relay settle timer runs.
    if (TaskCount(dev, Task::RelaySettleTimer) != 0 && ModelLevel > 2) {
        StartTask(dev, Task::ReferenceSenseTask, 4);
        return;
    }
    const uint16_t s8 = SumOfSamples(dev, 8);
    const uint16_t s16 = SumOfSamples(dev, 16);
    // A zero 8-sample sum would divide by zero: keep the previous reading.
    if (s8 == 0) return;
    // With the constant simulated samples the wrapped sums give s16 / 2 == s8 (0x2800), so x
    // equals the calibration factor read as unsigned.
    const uint32_t x = (static_cast<uint32_t>(s16 / 2) * static_cast<uint32_t>(
                            static_cast<uint16_t>(dev.sensing.calibration))) / s8;
    // Convert ignores x here, so the reading is the negated converterC value, which is -0x02D0 by
    // default.
    dev.sensing.referenceReading = S16(-Convert(dev, ConverterSelection::C, U16(x)));
}

void ReferenceSenseTask(Device& dev) { ReferenceMeasure(dev); }
