/*
 * Reads and writes the user-settings bytes in the device's working configuration, which the store
 * saves into its two checksummed copies. Every setter except SetSetupState writes through Put8 or
 * Put16, which compare first, and arms follow-up tasks only when a byte really changed, so
 * repeated calls with the same value cost nothing. Which tasks a setter arms depends on who must
 * react: the store always, the display and schedule evaluation for setpoints and fan choices, the
 * UI and control loop for the system mode. SetSystemMode also decides whether the configured
 * equipment permits a mode at all.
 */
#include "config/user_settings.h"

#include "config/parameters.h"
#include "device.h"
#include "kernel/tasks.h"
#include "shared.h"

namespace {

// The two overloads let the const getters and the mutating setters share one accessor for the
// working block.
const uint8_t* Block(const Device& dev) { return dev.config.userSettings; }
uint8_t* Block(Device& dev) { return dev.config.userSettings; }

// Used by settings that change both what is shown and what the schedule decides: a save, a display
// refresh and a schedule evaluation, each started with 1.
void ArmSaveRefreshEvaluate(Device& dev) {
    StartTask(dev, Task::StoreSaveTask, 1);
    StartTask(dev, Task::DisplayRefreshTask, 1);
    StartTask(dev, Task::ScheduleTask, 1);
}

// Stores a byte; true when it changed.
bool Put8(Device& dev, int offset, uint8_t value) {
    if (Block(dev)[offset] == value) return false;
    Block(dev)[offset] = value;
    return true;
}

// Same as Put8 for a two-byte field; signed values arrive through U16 and are read back with
// LoadS16.
bool Put16(Device& dev, int offset, uint16_t value) {
    if (LoadU16(Block(dev) + offset) == value) return false;
    StoreU16(Block(dev) + offset, value);
    return true;
}

}  // namespace

uint8_t StoredFanMode(const Device& dev) {
    return Block(dev)[usersetting::FanMode];
}
uint8_t StoredFanSpeed(const Device& dev) {
    return Block(dev)[usersetting::FanSpeed];
}
int16_t HoldHeat(const Device& dev) {
    return LoadS16(Block(dev) + usersetting::HoldHeat);
}
int16_t HoldCool(const Device& dev) {
    return LoadS16(Block(dev) + usersetting::HoldCool);
}
uint8_t HoldFanMode(const Device& dev) {
    return Block(dev)[usersetting::HoldFanMode];
}
uint8_t HoldFanCompanion(const Device& dev) {
    return Block(dev)[usersetting::HoldFanCompanion];
}
uint16_t HoldUntilDay(const Device& dev) {
    return LoadU16(Block(dev) + usersetting::HoldUntilDay);
}
int16_t HoldUntilTime(const Device& dev) {
    return LoadS16(Block(dev) + usersetting::HoldUntilTime);
}
int16_t HoldStartTime(const Device& dev) {
    return LoadS16(Block(dev) + usersetting::HoldStartTime);
}
uint8_t SetupState(const Device& dev) {
    return Block(dev)[usersetting::SetupState];
}
uint8_t HoldType(const Device& dev) {
    return Block(dev)[usersetting::HoldType];
}
uint8_t StoredSystemMode(const Device& dev) {
    return Block(dev)[usersetting::SystemMode];
}

uint8_t effectiveSystemMode(const Device& dev) {
    if (dev.installer.installerActive) return kModeOff;
    if (IsFaultyTemperature(dev.sensing.roomTemperature)) return kModeOff;
    return StoredSystemMode(dev);
}

uint16_t HoldDaysRemaining(const Device& dev) {
    if (HoldType(dev) != kHoldHoliday) return 0;
    // Computed modulo 65536 through U16: a hold until day 105 at day count 100 gives 5.
    return U16(HoldUntilDay(dev) - dev.clock.dayCount);
}

void SetFanMode(Device& dev, uint8_t mode) {
    if (Put8(dev, usersetting::FanMode, mode)) ArmSaveRefreshEvaluate(dev);
}

