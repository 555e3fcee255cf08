#include "ui/home_screen.h"

#include "clock/clock.h"
#include "config/parameters.h"
#include "config/user_settings.h"
#include "device.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"
#include "installer/item_editor.h"
#include "kernel/tasks.h"
#include "keypad/keypad.h"
#include "occupancy/holds.h"
#include "schedule/setpoint_limits.h"
#include "shared.h"
#include "ui/home_mode.h"
#include "ui/keypad_lockout.h"
#include "ui/remote_switch.h"
#include "ui/schedule_edit_context.h"
#include "ui/system_fan.h"
#include "ui/time_adjust.h"

namespace {

constexpr uint32_t kMenuTimeoutTicks = 12;  // a "More" menu closes after 6 s
constexpr uint32_t kEditTimeoutTicks = 24;  // an edit is applied after 12 s
constexpr uint16_t kMostHolidayDays = 365;
constexpr int8_t kUntilStepMinutes = 15;
constexpr uint8_t kHeatSide = 0;
constexpr uint8_t kCoolSide = 1;

// ClockLostDate fields
constexpr uint32_t kDateMonth = 0;
constexpr uint32_t kDateDay = 1;
constexpr uint32_t kDateYear = 2;

bool SystemOff(const Device& dev) {
    return effectiveSystemMode(dev) == kModeOff;
}
bool AutoMode(const Device& dev) {
    return effectiveSystemMode(dev) == kModeAuto;
}
bool IsArrow(uint32_t event) {
    return event == kEventUp || event == kEventDown;
}

uint32_t RearmTicks(uint32_t mode) {
    if (mode >= homemode::MoreMenu && mode <= homemode::MoreMenuManual) return kMenuTimeoutTicks;
    if (mode >= homemode::OverrideSetpoint && mode <= homemode::ManualOtherSetpoint)
        return kEditTimeoutTicks;
    return 0;
}

int16_t Step(const Device& dev) {
    return SetpointStep(dev);
}
int16_t ArrowDelta(const Device& dev, uint32_t event) {
    return event == kEventUp ? Step(dev) : S16(-Step(dev));
}
// In Auto the first arrow press only opens the editor: which side moves is not yet known.
int16_t AutoZero(const Device& dev, int16_t delta) {
    return AutoMode(dev) ? int16_t{0} : delta;
}

uint8_t OtherSide(const Device& dev) {
    return dev.ui.holdEdit.editSide == kHeatSide ? kCoolSide : kHeatSide;
}

void SetMode(Device& dev, uint32_t mode) {
    dev.ui.HomeMode = mode;
}
void Rest(Device& dev, uint32_t event) {
    SetMode(dev, homeModeFor(dev, event));
}

void OpenMenu(Device& dev, uint32_t menu) {
    SetMode(dev, menu);
    StartTask(dev, Task::UiTimeoutTask, kMenuTimeoutTicks);
}

void SaveManualSetpoints(Device& dev) {
    dev.ui.manualSavedHeat = dev.ui.holdEdit.editHeat;
    dev.ui.manualSavedCool = dev.ui.holdEdit.editCool;
}

void StartSwitchUnoccupied(Device& dev) {
    switchUnoccupiedStart(dev);
    if (dev.ui.switchUnoccArmed) SetMode(dev, homemode::HomeSwitchUnocc);
}

// Menu handling: MoreMenuOff, and the events MoreMenu and MoreMenuManual leave to it.
void MenuEvent(Device& dev, uint32_t event, uint32_t& result) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventRefresh:
        case kEventTimeout:
        case kEventPeriodic:
            Rest(dev, event);
            break;
        case kEventSoft1:  // "Clock"
            ui.clockHour = dev.clock.hour;
            ui.clockMinute = S8(dev.clock.minute);
            StartTask(dev, Task::UiTimeoutTask, kScreenTimeoutTicks);
            result = uistate::ClockSet;
            break;
        case kEventSoft2:  // "Holiday", when the screen offers it
            if (Programmable(dev) && TestSegment(dev, seg::LabelHoliday)) {
                prepareHoliday(dev, dev.ui.holdEdit);
                SetMode(dev, homemode::HolidaySetpoint);
            }
            break;
        case kEventSoft3:  // "Schedule", when the screen offers it
            if (TestSegment(dev, seg::LabelSchedule)) {
                openScheduleViewer(dev);
                result = uistate::ScheduleDays;
            }
            break;
        case kEventSwitchA:
            switchEventA(dev);
            break;
        case kEventSwitchB:
            switchEventB(dev);
            break;
        default:
            break;
    }
}

