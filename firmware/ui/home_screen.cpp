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

// The switch opened while it held the unit unoccupied: back to the permanent hold.
bool EndSwitchUnoccupiedToManual(Device& dev) {
    if (!SwitchHoldsUnoccupied(dev)) return false;
    switchUnoccupiedEnd(dev);
    SetMode(dev, homemode::HomeManual);
    return true;
}

// The home screen is a hierarchy of states. Each handler deals with the events that are its
// own and answers true; for the others it answers false and its parent handles them, once
// for all its children:
//   Operating: the remote switch's events (changeover) in every mode but the clock-lost
//       entry and the sub-modes of other model levels.
//     Resting (parent Operating): refresh, time-out and the periodic event go back to the
//         resting sub-mode of the hold state; the first soft key opens "System".
//       Menu (parent Resting): the "More" menus' soft keys; also MoreMenuOff itself.
//   The field editors have Operating as their parent: they neither rest nor time out by
//   their parent, since a time-out applies their edit.
// A switch event whose function holds the unit unoccupied (parameter 22 is 5 or 6) never
// changes over, so a child that handles that function leaves the changeover to its parent.
// The result is the next UiState; handlers that stay on the home screen leave it alone.
using HomeHandler = bool (*)(Device& dev, uint32_t event, uint32_t& result);

struct HomeState {
    HomeHandler handle;
    const HomeState* parent;
};

bool OperatingEvent(Device& dev, uint32_t event, uint32_t&) {
    switch (event) {
        case kEventSwitchA:
            switchEventA(dev);
            return true;
        case kEventSwitchB:
            switchEventB(dev);
            return true;
        default:
            return false;
    }
}

bool RestingEvent(Device& dev, uint32_t event, uint32_t& result) {
    switch (event) {
        case kEventRefresh:
        case kEventTimeout:
        case kEventPeriodic:
            Rest(dev, event);
            return true;
        case kEventSoft1:  // "System"
            prepareSystemFan(dev);
            result = uistate::SystemFan;
            return true;
        default:
            return false;
    }
}

// MoreMenuOff, and the soft keys of MoreMenu and MoreMenuManual.
bool MenuEvent(Device& dev, uint32_t event, uint32_t& result) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventSoft1:  // "Clock"
            ui.clockHour = dev.clock.hour;
            ui.clockMinute = S8(dev.clock.minute);
            StartTask(dev, Task::UiTimeoutTask, kScreenTimeoutTicks);
            result = uistate::ClockSet;
            return true;
        case kEventSoft2:  // "Holiday", when the screen offers it
            if (Programmable(dev) && TestSegment(dev, seg::LabelHoliday)) {
                prepareHoliday(dev, ui.holdEdit);
                SetMode(dev, homemode::HolidaySetpoint);
            }
            return true;
        case kEventSoft3:  // "Schedule", when the screen offers it
            if (TestSegment(dev, seg::LabelSchedule)) {
                openScheduleViewer(dev);
                result = uistate::ScheduleDays;
            }
            return true;
        default:
            return false;
    }
}

bool HomeOffEvent(Device& dev, uint32_t event, uint32_t& result) {
    switch (event) {
        case kEventSoft2:  // "Fan"
            if (dev.ui.switchUnoccupied == 0 && !Programmable(dev) && HasFan(dev))
                result = uistate::FanOnly;
            return true;
        case kEventSoft3:  // "More"
            OpenMenu(dev, homemode::MoreMenuOff);
            return true;
        case kEventSwitchA:
            if (!SwitchHoldsUnoccupied(dev)) return false;
            switchUnoccupiedStart(dev);
            return true;
        case kEventSwitchB:
            if (!SwitchHoldsUnoccupied(dev)) return false;
            switchUnoccupiedEnd(dev);
            return true;
        default:
            return false;
    }
}

