/*
 * Keeps the installer parameters as a byte array in the device record, bounded by the minimum,
 * maximum and not-allowed tables in the configuration ROM. GetParameter clamps a stored byte, then
 * lets the equipment type override parameters it cannot use. CheckParameter applies the ranges
 * plus rules that depend on other parameters. SetParameter checks a value, runs the side effects
 * of a change, writes the byte and arms the store save. Parameters 0..3 hold the date; they are
 * not stored and are only kept within the month's length.
 */
#include "config/parameters.h"

#include <initializer_list>

#include "clock/calendar.h"
#include "config/config_rom.h"
#include "config/store.h"
#include "config/user_settings.h"
#include "device.h"
#include "kernel/tasks.h"

namespace {

// The raw byte, unclamped; GetParameter builds on it.
uint8_t Stored(const Device& dev, uint8_t n) { return dev.config.parameters[n]; }

// The ROM holds a u16 count followed by {parameter, value} byte pairs, and a match on both bytes
// rejects the value.
bool IsNotAllowedPair(uint8_t n, uint8_t value) {
    const int count = rom::ReadU16(rom::kNotAllowedCount);
    for (int i = count - 1; i >= 0; --i) {
        if (rom::ReadU8(rom::kNotAllowedPairs + 2 * i) == n &&
            rom::ReadU8(rom::kNotAllowedPairs + 2 * i + 1) == value)
            return true;
    }
    return false;
}

bool IsType(uint8_t type, std::initializer_list<uint8_t> types) {
    for (uint8_t t : types)
        if (t == type) return true;
    return false;
}

// Goes through GetParameter, so the capability queries below see the type clamped to its ROM
// limits.
uint8_t Type(const Device& dev) { return GetParameter(dev, param::EquipmentType); }

// A stored year of 0 is raised to 1 in century 20; century 21 stops at year 78.
void ApplyCenturyRule(Device& dev, uint8_t century) {
    // Writes the year byte directly, without SetParameter's checks or save. Year 78 in century 21
    // is 2178, the last year the day count reaches, and year 0 in century 20 would be 2000, before
    // day 0.
    uint8_t& year = dev.config.parameters[param::Year];
    if (century == 21) {
        if (year > 78) year = 78;
    } else if (year == 0) {
        year = 1;
    }
}

// Runs before the new type is written, so Type() in calls made here still gives the old type.
// These direct writes skip SetParameter's checks and side effects.
void ChangeEquipmentType(Device& dev, uint8_t type) {
    uint8_t* p = dev.config.parameters;
    const uint8_t old = p[param::EquipmentType];
    // Type 1 matches no group, so its changeover and electric-heat bytes stay as they were.
    if (IsType(type, {2, 3, 4})) {
        p[param::AutoChangeover] = 0;
    } else if (IsType(type, {8, 9})) {
        p[param::ElectricHeat] = 1;
        p[param::AutoChangeover] = 0;
    } else if (IsType(type, {5, 6, 7, 10, 11})) {
        p[param::ElectricHeat] = 1;
        p[param::AutoChangeover] = 1;
    }
    // When leaving type 8 or 9, a fan speed of 1 is reset on the two-speed types. A changeover
    // switch function, allowed only on 8 and 9, is cleared.
    if (old == 8 || old == 9) {
        if (type >= 10 && StoredFanSpeed(dev) == 1) SetFanSpeed(dev, 0);
        if (IsChangeoverFunction(p[param::RemoteInput]) && type != 8 && type != 9)
            p[param::RemoteInput] = 0;
    }
    // The minimum off time and the cycle rates are reset on every type change.
    p[param::CompressorMinOff] = (type >= 7 && type <= 9) ? 0 : 5;
    p[param::CoolCycleRate] = 3;
    p[param::HeatCycleRate] = 5;
    p[param::EmHeatCycleRate] = 9;
}

}  // namespace

// Each parameter has three bytes: parameter 2 has its level bits at 516 + 6 = 522, its minimum at
// 523 and its maximum at 524.
uint8_t ParameterLevelBits(uint8_t n) {
    return rom::ReadU8(rom::kParameterLimits + 3 * n);
}
uint8_t ParameterMinimum(uint8_t n) {
    return rom::ReadU8(rom::kParameterLimits + 3 * n + 1);
}
uint8_t ParameterMaximum(uint8_t n) {
    return rom::ReadU8(rom::kParameterLimits + 3 * n + 2);
}

uint8_t EquipmentClass(const Device& dev) {
    const uint8_t type = Stored(dev, param::EquipmentType);
    // A raw type above 11 is returned unchanged, so it counts as non-zero.
    if (type > 11) return type;
    return IsType(type, {5, 6, 8, 9, 10, 11}) ? 1 : 0;
}

bool HasCooling(const Device& dev) { return !IsType(Type(dev), {2, 3}); }
bool HasEmergencyHeat(const Device& dev) { return IsType(Type(dev), {6, 9, 11}); }
uint8_t HeatKind(const Device& dev) {
    const uint8_t type = Type(dev);
    if (type == 4) return 0;
    return IsType(type, {6, 9, 11}) ? 2 : 1;
}
bool HasFan(const Device& dev) { return Type(dev) != 2; }
bool HasSingleSpeedFan(const Device& dev) {
    return IsType(Type(dev), {1, 3, 4, 5, 6});
}
bool HasMultiSpeedFan(const Device& dev) {
    return Type(dev) >= 7;
}
bool HasThreeSpeedFan(const Device& dev) {
    return IsType(Type(dev), {7, 8, 9});
}
bool HasTwoSpeedFan(const Device& dev) {
    return Type(dev) >= 10;
}
uint8_t AutoFanSpeedValue(const Device& dev) {
    return HasTwoSpeedFan(dev) ? 2 : 3;
}
bool AutoFanSpeedOffered(const Device& dev) {
    return GetParameter(dev, param::AutoFanSpeedOffered) == 1;
}
bool FanSpeedFixedOnAuto(const Device& dev) {
    return AutoFanSpeedOffered(dev) && GetParameter(dev, param::FanSpeedFixed) == 1;
}
bool DisplaysCelsius(const Device& dev) {
    return GetParameter(dev, param::DisplayScale) == 1;
}