void HomeOffEvent(Device& dev, uint32_t event, uint32_t& result) {
    switch (event) {
        case kEventRefresh:
        case kEventTimeout:
        case kEventPeriodic:
            Rest(dev, event);
            break;
        case kEventSoft1:
            prepareSystemFan(dev);
            result = uistate::SystemFan;
            break;
        case kEventSoft2:  // "Fan"
            if (dev.ui.switchUnoccupied == 0 && !Programmable(dev) && HasFan(dev))
                result = uistate::FanOnly;
            break;
        case kEventSoft3:  // "More"
            OpenMenu(dev, homemode::MoreMenuOff);
            break;
        case kEventSwitchA:
            switchEventA(dev);
            if (SwitchHoldsUnoccupied(dev)) switchUnoccupiedStart(dev);
            break;
        case kEventSwitchB:
            switchEventBAndResume(dev);
            break;
        default:
            break;
    }
}

void MoreMenuEvent(Device& dev, uint32_t event, uint32_t& result) {
    if (IsArrow(event)) {
        prepareOverrideKeepSetpoints(dev, dev.ui.holdEdit);
        // What Cancel goes back to on a non-programmable unit.
        SaveManualSetpoints(dev);
        adjustEditSetpoint(dev, dev.ui.holdEdit.editSide, ArrowDelta(dev, event));
        SetMode(dev, homemode::OverrideSetpoint);
    } else if (event == kEventSwitchB) {
        if (SwitchHoldsUnoccupied(dev)) {
            switchUnoccupiedEnd(dev);
            SetMode(dev, homemode::HomeManual);
        }
    } else {
        MenuEvent(dev, event, result);
    }
}

void MoreMenuManualEvent(Device& dev, uint32_t event, uint32_t& result) {
    if (IsArrow(event)) {
        const int16_t delta = AutoZero(dev, ArrowDelta(dev, event));
        loadActiveSetpoints(dev, dev.ui.holdEdit);
        adjustEditSetpoint(dev, dev.ui.holdEdit.editSide, delta);
        SetMode(dev, homemode::ManualSetpoint);
        return;
    }
    if (event == kEventSwitchA && SwitchHoldsUnoccupied(dev)) StartSwitchUnoccupied(dev);
    MenuEvent(dev, event, result);
}

void HomeScheduleEvent(Device& dev, uint32_t event, uint32_t& result) {
    dev.ui.fanFieldSelected = 0;
    switch (event) {
        case kEventRefresh:
        case kEventTimeout:
        case kEventPeriodic:
            Rest(dev, event);
            break;
        case kEventDown:
        case kEventUp:
            if (!SystemOff(dev) && Programmable(dev)) {
                prepareOverrideKeepSetpoints(dev, dev.ui.holdEdit);
                adjustEditSetpoint(dev, dev.ui.holdEdit.editSide, ArrowDelta(dev, event));
                SetMode(dev, homemode::OverrideSetpoint);
            }
            break;
        case kEventSoft1:
            // Non-programmable units never rest here; their system key is on HomeManual.
            if (Programmable(dev)) {
                prepareSystemFan(dev);
                result = uistate::SystemFan;
            }
            break;
        case kEventSoft2:  // "Override"
            prepareOverride(dev, dev.ui.holdEdit);
            SetMode(dev, homemode::OverrideSetpoint);
            break;
        case kEventSoft3:  // "More"
            OpenMenu(dev, homemode::MoreMenu);
            break;
        case kEventSwitchA:
            switchEventA(dev);
            break;
        case kEventSwitchB:
            switchEventB(dev);
            break;
        default:
            break;
    }
}

