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
// The fan of the equipment type: one speed (types 1, 3..6), three speeds (7..9) or two
// speeds (10, 11); type 2 has none.
bool HasSingleSpeedFan(const Device& dev);
bool HasMultiSpeedFan(const Device& dev);
bool HasThreeSpeedFan(const Device& dev);
bool HasTwoSpeedFan(const Device& dev);
// The fan-speed setting that means Auto: 3 on three-speed fans, 2 on two-speed fans.
uint8_t AutoFanSpeedValue(const Device& dev);
// The installer offers automatic fan speed on a multi-speed fan (parameter 27).
bool AutoFanSpeedOffered(const Device& dev);
// The installer fixed the fan speed on automatic (parameters 27 and 28).
bool FanSpeedFixedOnAuto(const Device& dev);
// The display shows Celsius (parameter 36).
bool DisplaysCelsius(const Device& dev);

// The unit follows a week schedule (parameter 33 not 0).
inline bool Programmable(const Device& dev) {
    return GetParameter(dev, param::ScheduleType) != 0;
}

// What the remote switch input does (parameter 22, which is read raw).
namespace remote {
constexpr uint8_t SecondSensor = 2;           // the room is measured through converter B
constexpr uint8_t ChangeoverCoolOnA = 3;      // a changeover switch: event A sets Cool, B Heat
constexpr uint8_t ChangeoverHeatOnA = 4;      // a changeover switch: event A sets Heat, B Cool
constexpr uint8_t HoldUnoccupied = 5;         // the switch holds a non-programmable unit unoccupied
constexpr uint8_t HoldUnoccupiedSwapped = 6;  // the same, the switch's sense reversed
}  // namespace remote
constexpr bool IsChangeoverFunction(uint8_t function) {
    return function == remote::ChangeoverCoolOnA || function == remote::ChangeoverHeatOnA;
}
constexpr bool IsUnoccupiedFunction(uint8_t function) {
    return function >= remote::HoldUnoccupied;
}
// Parameter 22 is 3 or 4.
inline bool SwitchChangesOver(const Device& dev) {
    return IsChangeoverFunction(GetParameter(dev, param::RemoteInput));
}
// Parameter 22 is 5 or more.
inline bool SwitchHoldsUnoccupied(const Device& dev) {
    return IsUnoccupiedFunction(GetParameter(dev, param::RemoteInput));
}
// The switch input's events do something (parameter 22 is 3 or more): the keypad turns a
// held switch key into its event only then.
inline bool SwitchActs(const Device& dev) {
    return GetParameter(dev, param::RemoteInput) >= remote::ChangeoverCoolOnA;
}
