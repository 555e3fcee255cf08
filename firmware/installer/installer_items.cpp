/*
 * Maps each numbered installer item to a parameter, decides which items are offered, and turns the
 * value being edited into its display views. The installer modes walk kItems by index with
 * itemOffered, then call loadItem to copy the parameter into dev.installer.itemValue. editItem and
 * computeItemViews change only that copy until the modes commit it. The applicability tests read
 * the equipment type and other parameters, so committing one item can hide or show later ones. One
 * test also writes a parameter.
 */
#include "installer/installer_items.h"

#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/fan_valve.h"
#include "device.h"
#include "installer/item_editor.h"
#include "kernel/tasks.h"
#include "sensing/sensing.h"
#include "shared.h"

namespace {

uint8_t Param(const Device& dev, uint8_t n) { return GetParameter(dev, n); }
uint8_t Type(const Device& dev) { return Param(dev, param::EquipmentType); }

// Applicability tests, named by what they ask of the equipment and the other parameters.
bool Never(Device&) { return false; }
bool Always(Device&) { return true; }
bool HeatStagesMayBeElectric(Device& dev) { return Type(dev) == 1 || Type(dev) == 3; }
bool FanRunsAhead(Device& dev) {
    return HasFan(dev) && Programmable(dev);
}
bool HasReversingValve(Device& dev) {
    const uint8_t type = Type(dev);
    return type == 5 || type == 6 || type == 10 || type == 11;
}
bool Cools(Device& dev) { return HasCooling(dev); }
bool HasHeatingCycleRate(Device& dev) {
    const uint8_t type = Type(dev);
    return (type >= 1 && type <= 3) || (type >= 7 && type <= 9);
}
bool HasEmHeat(Device& dev) { return HasEmergencyHeat(dev); }
bool MayChangeOver(Device& dev) {
    const uint8_t type = Type(dev);
    // Needs a nonzero heat kind and cooling, and still excludes types 8 and 9. HasDeadband builds
    // on this, so the deadband item goes away together with the changeover item.
    return HeatKind(dev) != 0 && HasCooling(dev) && type != 8 && type != 9;
}
bool HasDeadband(Device& dev) {
    return MayChangeOver(dev) && Param(dev, param::AutoChangeover) != 0;
}
bool UnoccupiedSwitch(Device& dev) {
    return SwitchHoldsUnoccupied(dev);
}
bool SwitchSetsSetpoints(Device& dev) {
    return !Programmable(dev) && SwitchHoldsUnoccupied(dev);
}
bool MultiSpeedFan(Device& dev) {
    return HasMultiSpeedFan(dev);
}
// A multi-speed fan without automatic speed cannot be on automatic speed either.
bool FanSpeedMayBeFixed(Device& dev) {
    // Unlike the other tests, this one writes. When automatic speed is not offered, it sets the
    // auto fan speed to 0 as it answers, so every item search on such a fan applies that setting.
    if (!HasMultiSpeedFan(dev)) return false;
    if (!AutoFanSpeedOffered(dev)) {
        SetAutoFanSpeed(dev, 0);
        return false;
    }
    return true;
}
// Offered only while FanSpeedFixed reads 0. Item 348 is committed before the next search, so
// changing it shows or hides item 349 on the very next move.
bool FanRunTimeLimited(Device& dev) {
    return HasMultiSpeedFan(dev) && Param(dev, param::FanSpeedFixed) == 0 &&
           AutoFanSpeedOffered(dev);
}
bool FollowsSchedule(Device& dev) {
    return Programmable(dev);
}
bool HasCompressorOffTime(Device& dev) {
    const uint8_t type = Type(dev);
    return HasCooling(dev) && (type < 7 || type > 9);
}
bool Heats(Device& dev) { return Type(dev) != 4; }
bool FanRunsAfterHeat(Device& dev) {
    const uint8_t type = Type(dev);
    // True with electric heat on any type but 4, and for every type from 5 up whether or not the
    // heat is electric.
    return (Param(dev, param::ElectricHeat) == 1 && type != 4) || type >= 5;
}

using ItemTest = bool (*)(Device&);

struct InstallerItem {
    uint16_t number;
    uint8_t parameter;
    ItemTest offered;
    uint8_t step;   // of the step editor
    uint8_t floor;  // the edited value is raised to it; 0 = none
};

// Indexed by itemIndex in display order, with item numbers rising with the index. Entry 0 is never
// offered. ClockFormat steps by 12, so from 12 the first candidate up is 24.
constexpr InstallerItem kItems[kInstallerItemCount] = {
    {100, param::FixedZero, Never, 1, 0},
    {120, param::Century, Always, 1, 0},
    {130, param::Year, Always, 1, 0},
    {140, param::Month, Always, 1, 0},
    {150, param::DayOfMonth, Always, 1, 0},
    {160, param::ScheduleType, Always, 1, 0},
    {165, param::Unused34, Always, 1, 0},
    {170, param::EquipmentType, Always, 1, 0},
    {180, param::ElectricHeat, HeatStagesMayBeElectric, 1, 0},
    {185, param::FanRunAhead, FanRunsAhead, 1, 0},
    {190, param::ValvePolarity, HasReversingValve, 1, 0},
    {220, param::CoolCycleRate, Cools, 1, 0},
    {240, param::HeatCycleRate, HasHeatingCycleRate, 1, 0},
    {270, param::EmHeatCycleRate, HasEmHeat, 1, 0},
    {280, param::SensingCompensation, Always, 1, 0},
    {300, param::AutoChangeover, MayChangeOver, 1, 0},
    {310, param::Deadband, HasDeadband, 1, 5},  // a stored 2..4 shows until the first key
    {320, param::DisplayScale, Always, 1, 0},
    {330, param::DaylightSaving, Always, 1, 0},
    {340, param::RemoteInput, Always, 1, 0},
    {341, param::SwitchDelay, UnoccupiedSwitch, 1, 0},
    {342, param::SwitchOption, SwitchSetsSetpoints, 1, 0},
    {343, param::SwitchHeatSetpoint, SwitchSetsSetpoints, 1, 0},
    {346, param::SwitchCoolSetpoint, SwitchSetsSetpoints, 1, 0},
    {347, param::AutoFanSpeedOffered, MultiSpeedFan, 1, 0},
    {348, param::FanSpeedFixed, FanSpeedMayBeFixed, 1, 0},
    {349, param::RunTimeLimit, FanRunTimeLimited, 1, 0},
    {535, param::OverrideLimit, Always, 1, 0},
    {540, param::PeriodsPerDay, FollowsSchedule, 1, 0},
    {580, param::CompressorMinOff, HasCompressorOffTime, 1, 0},
    {600, param::MaxHeatSetpoint, Heats, 1, 0},
    {610, param::MinCoolSetpoint, Cools, 1, 0},
    {640, param::ClockFormat, Always, 12, 0},  // 12 or 24
    {650, param::HeatFanOffDelay, FanRunsAfterHeat, 90, 0},
    {660, param::CoolFanOffDelay, Cools, 40, 0},
    {670, param::KeypadLockout, Always, 1, 0},
    {680, param::HeatingTuning, Heats, 1, 0},
    {685, param::HeatRampRate, Heats, 1, 0},
    {690, param::CoolingTuning, Cools, 1, 0},
    {695, param::CoolRampRate, Cools, 1, 0},
    {700, param::TemperatureOffset, Always, 1, 0},
    {710, param::FactoryReset, Always, 1, 0},
    {720, param::HomeDisplay, Always, 1, 0},
};

// The deadband of 2..9 F as a temperature whose Celsius reading is the deadband in Celsius:
// 32 F plus 1.5, 2.0 .. 5.0 C.
constexpr uint8_t kDeadbandFirst = 2;
constexpr int16_t kCelsiusDeadband[] = {8883, 9113, 9344, 9574, 9804, 10035, 10265, 10496};
constexpr uint8_t kDeadbandCount = sizeof(kCelsiusDeadband) / sizeof(kCelsiusDeadband[0]);

constexpr uint8_t kSetupCompleted = 1;

// Clamps at both ends: 2 gives row 0, 5 gives row 3 and 9 gives row 7. Values 0 and 1 fall to row
// 0, and anything above 9 falls to row 7.
int16_t CelsiusDeadband(uint8_t value) {
    uint8_t i = value < kDeadbandFirst ? 0 : U8(value - kDeadbandFirst);
    if (i >= kDeadbandCount) i = kDeadbandCount - 1;
    return kCelsiusDeadband[i];
}

bool WholeDegreesFahrenheit(uint8_t parameter) {
    return parameter == param::SwitchHeatSetpoint || parameter == param::SwitchCoolSetpoint ||
           parameter == param::MaxHeatSetpoint || parameter == param::MinCoolSetpoint;
}

}  // namespace

