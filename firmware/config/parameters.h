// The 44 installer parameters: read clamped, written validated with their side effects.
#pragma once

#include <cstdint>

struct Device;

namespace param {
constexpr uint8_t Century = 0;               // 20 or 21
constexpr uint8_t Year = 1;                  // year within the century
constexpr uint8_t Month = 2;
constexpr uint8_t DayOfMonth = 3;
constexpr uint8_t AutoChangeover = 4;        // enables Auto and the heat/cool deadband
constexpr uint8_t SensingCompensation = 5;
constexpr uint8_t ClockFormat = 6;           // 12 or 24
constexpr uint8_t CoolingTuning = 7;
constexpr uint8_t CoolFanOffDelay = 8;
constexpr uint8_t CoolCycleRate = 9;
constexpr uint8_t EmHeatCycleRate = 10;
constexpr uint8_t HeatCycleRate = 11;
constexpr uint8_t DaylightSaving = 12;
constexpr uint8_t Deadband = 13;             // whole degrees F
constexpr uint8_t ElectricHeat = 14;         // heat stages electric (1) or fossil (0)
constexpr uint8_t HeatingTuning = 15;
constexpr uint8_t HeatFanOffDelay = 16;
constexpr uint8_t KeypadLockout = 17;        // 0 none .. 4 full
constexpr uint8_t FixedZero = 18;
constexpr uint8_t MaxHeatSetpoint = 19;      // whole degrees F
constexpr uint8_t CompressorMinOff = 20;     // minutes
constexpr uint8_t MinCoolSetpoint = 21;      // whole degrees F
constexpr uint8_t RemoteInput = 22;          // remote switch function 0..6
constexpr uint8_t SwitchDelay = 23;          // 2 = two minutes
constexpr uint8_t SwitchOption = 24;
constexpr uint8_t SwitchHeatSetpoint = 25;
constexpr uint8_t SwitchCoolSetpoint = 26;
constexpr uint8_t AutoFanSpeedOffered = 27;
constexpr uint8_t FanSpeedFixed = 28;
constexpr uint8_t RunTimeLimit = 29;         // 1 = 2 hours, 2 = 4 hours
constexpr uint8_t FactoryReset = 30;
constexpr uint8_t HomeDisplay = 31;          // 0 room only, 1 set point only, 2 both
constexpr uint8_t ValvePolarity = 32;
constexpr uint8_t ScheduleType = 33;         // 0 non-programmable, 4 seven-day
constexpr uint8_t Unused34 = 34;
constexpr uint8_t EquipmentType = 35;        // 1..11
constexpr uint8_t DisplayScale = 36;         // 0 Fahrenheit, 1 Celsius
constexpr uint8_t TemperatureOffset = 37;    // index 0..6 = -3..+3 degrees
constexpr uint8_t PeriodsPerDay = 38;        // 2 or 4
constexpr uint8_t Unused39 = 39;
constexpr uint8_t HeatRampRate = 40;         // degrees F per hour
constexpr uint8_t CoolRampRate = 41;
constexpr uint8_t FanRunAhead = 42;          // hours
constexpr uint8_t OverrideLimit = 43;        // hours; 0 = until the next period
}  // namespace param

// Result codes of CheckParameter and SetParameter.
constexpr uint8_t kParamOk = 0;
constexpr uint8_t kParamNotAllowed = 1;
constexpr uint8_t kParamBelowMinimum = 2;
constexpr uint8_t kParamAboveMaximum = 3;

uint8_t GetParameter(const Device& dev, uint8_t n);
uint8_t CheckParameter(const Device& dev, uint8_t n, uint8_t value);
uint8_t SetParameter(Device& dev, uint8_t n, uint8_t value);

// Level bits, minimum and maximum of a parameter, from the configuration ROM block.
uint8_t ParameterLevelBits(uint8_t n);
uint8_t ParameterMinimum(uint8_t n);
uint8_t ParameterMaximum(uint8_t n);

// 0 for conventional equipment (types 1..4, 7), non-zero for heat pumps; from the raw byte.
uint8_t EquipmentClass(const Device& dev);
bool HasCooling(const Device& dev);
bool HasEmergencyHeat(const Device& dev);
uint8_t HeatKind(const Device& dev);  // 0, 1 or 2 heating stages
bool HasFan(const Device& dev);

// Back to normal operation when the installer leaves setup.
void ResumeAfterSetup(Device& dev);