void SetFanSpeed(Device& dev, uint8_t speed) {
    if (Put8(dev, usersetting::FanSpeed, speed)) ArmSaveRefreshEvaluate(dev);
}

void SetHoldCool(Device& dev, int16_t setpoint) {
    if (Put16(dev, usersetting::HoldCool, U16(setpoint))) ArmSaveRefreshEvaluate(dev);
}

void SetHoldHeat(Device& dev, int16_t setpoint) {
    if (Put16(dev, usersetting::HoldHeat, U16(setpoint))) ArmSaveRefreshEvaluate(dev);
}

// The hold fan mode, start time and until day only need saving; no display or schedule task is
// armed for them here.
void SetHoldFanMode(Device& dev, uint8_t mode) {
    if (Put8(dev, usersetting::HoldFanMode, mode)) StartTask(dev, Task::StoreSaveTask, 1);
}

// The until time is shown, so it arms a display refresh besides the save, but no schedule
// evaluation.
void SetHoldUntilTime(Device& dev, int16_t time) {
    if (!Put16(dev, usersetting::HoldUntilTime, U16(time))) return;
    StartTask(dev, Task::StoreSaveTask, 1);
    StartTask(dev, Task::DisplayRefreshTask, 1);
}

void SetHoldStartTime(Device& dev, int16_t time) {
    if (Put16(dev, usersetting::HoldStartTime, U16(time))) StartTask(dev, Task::StoreSaveTask, 1);
}

void SetHoldUntilDay(Device& dev, uint16_t dayCount) {
    if (Put16(dev, usersetting::HoldUntilDay, dayCount)) StartTask(dev, Task::StoreSaveTask, 1);
}

// A hold type change also refreshes the UI ahead of the usual save, display and schedule tasks.
void SetHoldType(Device& dev, uint8_t type) {
    if (!Put8(dev, usersetting::HoldType, type)) return;
    StartTask(dev, Task::UiRefreshTask, 1);
    ArmSaveRefreshEvaluate(dev);
}

// Writes without comparing and reports nothing, so StoreCheck, which calls it, arms its own save.
void SetSetupState(Device& dev, uint8_t state) {
    Block(dev)[usersetting::SetupState] = state;
}

// Returns 1 for an allowed mode even when it is already stored, so a call with apply other than 1
// works as a pure permission query.
uint8_t SetSystemMode(Device& dev, uint8_t mode, uint8_t apply) {
    const uint8_t type = GetParameter(dev, param::EquipmentType);
    bool allowed = false;
    switch (mode) {
        case kModeEmHeat:
            // Example: equipment type 9 allows Em Heat, while type 4 refuses both Heat and Auto.
            allowed = type == 6 || type == 9 || type == 11;
            break;
        case kModeHeat: {
            allowed = type != 4;
            // The changeover-switch restriction applies only to queries; applying Heat with apply
            // 1 skips it.
            if (type == 9 && apply != 1 && SwitchChangesOver(dev)) {
                // With a changeover switch, Heat is offered only away from Cool and Em Heat.
                const uint8_t effective = effectiveSystemMode(dev);
                allowed = effective != kModeCool && effective != kModeEmHeat;
            }
            break;
        }
        case kModeOff:
            allowed = true;
            break;
        case kModeCool:
            allowed = type != 2 && type != 3;
            break;
        case kModeAuto:
            // Auto is refused wherever Cool is (types 2, 3) or Heat is (type 4), and also whenever
            // AutoChangeover is 0.
            allowed = GetParameter(dev, param::AutoChangeover) != 0 && type != 4 && type != 2 &&
                      type != 3;
            break;
        default:
            allowed = false;
            break;
    }
    if (!allowed) return 0;
    // The tasks are armed only when the stored byte changed; an allowed but unchanged mode returns
    // 1 without arming any.
    if (apply == 1 && Put8(dev, usersetting::SystemMode, mode)) {
        StartTask(dev, Task::StoreSaveTask, 1);
        StartTask(dev, Task::UiRefreshTask, 1);
        StartTask(dev, Task::ControlRunTask, 1);
    }
    return 1;
}