// An out-of-range index, such as kNoItem from a failed search, gives 0 here and FixedZero below
// instead of reading past the table.
uint16_t itemNumber(uint32_t index) {
    return index < kInstallerItemCount ? kItems[index].number : 0;
}

uint8_t itemParameter(uint32_t index) {
    return index < kInstallerItemCount ? kItems[index].parameter : param::FixedZero;
}

// The item's own test runs first, so FanSpeedMayBeFixed's write happens even when the level bit
// would hide the item. The level bit is 1 in the full setup (variant 0) and 2 in any other
// variant.
bool itemOffered(Device& dev, uint32_t index) {
    if (index >= kInstallerItemCount) return false;
    const InstallerItem& item = kItems[index];
    if (!item.offered(dev)) return false;
    const uint8_t levelBit = dev.installer.setupVariant == 0 ? 1 : 2;
    return (ParameterLevelBits(item.parameter) & levelBit) != 0;
}

// The floor is applied after the step. With the deadband's floor of 5, an editor result of 4 is
// raised to 5, so the value can never be stepped below 5.
void editItem(Device& dev, uint32_t index, uint8_t direction) {
    if (index >= kInstallerItemCount) return;
    const InstallerItem& item = kItems[index];
    uint8_t& value = dev.installer.itemValue;
    value = stepParameterValue(dev, item.parameter, value, item.step, direction);
    if (value < item.floor) value = item.floor;
}