void HomeTempHoldEvent(Device& dev, uint32_t event, uint32_t& result) {
    switch (event) {
        case kEventRefresh:
        case kEventTimeout:
        case kEventPeriodic:
            Rest(dev, event);
            break;
        case kEventDown:
        case kEventUp: {
            const int16_t delta = AutoZero(dev, ArrowDelta(dev, event));
            restartUntilTime(dev, dev.ui.holdEdit);
            adjustEditSetpoint(dev, dev.ui.holdEdit.editSide, delta);
            SetMode(dev, homemode::OverrideSetpoint);
            break;
        }
        case kEventSoft1:
            prepareSystemFan(dev);
            result = uistate::SystemFan;
            break;
        case kEventSoft2:  // "Override"
            restartUntilTime(dev, dev.ui.holdEdit);
            SetMode(dev, homemode::OverrideSetpoint);
            break;
        case kEventSoft3:  // "Cancel"
            cancelHold(dev);
            if (Programmable(dev))
                SetMode(dev, homemode::HomeSchedule);
            else if (dev.ui.switchUnoccupied)
                SetMode(dev, homemode::HomeSwitchUnocc);
            else
                SetMode(dev, homemode::HomeManual);
            break;
        case kEventSwitchA:
            switchEventA(dev);
            break;
        case kEventSwitchB:
            switchEventBAndResume(dev);
            if (SwitchHoldsUnoccupied(dev)) SetMode(dev, homemode::HomeManual);
            break;
        default:
            break;
    }
}

// The arrows only save energy on a holiday: heating down, cooling up.
void HomeHolidayEvent(Device& dev, uint32_t event, uint32_t& result) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventRefresh:
        case kEventTimeout:
        case kEventPeriodic:
            Rest(dev, event);
            break;
        case kEventDown: {
            const int16_t step = AutoZero(dev, Step(dev));
            resumeHolidayEdit(dev, dev.ui.holdEdit);
            if (ui.holdEdit.editSide == kCoolSide) {
                SetMode(dev, homemode::HolidaySetpoint);
            } else if (effectiveSystemMode(dev) != kModeCool) {
                adjustEditSetpoint(dev, kHeatSide, S16(-step));
                SetMode(dev, homemode::HolidaySetpoint);
            }
            break;
        }
        case kEventUp: {
            const int16_t step = AutoZero(dev, Step(dev));
            resumeHolidayEdit(dev, dev.ui.holdEdit);
            if (ui.holdEdit.editSide == kCoolSide) adjustEditSetpoint(dev, kCoolSide, step);
            SetMode(dev, homemode::HolidaySetpoint);
            break;
        }
        case kEventSoft1:
            prepareSystemFan(dev);
            result = uistate::SystemFan;
            break;
        case kEventSoft2:  // "Holiday"
            resumeHolidayEdit(dev, dev.ui.holdEdit);
            SetMode(dev, homemode::HolidaySetpoint);
            break;
        case kEventSoft3:  // "Cancel"
            cancelHold(dev);
            SetMode(dev, homemode::HomeSchedule);
            break;
        case kEventSwitchA:
            switchEventA(dev);
            break;
        case kEventSwitchB:
            switchEventB(dev);
            break;
        default:
            break;
    }
}

// A permanent hold shows and edits the active setpoints, so every event loads them.
void HomeManualEvent(Device& dev, uint32_t event, uint32_t& result) {
    loadActiveSetpoints(dev, dev.ui.holdEdit);
    switch (event) {
        case kEventRefresh:
        case kEventTimeout:
        case kEventPeriodic:
            applyHold(dev, dev.ui.holdEdit, kHoldPermanent);
            Rest(dev, event);
            break;
        case kEventDown:
        case kEventUp:
            if (!SystemOff(dev)) {
                const int16_t delta = AutoZero(dev, ArrowDelta(dev, event));
                loadActiveSetpoints(dev, dev.ui.holdEdit);
                adjustEditSetpoint(dev, dev.ui.holdEdit.editSide, delta);
                SetMode(dev, homemode::ManualSetpoint);
            }
            break;
        case kEventSoft1:
            if (!Programmable(dev)) {
                prepareSystemFan(dev);
                loadActiveSetpoints(dev, dev.ui.holdEdit);
                result = uistate::SystemFan;
            }
            break;
        case kEventSoft2:  // "Fan"
            if (!Programmable(dev) && HasFan(dev)) result = uistate::FanOnly;
            break;
        case kEventSoft3:  // "More"
            OpenMenu(dev, homemode::MoreMenuManual);
            break;
        case kEventSwitchA:
            switchEventA(dev);
            if (SwitchHoldsUnoccupied(dev)) StartSwitchUnoccupied(dev);
            break;
        case kEventSwitchB:
            switchEventB(dev);
            break;
        default:
            break;
    }
}