bool MoreMenuEvent(Device& dev, uint32_t event, uint32_t&) {
    UiRecord& ui = dev.ui;
    if (IsArrow(event)) {
        prepareOverrideKeepSetpoints(dev, ui.holdEdit);
        // What Cancel goes back to on a non-programmable unit.
        SaveManualSetpoints(dev);
        adjustEditSetpoint(dev, ui.holdEdit.editSide, ArrowDelta(dev, event));
        SetMode(dev, homemode::OverrideSetpoint);
        return true;
    }
    if (event == kEventSwitchB) {  // no changeover from this menu
        EndSwitchUnoccupiedToManual(dev);
        return true;
    }
    return false;
}

bool MoreMenuManualEvent(Device& dev, uint32_t event, uint32_t&) {
    UiRecord& ui = dev.ui;
    if (IsArrow(event)) {
        const int16_t delta = AutoZero(dev, ArrowDelta(dev, event));
        loadActiveSetpoints(dev, ui.holdEdit);
        adjustEditSetpoint(dev, ui.holdEdit.editSide, delta);
        SetMode(dev, homemode::ManualSetpoint);
        return true;
    }
    if (event == kEventSwitchA && SwitchHoldsUnoccupied(dev)) {
        StartSwitchUnoccupied(dev);
        return true;
    }
    return false;
}

bool HomeScheduleEvent(Device& dev, uint32_t event, uint32_t&) {
    UiRecord& ui = dev.ui;
    ui.fanFieldSelected = 0;
    switch (event) {
        case kEventDown:
        case kEventUp:
            if (!SystemOff(dev) && Programmable(dev)) {
                prepareOverrideKeepSetpoints(dev, ui.holdEdit);
                adjustEditSetpoint(dev, ui.holdEdit.editSide, ArrowDelta(dev, event));
                SetMode(dev, homemode::OverrideSetpoint);
            }
            return true;
        case kEventSoft1:
            // Non-programmable units never rest here; their system key is on HomeManual.
            return !Programmable(dev);
        case kEventSoft2:  // "Override"
            prepareOverride(dev, ui.holdEdit);
            SetMode(dev, homemode::OverrideSetpoint);
            return true;
        case kEventSoft3:  // "More"
            OpenMenu(dev, homemode::MoreMenu);
            return true;
        default:
            return false;
    }
}

bool HomeTempHoldEvent(Device& dev, uint32_t event, uint32_t&) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventDown:
        case kEventUp: {
            const int16_t delta = AutoZero(dev, ArrowDelta(dev, event));
            restartUntilTime(dev, ui.holdEdit);
            adjustEditSetpoint(dev, ui.holdEdit.editSide, delta);
            SetMode(dev, homemode::OverrideSetpoint);
            return true;
        }
        case kEventSoft2:  // "Override"
            restartUntilTime(dev, ui.holdEdit);
            SetMode(dev, homemode::OverrideSetpoint);
            return true;
        case kEventSoft3:  // "Cancel"
            cancelHold(dev);
            if (Programmable(dev))
                SetMode(dev, homemode::HomeSchedule);
            else if (ui.switchUnoccupied)
                SetMode(dev, homemode::HomeSwitchUnocc);
            else
                SetMode(dev, homemode::HomeManual);
            return true;
        case kEventSwitchB:
            return EndSwitchUnoccupiedToManual(dev);
        default:
            return false;
    }
}

// The arrows only save energy on a holiday: heating down, cooling up.
bool HomeHolidayEvent(Device& dev, uint32_t event, uint32_t&) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventDown: {
            const int16_t step = AutoZero(dev, Step(dev));
            resumeHolidayEdit(dev, ui.holdEdit);
            if (ui.holdEdit.editSide == kCoolSide) {
                SetMode(dev, homemode::HolidaySetpoint);
            } else if (effectiveSystemMode(dev) != kModeCool) {
                adjustEditSetpoint(dev, kHeatSide, S16(-step));
                SetMode(dev, homemode::HolidaySetpoint);
            }
            return true;
        }
        case kEventUp: {
            const int16_t step = AutoZero(dev, Step(dev));
            resumeHolidayEdit(dev, ui.holdEdit);
            if (ui.holdEdit.editSide == kCoolSide) adjustEditSetpoint(dev, kCoolSide, step);
            SetMode(dev, homemode::HolidaySetpoint);
            return true;
        }
        case kEventSoft2:  // "Holiday"
            resumeHolidayEdit(dev, ui.holdEdit);
            SetMode(dev, homemode::HolidaySetpoint);
            return true;
        case kEventSoft3:  // "Cancel"
            cancelHold(dev);
            SetMode(dev, homemode::HomeSchedule);
            return true;
        default:
            return false;
    }
}