// Both views start as NoValue, and only the matching parameters fill them. They are recomputed
// after every load and edit.
void computeItemViews(Device& dev, uint32_t index) {
    InstallerRecord& inst = dev.installer;
    const uint8_t parameter = itemParameter(index);
    const uint8_t value = inst.itemValue;
    const uint8_t celsius = DisplaysCelsius(dev) ? 1 : 0;

    inst.itemTempView = NoValue;
    if (celsius) {
        // Whole degrees scaled to 1/256 F: a value of 70 gives 17920.
        if (WholeDegreesFahrenheit(parameter)) inst.itemTempView = S16(value * 256);
        if (parameter == param::Deadband) inst.itemTempView = CelsiusDeadband(value);
        // The offset is a difference: shifted by 32 F its Celsius reading is the offset.
        if (parameter == param::TemperatureOffset)
            inst.itemTempView = S16(TemperatureOffset(value, celsius) + kThirtyTwoF);
    }
    // Filled whatever the display scale; the scale is passed to TemperatureOffset.
    inst.itemOffsetView = NoValue;
    if (parameter == param::TemperatureOffset)
        inst.itemOffsetView = TemperatureOffset(value, celsius);
}

// Overwrites any uncommitted edit with the stored parameter.
void loadItem(Device& dev, uint32_t index) {
    dev.installer.itemValue = GetParameter(dev, itemParameter(index));
    computeItemViews(dev, index);
    // The first load of the equipment-type item marks setup completed and schedules StoreSaveTask
    // one tick later. Once setup reads completed, later loads skip this.
    if (itemParameter(index) == param::EquipmentType && SetupState(dev) != kSetupCompleted) {
        SetSetupState(dev, kSetupCompleted);
        StartTask(dev, Task::StoreSaveTask, 1);
    }
}