// OverrideSetpoint, OverrideOtherSetpoint, OverrideUntil.
void OverrideFieldEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventDown:
        case kEventUp:
            if (ui.HomeMode == homemode::OverrideSetpoint)
                adjustEditSetpoint(dev, ui.holdEdit.editSide, ArrowDelta(dev, event));
            else if (ui.HomeMode == homemode::OverrideOtherSetpoint)
                adjustEditSetpoint(dev, OtherSide(dev), ArrowDelta(dev, event));
            else
                stepUntilTime(dev, dev.ui.holdEdit,
                              event == kEventUp ? kUntilStepMinutes : -kUntilStepMinutes);
            break;
        case kEventTimeout:
        case kEventSoft3:  // "Done"
            SetHoldUntilTime(dev, ui.holdEdit.untilTime);
            applyHold(dev, dev.ui.holdEdit, kHoldTemporary);
            SetMode(dev, homemode::HomeTempHold);
            break;
        case kEventSoft2:  // "Override": the next field
            cycleEditField(dev, homemode::OverrideSetpoint, homemode::OverrideOtherSetpoint,
                           homemode::OverrideUntil);
            break;
        case kEventSwitchA:
            switchEventA(dev);
            break;
        case kEventSwitchB:
            switchEventBAndResume(dev);
            if (SwitchHoldsUnoccupied(dev)) SetMode(dev, homemode::HomeManual);
            break;
        default:
            break;
    }
}

void StepHolidayEnd(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    if (ui.holdEdit.editDays != 0) {
        const int days = ui.holdEdit.editDays + (event == kEventUp ? 1 : -1);
        if (days >= 1 && days <= kMostHolidayDays) ui.holdEdit.editDays = U16(days);
        return;
    }
    // A holiday of 0 days ends today at untilTime.
    int8_t hour = TimeWordHour(ui.holdEdit.untilTime);
    int8_t minute = S8(TimeWordMinute(ui.holdEdit.untilTime));
    adjustTime(minute, hour, event == kEventUp ? kUntilStepMinutes : -kUntilStepMinutes,
               kClockMode);
    ui.holdEdit.untilTime = MakeTimeWord(hour, minute);
}

// HolidaySetpoint, HolidayOtherSetpoint, HolidayUntil. The setpoints move only in the
// energy-saving direction.
void HolidayFieldEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    const bool heatEdited = ui.holdEdit.editSide == kHeatSide;
    switch (event) {
        case kEventDown:
            if (ui.HomeMode == homemode::HolidaySetpoint && heatEdited)
                adjustEditSetpoint(dev, kHeatSide, S16(-Step(dev)));
            else if (ui.HomeMode == homemode::HolidayOtherSetpoint && !heatEdited)
                adjustEditSetpoint(dev, kHeatSide, S16(-Step(dev)));
            else if (ui.HomeMode == homemode::HolidayUntil)
                StepHolidayEnd(dev, event);
            break;
        case kEventUp:
            if (ui.HomeMode == homemode::HolidaySetpoint && !heatEdited)
                adjustEditSetpoint(dev, kCoolSide, Step(dev));
            else if (ui.HomeMode == homemode::HolidayOtherSetpoint && heatEdited)
                adjustEditSetpoint(dev, kCoolSide, Step(dev));
            else if (ui.HomeMode == homemode::HolidayUntil)
                StepHolidayEnd(dev, event);
            break;
        case kEventTimeout:
        case kEventSoft3:  // "Done"
            applyHoliday(dev, dev.ui.holdEdit);
            SetMode(dev, homemode::HomeHoliday);
            break;
        case kEventSoft2:  // "Holiday": the next field
            cycleEditField(dev, homemode::HolidaySetpoint, homemode::HolidayOtherSetpoint,
                           homemode::HolidayUntil);
            break;
        case kEventSwitchA:
            switchEventA(dev);
            break;
        case kEventSwitchB:
            switchEventB(dev);
            break;
        default:
            break;
    }
}

// ManualSetpoint, ManualOtherSetpoint.
void ManualFieldEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventDown:
        case kEventUp:
            adjustEditSetpoint(
                dev,
                ui.HomeMode == homemode::ManualSetpoint ? ui.holdEdit.editSide : OtherSide(dev),
                ArrowDelta(dev, event));
            break;
        case kEventTimeout:
        case kEventSoft3:  // "Done"
            applyHold(dev, dev.ui.holdEdit, kHoldPermanent);
            SetMode(dev, homemode::HomeManual);
            break;
        case kEventSoft2:  // "Next", in Auto only
            cycleEditField(dev, homemode::ManualSetpoint, homemode::ManualOtherSetpoint,
                           homemode::ManualOtherSetpoint);
            break;
        case kEventSwitchA:
            switchEventA(dev);
            break;
        case kEventSwitchB:
            switchEventB(dev);
            break;
        default:
            break;
    }
}

