// The 32-byte user-settings block and the setters through which every change goes.
// A setter stores only a real change and then arms the tasks that must react.
#pragma once

#include <cstdint>

struct Device;

namespace usersetting {               // byte offsets in the block
constexpr int FanMode = 6;            // 0 on, 1 auto
constexpr int FanSpeed = 7;
constexpr int HoldHeat = 14;          // s16
constexpr int HoldCool = 16;          // s16
constexpr int HoldFanMode = 18;       // read with its companion byte 19 like a period's bytes 6, 7
constexpr int HoldFanCompanion = 19;
constexpr int HoldUntilDay = 20;      // u16 day count
constexpr int HoldUntilTime = 22;     // time word
constexpr int HoldStartTime = 24;     // time word
constexpr int SetupState = 28;        // 0 installer setup required, 1 normal
constexpr int HoldType = 29;
constexpr int SystemMode = 30;
}  // namespace usersetting

// Hold types
constexpr uint8_t kHoldNone = 0;
constexpr uint8_t kHoldTemporary = 1;
constexpr uint8_t kHoldPermanent = 2;
constexpr uint8_t kHoldHoliday = 3;
constexpr uint8_t kHoldClockNotSet = 4;

// System modes
constexpr uint8_t kModeEmHeat = 0;
constexpr uint8_t kModeHeat = 1;
constexpr uint8_t kModeOff = 2;
constexpr uint8_t kModeCool = 3;
constexpr uint8_t kModeAuto = 4;

uint8_t StoredFanMode(const Device& dev);
uint8_t StoredFanSpeed(const Device& dev);
int16_t HoldHeat(const Device& dev);
int16_t HoldCool(const Device& dev);
uint8_t HoldFanMode(const Device& dev);
uint8_t HoldFanCompanion(const Device& dev);
uint16_t HoldUntilDay(const Device& dev);
int16_t HoldUntilTime(const Device& dev);
int16_t HoldStartTime(const Device& dev);
uint8_t SetupState(const Device& dev);
uint8_t HoldType(const Device& dev);
uint8_t StoredSystemMode(const Device& dev);
// The system mode in force: the stored one, but Off while an installer state runs or the
// room temperature is absent or faulty.
uint8_t effectiveSystemMode(const Device& dev);
// Days left of a holiday (hold type 3); 0 for every other hold type.
uint16_t HoldDaysRemaining(const Device& dev);

void SetFanMode(Device& dev, uint8_t mode);
void SetFanSpeed(Device& dev, uint8_t speed);
void SetHoldCool(Device& dev, int16_t setpoint);
void SetHoldHeat(Device& dev, int16_t setpoint);
void SetHoldFanMode(Device& dev, uint8_t mode);
void SetHoldUntilTime(Device& dev, int16_t time);
void SetHoldStartTime(Device& dev, int16_t time);
void SetHoldUntilDay(Device& dev, uint16_t dayCount);
void SetHoldType(Device& dev, uint8_t type);
// Stores the setup state without arming anything; the caller arms the save.
void SetSetupState(Device& dev, uint8_t state);
// Answers whether the equipment allows the mode (1) or not (0); stores it when apply is 1.
uint8_t SetSystemMode(Device& dev, uint8_t mode, uint8_t apply);
