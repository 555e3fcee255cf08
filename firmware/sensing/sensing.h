// Room temperature: every 20 s eight samples one second apart, converted, plus the
// installer's offset. Relay activity aborts or defers a measurement.
#pragma once

#include <cstdint>

struct Device;

enum class ConverterSelection : uint8_t { A, B, C };

void SenseInit(Device& dev);
// Until the first measurement the room reads 69.0 F (the user interface's reset).
void PresetRoomTemperature(Device& dev);
void SensePeriodTask(Device& dev);
void SenseSampleTask(Device& dev);
void ReferenceSenseTask(Device& dev);
void SenseAbort(Device& dev);
void ReferenceMeasure(Device& dev);

// The simulated converter: a selection and a raw sum in, a temperature or NoValue out.
int16_t Convert(const Device& dev, ConverterSelection selection, uint16_t rawSum);
// The installer's room-temperature offset for parameters 37 and 36, in 1/256 F.
int16_t TemperatureOffset(uint8_t index, uint8_t celsius);