// A permanent hold shows and edits the active setpoints, so every event loads them; a
// return to rest stores them as the hold first.
bool HomeManualEvent(Device& dev, uint32_t event, uint32_t& result) {
    UiRecord& ui = dev.ui;
    loadActiveSetpoints(dev, ui.holdEdit);
    switch (event) {
        case kEventRefresh:
        case kEventTimeout:
        case kEventPeriodic:
            applyHold(dev, ui.holdEdit, kHoldPermanent);
            return false;
        case kEventDown:
        case kEventUp:
            if (!SystemOff(dev)) {
                const int16_t delta = AutoZero(dev, ArrowDelta(dev, event));
                loadActiveSetpoints(dev, ui.holdEdit);
                adjustEditSetpoint(dev, ui.holdEdit.editSide, delta);
                SetMode(dev, homemode::ManualSetpoint);
            }
            return true;
        case kEventSoft1:
            if (!Programmable(dev)) {
                prepareSystemFan(dev);
                loadActiveSetpoints(dev, ui.holdEdit);
                result = uistate::SystemFan;
            }
            return true;
        case kEventSoft2:  // "Fan"
            if (!Programmable(dev) && HasFan(dev)) result = uistate::FanOnly;
            return true;
        case kEventSoft3:  // "More"
            OpenMenu(dev, homemode::MoreMenuManual);
            return true;
        case kEventSwitchA:
            if (!SwitchHoldsUnoccupied(dev)) return false;
            StartSwitchUnoccupied(dev);
            return true;
        default:
            return false;
    }
}

// OverrideSetpoint, OverrideOtherSetpoint, OverrideUntil.
bool OverrideFieldEvent(Device& dev, uint32_t event, uint32_t&) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventDown:
        case kEventUp:
            if (ui.HomeMode == homemode::OverrideSetpoint)
                adjustEditSetpoint(dev, ui.holdEdit.editSide, ArrowDelta(dev, event));
            else if (ui.HomeMode == homemode::OverrideOtherSetpoint)
                adjustEditSetpoint(dev, OtherSide(dev), ArrowDelta(dev, event));
            else
                stepUntilTime(dev, ui.holdEdit,
                              event == kEventUp ? kUntilStepMinutes : -kUntilStepMinutes);
            return true;
        case kEventTimeout:
        case kEventSoft3:  // "Done"
            SetHoldUntilTime(dev, ui.holdEdit.untilTime);
            applyHold(dev, ui.holdEdit, kHoldTemporary);
            SetMode(dev, homemode::HomeTempHold);
            return true;
        case kEventSoft2:  // "Override": the next field
            cycleEditField(dev, homemode::OverrideSetpoint, homemode::OverrideOtherSetpoint,
                           homemode::OverrideUntil);
            return true;
        case kEventSwitchB:
            return EndSwitchUnoccupiedToManual(dev);
        default:
            return false;
    }
}

void StepHolidayEnd(Device& dev, uint32_t event) {
    HoldEdit& edit = dev.ui.holdEdit;
    if (edit.editDays != 0) {
        const int days = edit.editDays + (event == kEventUp ? 1 : -1);
        if (days >= 1 && days <= kMostHolidayDays) edit.editDays = U16(days);
        return;
    }
    // A holiday of 0 days ends today at untilTime.
    int8_t hour = TimeWordHour(edit.untilTime);
    int8_t minute = S8(TimeWordMinute(edit.untilTime));
    adjustTime(minute, hour, event == kEventUp ? kUntilStepMinutes : -kUntilStepMinutes,
               kClockMode);
    edit.untilTime = MakeTimeWord(hour, minute);
}