// Year 2099 steps up into century 21 and 2100 down into century 20.
void StepYear(Device& dev, uint8_t direction) {
    const uint8_t century = GetParameter(dev, param::Century);
    const uint8_t year = GetParameter(dev, param::Year);
    const bool upIntoNextCentury = direction == kStepUp && century == 20 && year == 99;
    const bool downIntoLastCentury = direction == kStepDown && century == 21 && year == 0;
    if (upIntoNextCentury || downIntoLastCentury) {
        SetParameter(dev, param::Century,
                     stepParameterValue(dev, param::Century, century, 1, direction));
        const uint8_t opposite = direction == kStepUp ? kStepDown : kStepUp;
        const uint8_t start = direction == kStepUp ? 1 : 98;
        SetParameter(dev, param::Year, stepParameterValue(dev, param::Year, start, 1, opposite));
        return;
    }
    SetParameter(dev, param::Year, stepParameterValue(dev, param::Year, year, 1, direction));
}

void StepDateParameter(Device& dev, uint8_t parameter, uint8_t direction) {
    SetParameter(dev, parameter,
                 stepParameterValue(dev, parameter, GetParameter(dev, parameter), 1, direction));
}

// The clock is not set: the date first. It never times out.
void ClockLostDateEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventDown:
        case kEventUp: {
            const uint8_t direction = event == kEventDown ? kStepDown : kStepUp;
            if (ui.dateField == kDateMonth)
                StepDateParameter(dev, param::Month, direction);
            else if (ui.dateField == kDateDay)
                StepDateParameter(dev, param::DayOfMonth, direction);
            else if (ui.dateField == kDateYear)
                StepYear(dev, direction);
            SetDateFromParameters(dev);
            break;
        }
        case kEventSoft1:  // "Go Back"
            ui.dateField = ui.dateField == kDateMonth ? kDateYear : ui.dateField - 1;
            break;
        case kEventSoft2:  // "Next"
            ui.dateField = ui.dateField >= kDateYear ? kDateMonth : ui.dateField + 1;
            break;
        case kEventSoft3:  // "Done": on to the time
            SetMode(dev, homemode::ClockLostTime);
            ui.clockHour = dev.clock.hour;
            ui.clockMinute = S8(dev.clock.minute);
            SetDateFromParameters(dev);
            break;
        default:
            break;
    }
}

void ClockLostTimeEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    if (IsArrow(event)) {
        // Only the clock screen keeps count of changes; "Done" here always sets the time.
        adjustTime(ui.clockMinute, ui.clockHour, SignedSlewStep(dev, event), kClockMode);
    } else if (event == kEventSoft3) {  // "Done": the clock runs again
        SetTime(dev, ui.clockHour, U8(ui.clockMinute), 0);
        SetMode(dev, homeModeFor(dev, event));
        // The date screen suspended the keypad lockout while the clock was lost.
        RestoreKeypadLockout(dev);
    }
}

void HomeSwitchUnoccEvent(Device& dev, uint32_t event, uint32_t& result) {
    UiRecord& ui = dev.ui;
    const bool overrideAllowed = GetParameter(dev, param::SwitchOption) == 1;
    switch (event) {
        case kEventRefresh:
        case kEventTimeout:
        case kEventPeriodic:
            applyHold(dev, dev.ui.holdEdit, kHoldPermanent);
            Rest(dev, event);
            break;
        case kEventDown:
        case kEventUp:
            if (overrideAllowed) {
                restartUntilTime(dev, dev.ui.holdEdit);
                SaveManualSetpoints(dev);
                adjustEditSetpoint(dev, ui.holdEdit.editSide, ArrowDelta(dev, event));
                SetMode(dev, homemode::OverrideSetpoint);
            }
            break;
        case kEventSoft1:
            prepareSystemFan(dev);
            result = uistate::SystemFan;
            break;
        case kEventSoft2:  // "Override"
            if (overrideAllowed) {
                restartUntilTime(dev, dev.ui.holdEdit);
                SaveManualSetpoints(dev);
                SetMode(dev, homemode::OverrideSetpoint);
            }
            break;
        case kEventSoft3:  // "More"
            OpenMenu(dev, homemode::MoreMenu);
            break;
        case kEventSwitchB:  // the switch opened: back to the saved setpoints
            if (!SystemOff(dev)) {
                restoreSwitchSavedSetpoints(dev);
                applyHold(dev, dev.ui.holdEdit, kHoldPermanent);
                ui.switchUnoccShown = 0;
                ui.switchUnoccupied = 0;
                ui.switchUnoccArmed = 0;
                SetMode(dev, homemode::HomeManual);
            }
            break;
        default:
            break;
    }
}

}  // namespace