uint8_t GetParameter(const Device& dev, uint8_t n) {
    uint8_t v = Stored(dev, n);
    if (n == param::RemoteInput) return v;  // read raw, without clamping
    // Bytes above 127 count as out of range and become the minimum, not the maximum: a stored 200
    // reads as the minimum.
    if (v < ParameterMinimum(n) || v > 127) v = ParameterMinimum(n);
    if (v > ParameterMaximum(n)) v = ParameterMaximum(n);
    // Equipment without the function gets a forced value, and on heat pumps HeatCycleRate takes
    // the stored CoolCycleRate byte as it is.
    switch (n) {
        case param::AutoChangeover:
            if (HeatKind(dev) == 0 || !HasCooling(dev)) v = 0;
            break;
        case param::HeatCycleRate:
            if (EquipmentClass(dev) != 0) v = Stored(dev, param::CoolCycleRate);
            break;
        case param::ElectricHeat:
            if (EquipmentClass(dev) != 0) v = 0;
            break;
        default:
            break;
    }
    return v;
}

// Checks the range first, then the ROM not-allowed list, then per-parameter rules against the
// current values of other parameters.
uint8_t CheckParameter(const Device& dev, uint8_t n, uint8_t value) {
    if (value < ParameterMinimum(n) || value > 127) return kParamBelowMinimum;
    if (value > ParameterMaximum(n)) return kParamAboveMaximum;
    if (IsNotAllowedPair(n, value)) return kParamNotAllowed;
    switch (n) {
        case param::Year:
            if (GetParameter(dev, param::Century) == 21) return value > 78 ? kParamAboveMaximum : kParamOk;
            return value < 1 ? kParamBelowMinimum : kParamOk;
        case param::DayOfMonth:
            // Uses the current Month and Year parameters, so writing month and year before the day
            // checks the day against the new month.
            return value > DaysInMonth(GetParameter(dev, param::Month), GetParameter(dev, param::Year))
                       ? kParamAboveMaximum
                       : kParamOk;
        case param::SwitchDelay:
            return value == 1 ? kParamNotAllowed : kParamOk;
        case param::RemoteInput: {
            const uint8_t type = Type(dev);
            // Changeover functions need type 8 or 9. Unoccupied functions are refused on
            // programmable units and reported as above maximum.
            if (IsChangeoverFunction(value) && type != 8 && type != 9) return kParamNotAllowed;
            if (IsUnoccupiedFunction(value) && Programmable(dev)) return kParamAboveMaximum;
            return kParamOk;
        }
        default:
            return kParamOk;
    }
}

uint8_t SetParameter(Device& dev, uint8_t n, uint8_t value) {
    const uint8_t result = CheckParameter(dev, n, value);
    if (result != kParamOk) return result;
    // Writing the stored value again does nothing: no side effects and no tasks.
    if (value == Stored(dev, n)) return kParamOk;

    uint8_t* p = dev.config.parameters;
    switch (n) {
        case param::RemoteInput:
            // On non-programmable units the switch option follows whether the new function holds
            // the unit unoccupied.
            if (!Programmable(dev)) {
                if (IsUnoccupiedFunction(value)) {
                    p[param::SwitchOption] = 1;
                    ClearSwitchUnoccupied(dev.ui);
                } else {
                    p[param::SwitchOption] = 0;
                }
            }
            break;
        case param::FactoryReset:
            StoreFactoryReset(dev);
            // The reset parameter itself is written as 0, so it reads back off.
            value = 0;
            ApplyCenturyRule(dev, value);  // the device falls through into the century rule
            break;
        case param::Century:
            ApplyCenturyRule(dev, value);
            break;
        case param::ScheduleType:
            // Value 4 clears an unoccupied remote function, which CheckParameter refuses on
            // programmable units; other values call SetHoldType with 2.
            if (value != 4) {
                SetHoldType(dev, 2);
            } else if (IsUnoccupiedFunction(p[param::RemoteInput])) {
                p[param::RemoteInput] = 0;
            }
            break;
        case param::EquipmentType:
            ChangeEquipmentType(dev, value);
            break;
        default:
            break;
    }
    p[n] = value;

    // Stored parameters arm the save, display and schedule tasks. Date parameters are not stored
    // and instead keep the day within the month: a day of 31 becomes 30 when the month is set to
    // 4.
    if (n >= kStoredParameterFirst) {
        StartTask(dev, Task::StoreSaveTask, 1);
        StartTask(dev, Task::DisplayRefreshTask, 1);
        StartTask(dev, Task::ScheduleTask, 1);
    } else {
        const uint8_t length = DaysInMonth(p[param::Month], p[param::Year]);
        if (p[param::DayOfMonth] > length) p[param::DayOfMonth] = length;
    }
    return kParamOk;
}