// HolidaySetpoint, HolidayOtherSetpoint, HolidayUntil. The setpoints move only in the
// energy-saving direction.
bool HolidayFieldEvent(Device& dev, uint32_t event, uint32_t&) {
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
            return true;
        case kEventUp:
            if (ui.HomeMode == homemode::HolidaySetpoint && !heatEdited)
                adjustEditSetpoint(dev, kCoolSide, Step(dev));
            else if (ui.HomeMode == homemode::HolidayOtherSetpoint && heatEdited)
                adjustEditSetpoint(dev, kCoolSide, Step(dev));
            else if (ui.HomeMode == homemode::HolidayUntil)
                StepHolidayEnd(dev, event);
            return true;
        case kEventTimeout:
        case kEventSoft3:  // "Done"
            applyHoliday(dev, ui.holdEdit);
            SetMode(dev, homemode::HomeHoliday);
            return true;
        case kEventSoft2:  // "Holiday": the next field
            cycleEditField(dev, homemode::HolidaySetpoint, homemode::HolidayOtherSetpoint,
                           homemode::HolidayUntil);
            return true;
        default:
            return false;
    }
}

// ManualSetpoint, ManualOtherSetpoint.
bool ManualFieldEvent(Device& dev, uint32_t event, uint32_t&) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventDown:
        case kEventUp:
            adjustEditSetpoint(
                dev,
                ui.HomeMode == homemode::ManualSetpoint ? ui.holdEdit.editSide : OtherSide(dev),
                ArrowDelta(dev, event));
            return true;
        case kEventTimeout:
        case kEventSoft3:  // "Done"
            applyHold(dev, ui.holdEdit, kHoldPermanent);
            SetMode(dev, homemode::HomeManual);
            return true;
        case kEventSoft2:  // "Next", in Auto only
            cycleEditField(dev, homemode::ManualSetpoint, homemode::ManualOtherSetpoint,
                           homemode::ManualOtherSetpoint);
            return true;
        default:
            return false;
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
bool ClockLostDateEvent(Device& dev, uint32_t event, uint32_t&) {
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
            return true;
        }
        case kEventSoft1:  // "Go Back"
            ui.dateField = ui.dateField == kDateMonth ? kDateYear : ui.dateField - 1;
            return true;
        case kEventSoft2:  // "Next"
            ui.dateField = ui.dateField >= kDateYear ? kDateMonth : ui.dateField + 1;
            return true;
        case kEventSoft3:  // "Done": on to the time
            SetMode(dev, homemode::ClockLostTime);
            ui.clockHour = dev.clock.hour;
            ui.clockMinute = S8(dev.clock.minute);
            SetDateFromParameters(dev);
            return true;
        default:
            return false;
    }
}

bool ClockLostTimeEvent(Device& dev, uint32_t event, uint32_t&) {
    UiRecord& ui = dev.ui;
    if (IsArrow(event)) {
        // Only the clock screen keeps count of changes; "Done" here always sets the time.
        adjustTime(ui.clockMinute, ui.clockHour, SignedSlewStep(dev, event), kClockMode);
        return true;
    }
    if (event == kEventSoft3) {  // "Done": the clock runs again
        SetTime(dev, ui.clockHour, U8(ui.clockMinute), 0);
        SetMode(dev, homeModeFor(dev, event));
        // The date screen suspended the keypad lockout while the clock was lost.
        RestoreKeypadLockout(dev);
        return true;
    }
    return false;
}