uint8_t limitEdit(Device& dev, int16_t& heat, int16_t& cool, uint8_t coolWins) {
    const uint8_t status = limitSetpoints(dev, heat, cool, coolWins);
    if (status != kLimitNoChange) {
        StartTask(dev, Task::KeyRepeatTask, 0);  // a held arrow stops at the limit
        dev.ui.deadbandNotice = status == kLimitDeadbandOnly ? 1 : 0;
    } else {
        dev.ui.deadbandNotice = 0;
    }
    return status;
}

void adjustEditSetpoint(Device& dev, uint8_t side, int16_t delta) {
    UiRecord& ui = dev.ui;
    if (side == kCoolSide)
        ui.holdEdit.editCool = S16(ui.holdEdit.editCool + delta);
    else
        ui.holdEdit.editHeat = S16(ui.holdEdit.editHeat + delta);
    limitEdit(dev, ui.holdEdit.editHeat, ui.holdEdit.editCool, side == kCoolSide ? 1 : 0);
}

void cancelHold(Device& dev) {
    if (Programmable(dev)) {
        SetHoldType(dev, kHoldNone);
        return;
    }
    // Back to the setpoints saved when the override began, held permanently.
    UiRecord& ui = dev.ui;
    ui.holdEdit.editHeat = ui.manualSavedHeat;
    ui.holdEdit.editCool = ui.manualSavedCool;
    applyHold(dev, dev.ui.holdEdit, kHoldPermanent);
}

void cycleEditField(Device& dev, uint32_t first, uint32_t skipped, uint32_t last) {
    auto next = [&](uint32_t mode) { return mode >= last ? first : mode + 1; };
    uint32_t mode = next(dev.ui.HomeMode);
    if (mode == skipped && !AutoMode(dev)) mode = next(mode);
    dev.ui.HomeMode = mode;
    StartTask(dev, Task::UiTimeoutTask, kEditTimeoutTicks);
}

uint32_t dispatchHomeEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    uint32_t result = uistate::Home;
    const uint32_t mode = ui.HomeMode;
    const uint32_t rearm = RearmTicks(mode);
    switch (mode) {
        case homemode::HomeOff:
            HomeOffEvent(dev, event, result);
            break;
        case homemode::MoreMenu:
            MoreMenuEvent(dev, event, result);
            break;
        case homemode::MoreMenuOff:
            MenuEvent(dev, event, result);
            break;
        case homemode::MoreMenuManual:
            MoreMenuManualEvent(dev, event, result);
            break;
        case homemode::HomeSchedule:
            HomeScheduleEvent(dev, event, result);
            break;
        case homemode::HomeTempHold:
            HomeTempHoldEvent(dev, event, result);
            break;
        case homemode::HomeHoliday:
            HomeHolidayEvent(dev, event, result);
            break;
        case homemode::HomeManual:
            HomeManualEvent(dev, event, result);
            break;
        case homemode::OverrideSetpoint:
        case homemode::OverrideOtherSetpoint:
        case homemode::OverrideUntil:
            OverrideFieldEvent(dev, event);
            break;
        case homemode::HolidaySetpoint:
        case homemode::HolidayOtherSetpoint:
        case homemode::HolidayUntil:
            HolidayFieldEvent(dev, event);
            break;
        case homemode::ManualSetpoint:
        case homemode::ManualOtherSetpoint:
            ManualFieldEvent(dev, event);
            break;
        case homemode::ClockLostDate:
            ClockLostDateEvent(dev, event);
            break;
        case homemode::ClockLostTime:
            ClockLostTimeEvent(dev, event);
            break;
        case homemode::HomeSwitchUnocc:
            HomeSwitchUnoccEvent(dev, event, result);
            break;
        default:  // a sub-mode of another model level, or out of range
            if (event == kEventRefresh || event == kEventPeriodic) Rest(dev, event);
            break;
    }
    if (result == uistate::Home && ui.HomeMode == mode && rearm != 0)
        StartTask(dev, Task::UiTimeoutTask, rearm);
    else
        ui.deadbandNotice = 0;
    return result;
}
