// The user interface's top-level states, the home screen's sub-modes and the inactivity
// times of the screens.
#pragma once

#include <cstdint>

// Values of UiState.
namespace uistate {
constexpr uint32_t Start = 0;            // nothing shown yet
constexpr uint32_t Home = 1;             // the home screen, in one of its sub-modes
constexpr uint32_t SchedulePeriods = 2;  // one period of the viewed day
constexpr uint32_t ScheduleDays = 3;     // the day list
constexpr uint32_t ClockSet = 4;         // the time of day being set
constexpr uint32_t SelectDays = 5;       // day list with check marks
constexpr uint32_t EditPeriod = 6;
constexpr uint32_t EditStartTime = 7;
constexpr uint32_t EditHeat = 8;
constexpr uint32_t EditCool = 9;
constexpr uint32_t Saved = 10;              // "Saved" and the days being written
constexpr uint32_t SystemFan = 11;          // system mode and fan
constexpr uint32_t FanOnly = 12;            // fan setting of a non-programmable unit
constexpr uint32_t InstallerTest = 13;      // output test
constexpr uint32_t InstallerSetup = 14;     // installer setup, full
constexpr uint32_t InstallerSetupAlt = 15;  // installer setup, short variant
constexpr uint32_t InstallerView = 16;      // firmware and configuration versions
constexpr uint32_t SetupRequired = 17;      // installer setup never completed
constexpr uint32_t Count = 18;
}  // namespace uistate

// Values of HomeMode.
namespace homemode {
constexpr uint32_t HomeOff = 0;         // system mode Off
constexpr uint32_t MoreMenu = 1;        // "More" of HomeSchedule and HomeSwitchUnocc
constexpr uint32_t MoreMenuOff = 2;     // "More" of HomeOff
constexpr uint32_t MoreMenuManual = 3;  // "More" of HomeManual
constexpr uint32_t HomeSchedule = 4;    // following the schedule (or the clock-not-set hold)
constexpr uint32_t HomeTempHold = 5;    // temporary hold until a time
constexpr uint32_t HomeHoliday = 6;     // hold until a date and time
constexpr uint32_t HomeManual = 7;      // permanent hold of a non-programmable unit
constexpr uint32_t OverrideSetpoint = 8;
constexpr uint32_t OverrideOtherSetpoint = 9;
constexpr uint32_t OverrideUntil = 10;
constexpr uint32_t HolidaySetpoint = 11;
constexpr uint32_t HolidayOtherSetpoint = 12;
constexpr uint32_t HolidayUntil = 13;  // days, or with 0 days the end time
constexpr uint32_t ManualSetpoint = 14;
constexpr uint32_t ManualOtherSetpoint = 15;
// 16 and 17 belong to other model levels and are never entered.
constexpr uint32_t ClockLostDate = 18;    // the clock was lost: enter the date
constexpr uint32_t ClockLostTime = 19;    // then the time of day
constexpr uint32_t HomeSwitchUnocc = 20;  // the remote switch holds the unit unoccupied
constexpr uint32_t Count = 21;
}  // namespace homemode

// Inactivity times, in ticks of UiTimeoutTask.
constexpr uint32_t kScreenTimeoutTicks = 90;    // 45 s on the menu and schedule screens
constexpr uint32_t kInstallerRearmTicks = 88;   // 44 s after each key in the installer
constexpr uint32_t kInstallerEntryTicks = 600;  // 5 min after entering the installer