// The switch holds the unit unoccupied. A return to rest stores the hold first; the switch
// closing again changes nothing.
bool HomeSwitchUnoccEvent(Device& dev, uint32_t event, uint32_t&) {
    UiRecord& ui = dev.ui;
    const bool overrideAllowed = GetParameter(dev, param::SwitchOption) == 1;
    switch (event) {
        case kEventRefresh:
        case kEventTimeout:
        case kEventPeriodic:
            applyHold(dev, ui.holdEdit, kHoldPermanent);
            return false;
        case kEventDown:
        case kEventUp:
            if (overrideAllowed) {
                restartUntilTime(dev, ui.holdEdit);
                SaveManualSetpoints(dev);
                adjustEditSetpoint(dev, ui.holdEdit.editSide, ArrowDelta(dev, event));
                SetMode(dev, homemode::OverrideSetpoint);
            }
            return true;
        case kEventSoft2:  // "Override"
            if (overrideAllowed) {
                restartUntilTime(dev, ui.holdEdit);
                SaveManualSetpoints(dev);
                SetMode(dev, homemode::OverrideSetpoint);
            }
            return true;
        case kEventSoft3:  // "More"
            OpenMenu(dev, homemode::MoreMenu);
            return true;
        case kEventSwitchA:
            return true;
        case kEventSwitchB:  // the switch opened: back to the saved setpoints
            if (!SystemOff(dev)) {
                restoreSwitchSavedSetpoints(dev);
                applyHold(dev, ui.holdEdit, kHoldPermanent);
                ui.switchUnoccShown = 0;
                ui.switchUnoccupied = 0;
                ui.switchUnoccArmed = 0;
                SetMode(dev, homemode::HomeManual);
            }
            return true;
        default:
            return false;
    }
}

// HomeMode 16 and 17 belong to other model levels and are never entered; they, and modes
// out of range, only return to rest on a refresh or the periodic event.
bool OtherLevelEvent(Device& dev, uint32_t event, uint32_t&) {
    if (event != kEventRefresh && event != kEventPeriodic) return false;
    Rest(dev, event);
    return true;
}

constexpr HomeState kOperating = {OperatingEvent, nullptr};
constexpr HomeState kResting = {RestingEvent, &kOperating};
constexpr HomeState kMenu = {MenuEvent, &kResting};
constexpr HomeState kOtherLevel = {OtherLevelEvent, nullptr};

// By HomeMode.
constexpr HomeState kHomeStates[homemode::Count] = {
    {HomeOffEvent, &kResting},          // 0 HomeOff
    {MoreMenuEvent, &kMenu},            // 1 MoreMenu
    kMenu,                              // 2 MoreMenuOff
    {MoreMenuManualEvent, &kMenu},      // 3 MoreMenuManual
    {HomeScheduleEvent, &kResting},     // 4 HomeSchedule
    {HomeTempHoldEvent, &kResting},     // 5 HomeTempHold
    {HomeHolidayEvent, &kResting},      // 6 HomeHoliday
    {HomeManualEvent, &kResting},       // 7 HomeManual
    {OverrideFieldEvent, &kOperating},  // 8 OverrideSetpoint
    {OverrideFieldEvent, &kOperating},  // 9 OverrideOtherSetpoint
    {OverrideFieldEvent, &kOperating},  // 10 OverrideUntil
    {HolidayFieldEvent, &kOperating},   // 11 HolidaySetpoint
    {HolidayFieldEvent, &kOperating},   // 12 HolidayOtherSetpoint
    {HolidayFieldEvent, &kOperating},   // 13 HolidayUntil
    {ManualFieldEvent, &kOperating},    // 14 ManualSetpoint
    {ManualFieldEvent, &kOperating},    // 15 ManualOtherSetpoint
    kOtherLevel,                        // 16
    kOtherLevel,                        // 17
    {ClockLostDateEvent, nullptr},      // 18 ClockLostDate
    {ClockLostTimeEvent, nullptr},      // 19 ClockLostTime
    {HomeSwitchUnoccEvent, &kResting},  // 20 HomeSwitchUnocc
};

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
    // The sub-mode's state first, then its parents, until one handles the event.
    const HomeState* state = mode < homemode::Count ? &kHomeStates[mode] : &kOtherLevel;
    for (; state != nullptr; state = state->parent)
        if (state->handle(dev, event, result)) break;
    if (result == uistate::Home && ui.HomeMode == mode && rearm != 0)
        StartTask(dev, Task::UiTimeoutTask, rearm);
    else
        ui.deadbandNotice = 0;
    return result;
}
