/*
 * Draws the home screen from the UI sub-mode in dev.ui.HomeMode, plus the date and time entry
 * shown while the clock is lost. ComposeHome first lights the system mode, fan, fan icon, today
 * and the main number. It then passes the same mode to five helpers: the set-point area, the time
 * area, the occupancy words, the recovery word and the soft-key labels. Each helper draws nothing
 * for modes it has no case for. Along the way the helpers write shared UI state:
 * startupSetpointView, autoFanSpeed and switchUnoccShown, and they can finish a remote-switch
 * hold.
 */
#include "display/home_screen.h"

#include "clock/clock.h"
#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/fan_valve.h"
#include "control/outputs.h"
#include "device.h"
#include "display/lcd_panel.h"
#include "display/numeric_fields.h"
#include "display/segment_map.h"
#include "display/status_words.h"
#include "keypad/keypad.h"
#include "occupancy/recovery.h"
#include "schedule/evaluation.h"
#include "shared.h"
#include "ui/keypad_lockout.h"
#include "ui/remote_switch.h"
#include "ui/ui_states.h"

namespace {

uint8_t Param(const Device& dev, uint8_t n) {
    return GetParameter(dev, n);
}

void Light(Device& dev, uint32_t segment) {
    SetSegment(dev, segment);
}
void LightBlinking(Device& dev, uint32_t segment) {
    SetSegment(dev, segment);
    BlinkSegment(dev, segment, true);
}

// True when any of the three fan-speed outputs is driven; ComposeHome uses this to light the fan
// icon whatever the fan mode words show.
bool FanOutputOn(const Device& dev) {
    return OutputOn(dev, out::FanLow) || OutputOn(dev, out::FanMedium) ||
           OutputOn(dev, out::FanHigh);
}

// Shows the schedule's current heat and cool setpoints, never blinking; displayedSide 1 selects
// the cool value, any other value the heat one.
void ShowActiveSetpoint(Device& dev) {
    const ActiveSetpoints& active = dev.schedule.active;
    ShowSetPoint(dev, active.activeHeat, active.activeCool, dev.control.loop.displayedSide == 1,
                 false);
}

// otherSide shows the side opposite editSide: with editSide 0 and otherSide true, showCool is
// true, so the cool value of the edit copy is drawn.
void ShowEditSetpoint(Device& dev, bool otherSide, bool blink) {
    const UiRecord& ui = dev.ui;
    const bool showCool = otherSide ? ui.holdEdit.editSide == 0 : ui.holdEdit.editSide == 1;
    ShowSetPoint(dev, ui.holdEdit.editHeat, ui.holdEdit.editCool, showCool, blink);
}

// Resting modes and their menus: the active setpoint, or the end of a remote-switch hold.
void ShowRestingSetpoint(Device& dev) {
    const UiRecord& ui = dev.ui;
    // The switch holds unoccupied while switchUnoccupied is 0, so Un is dropped and the bottom row
    // reads just Occupied.
    if (SwitchHoldsUnoccupied(dev) && ui.switchUnoccupied == 0) {
        ClearSegment(dev, seg::Un);
        Light(dev, seg::Occupied);
    }
    // Auto fan speed is no longer offered, so the Auto word is cleared and the setting reset to 0;
    // ComposeHome runs ShowFanHome before this, so the word may already be lit in the same pass.
    if (dev.control.fan.autoFanSpeed == 1 && !AutoFanSpeedOffered(dev)) {
        ClearSegment(dev, seg::FanAuto);
        SetAutoFanSpeed(dev, 0);
    }
    // With HomeDisplay 0 only the room value shows (drawn by ComposeHome), 1 shows only the
    // setpoint, and 2 shows both.
    if (Param(dev, param::HomeDisplay) >= 1) {
        Light(dev, seg::SetTo);
        dev.display.startupSetpointView = 0;
        // A latched switch whose unoccupied hold has ended, or never applied, is finished first;
        // then the edit copy of the setpoints is shown instead of the active ones.
        if (ui.switchLatched == 1 && (!SwitchHoldsUnoccupied(dev) || ui.switchUnoccupied == 0)) {
            FinishSwitchHold(dev);
            ShowSetPoint(dev, ui.holdEdit.editHeat, ui.holdEdit.editCool,
                         dev.control.loop.displayedSide == 1, false);
        } else {
            ShowActiveSetpoint(dev);
        }
    }
    ShowEquipmentStatus(dev);
}

void ShowSwitchUnoccupiedSetpoint(Device& dev) {
    Light(dev, seg::SetTo);
    // startupSetpointView 1 keeps the active setpoints in view; the resting modes reset it to 0
    // whenever HomeDisplay is at least 1.
    if (dev.display.startupSetpointView == 1) {
        ShowActiveSetpoint(dev);
    } else {
        // Otherwise EditSystemModeSide runs first, then the edit copy is drawn without blinking.
        EditSystemModeSide(dev);
        ShowEditSetpoint(dev, false, false);
    }
    ShowEquipmentStatus(dev);
}

// Modes without a case here, such as HomeOff and MoreMenuOff, leave the set-point area blank.
void ShowSetpointArea(Device& dev, uint32_t mode) {
    switch (mode) {
        case homemode::MoreMenu:
        case homemode::MoreMenuManual:
        case homemode::HomeSchedule:
        case homemode::HomeTempHold:
        case homemode::HomeHoliday:
        case homemode::HomeManual:
            ShowRestingSetpoint(dev);
            break;
        case homemode::OverrideSetpoint:
        case homemode::HolidaySetpoint:
        case homemode::ManualSetpoint:
            Light(dev, seg::SetTo);
            ShowEditSetpoint(dev, false, true);
            break;
        case homemode::OverrideOtherSetpoint:
        case homemode::HolidayOtherSetpoint:
        case homemode::ManualOtherSetpoint:
            Light(dev, seg::SetTo);
            ShowEditSetpoint(dev, true, true);
            break;
        // In the Until modes the setpoint stays steady because the time area blinks the until time
        // instead.
        case homemode::OverrideUntil:
        case homemode::HolidayUntil:
            Light(dev, seg::SetTo);
            ShowEditSetpoint(dev, false, false);
            break;
        case homemode::HomeSwitchUnocc:
            ShowSwitchUnoccupiedSetpoint(dev);
            break;
        default:
            break;
    }
}

// until is a time word; TimeWordHour and TimeWordMinute split it for ShowTime, and Hold Until plus
// Temporary label the time as a temporary hold.
void ShowTemporaryUntil(Device& dev, int16_t until, bool blink) {
    ShowTime(dev, TimeWordHour(until), S8(TimeWordMinute(until)), blink);
    Light(dev, seg::HoldUntil);
    Light(dev, seg::Temporary);
}

void ShowTimeArea(Device& dev, uint32_t mode) {
    const UiRecord& ui = dev.ui;
    switch (mode) {
        case homemode::HomeTempHold:
            ShowTemporaryUntil(dev, HoldUntilTime(dev), false);
            break;
        // A holiday hold shows its end time together with the days remaining, narrowed to 16 bits
        // through S16.
        case homemode::HomeHoliday:
            ShowHoldUntil(dev, HoldUntilTime(dev), S16(HoldDaysRemaining(dev)), false);
            break;
        case homemode::OverrideSetpoint:
        case homemode::OverrideOtherSetpoint:
            ShowTemporaryUntil(dev, ui.holdEdit.untilTime, false);
            break;
        case homemode::OverrideUntil:
            ShowTemporaryUntil(dev, ui.holdEdit.untilTime, true);
            break;
        case homemode::HolidaySetpoint:
        case homemode::HolidayOtherSetpoint:
            ShowHoldUntil(dev, ui.holdEdit.untilTime, S16(ui.holdEdit.editDays), false);
            break;
        case homemode::HolidayUntil:
            ShowHoldUntil(dev, ui.holdEdit.untilTime, S16(ui.holdEdit.editDays), true);
            break;
        // Any other mode, HomeOff included, shows the clock's current time.
        default:
            ShowTime(dev, dev.clock.hour, S8(dev.clock.minute), false);
            break;
    }
}

void ShowOccupancy(Device& dev, uint32_t mode) {
    switch (mode) {
        case homemode::MoreMenu:
        case homemode::HomeSchedule: {
            // occupancy 2 reads UnOccupied; 1 reads Occupied, or UnOccupied when switchUnoccShown
            // is 1; any other value lights neither word.
            const uint8_t o = occupancy(dev);
            if (o == 2) Light(dev, seg::Un);
            if (o == 1 || o == 2) {
                if (dev.ui.switchUnoccShown == 1) Light(dev, seg::Un);
                Light(dev, seg::Occupied);
            }
            break;
        }
        case homemode::HomeTempHold:
        case homemode::OverrideSetpoint:
        case homemode::OverrideOtherSetpoint:
        case homemode::OverrideUntil:
            // Hold modes reset switchUnoccShown and HomeSwitchUnocc sets it, so the schedule
            // branch above sees which of them was drawn last.
            SetSwitchUnoccupiedShown(dev, 0);
            Light(dev, seg::Occupied);
            break;
        case homemode::HomeHoliday:
        case homemode::HolidaySetpoint:
        case homemode::HolidayOtherSetpoint:
        case homemode::HolidayUntil:
            Light(dev, seg::Un);
            SetSwitchUnoccupiedShown(dev, 0);
            Light(dev, seg::Occupied);
            break;
        case homemode::HomeSwitchUnocc:
            SetSwitchUnoccupiedShown(dev, 1);
            Light(dev, seg::Un);
            Light(dev, seg::Occupied);
            break;
        default:
            break;
    }
}

void ShowRecovery(Device& dev, uint32_t mode) {
    if (mode != homemode::MoreMenu && mode != homemode::HomeSchedule) return;
    // Only the recovery bit for the side on display counts: displayedSide 1 tests kCoolRecovery,
    // any other value tests kHeatRecovery.
    const uint8_t bit = dev.control.loop.displayedSide == 1 ? kCoolRecovery : kHeatRecovery;
    if (dev.occupancy.recoveryFlags & bit) Light(dev, seg::Recovery);
}

void ShowSoftKeys(Device& dev, uint32_t mode) {
    const bool programmable = Programmable(dev);
    switch (mode) {
        case homemode::HomeOff:
            ShowSystemAndFanLabel(dev);
            // The Fan label appears here only for a non-programmable unit that has a fan, and only
            // while switchUnoccupied is not 1.
            if (HasFan(dev) && dev.ui.switchUnoccupied != 1 && !programmable)
                Light(dev, seg::LabelFan);
            Light(dev, seg::LabelMore);
            break;
        case homemode::MoreMenu:
            Light(dev, seg::LabelClock);
            if (programmable) {
                Light(dev, seg::LabelHoliday);
                Light(dev, seg::LabelSchedule);
            }
            break;
        case homemode::MoreMenuOff:
            Light(dev, seg::LabelClock);
            if (programmable) Light(dev, seg::LabelSchedule);
            break;
        case homemode::MoreMenuManual:
            Light(dev, seg::LabelClock);
            break;
        case homemode::HomeSchedule:
            ShowSystemAndFanLabel(dev);
            Light(dev, seg::LabelOverride);
            Light(dev, seg::LabelMore);
            break;
        case homemode::HomeTempHold:
            ShowSystemAndFanLabel(dev);
            // While a hold runs, its own label blinks and Cancel takes the place of More.
            LightBlinking(dev, seg::LabelOverride);
            Light(dev, seg::LabelCancel);
            break;
        case homemode::HomeHoliday:
            ShowSystemAndFanLabel(dev);
            LightBlinking(dev, seg::LabelHoliday);
            Light(dev, seg::LabelCancel);
            break;
        case homemode::HomeManual:
            ShowSystemAndFanLabel(dev);
            if (HasFan(dev)) Light(dev, seg::LabelFan);
            Light(dev, seg::LabelMore);
            break;
        case homemode::OverrideSetpoint:
        case homemode::OverrideOtherSetpoint:
        case homemode::OverrideUntil:
            Light(dev, seg::LabelOverride);
            LightBlinking(dev, seg::LabelNext);
            Light(dev, seg::LabelDone);
            break;
        case homemode::HolidaySetpoint:
        case homemode::HolidayOtherSetpoint:
        case homemode::HolidayUntil:
            Light(dev, seg::LabelHoliday);
            LightBlinking(dev, seg::LabelNext);
            Light(dev, seg::LabelDone);
            break;
        case homemode::ManualSetpoint:
        case homemode::ManualOtherSetpoint:
            // In Manual the Next label blinks only when the effective system mode is Auto; Done
            // always shows.
            if (effectiveSystemMode(dev) == kModeAuto) LightBlinking(dev, seg::LabelNext);
            Light(dev, seg::LabelDone);
            break;
        case homemode::HomeSwitchUnocc:
            ShowSystemAndFanLabel(dev);
            // Override is offered only when the SwitchOption parameter is 1.
            if (Param(dev, param::SwitchOption) == 1) Light(dev, seg::LabelOverride);
            Light(dev, seg::LabelMore);
            break;
        default:
            break;
    }
}

}  // namespace

void ComposeHome(Device& dev) {
    const uint32_t mode = dev.ui.HomeMode;
    RestartInputPoll(dev);
    RestartRunTimeLimit(dev);
    ShowSystemMode(dev, effectiveSystemMode(dev));
    ShowFanHome(dev);
    if (FanOutputOn(dev)) Light(dev, seg::FanIcon);
    ShowToday(dev);
    const uint8_t homeDisplay = Param(dev, param::HomeDisplay);
    // DisplayScale is passed as the number kind, so the room value draws in the selected scale;
    // with HomeDisplay 1 the main field stays empty.
    if (homeDisplay == 0 || homeDisplay == 2)
        ShowNumber(dev, displayValue(dev), Param(dev, param::DisplayScale), kMainField, false,
                   false);
    // Each helper receives the same mode and draws only for the modes it lists.
    ShowSetpointArea(dev, mode);
    ShowTimeArea(dev, mode);
    ShowOccupancy(dev, mode);
    ShowRecovery(dev, mode);
    ShowSoftKeys(dev, mode);
}

void ComposeClockLostDate(Device& dev) {
    const UiRecord& ui = dev.ui;
    Light(dev, seg::LabelGoBack);
    Light(dev, seg::LabelNext);
    Light(dev, seg::LabelDone);
    ShowToday(dev);
    // The year shows as century and two-digit year side by side; dateField picks the blinking
    // part: 0 the month, 1 the day, 2 the year.
    ShowPair(dev, S8(Param(dev, param::Century)), S8(Param(dev, param::Year)), false,
             ui.dateField == 2);
    ShowNumber(dev, Param(dev, param::Month), kKindPlain, kMainField, false, ui.dateField == 0);
    ShowNumber(dev, Param(dev, param::DayOfMonth), kKindPlain, kSetpointField, false,
               ui.dateField == 1);
    SuspendKeypadLockout(dev);
}

void ComposeClockLostTime(Device& dev) {
    Light(dev, seg::LabelDone);
    // Draws dev.ui.clockHour and clockMinute, the values being entered, rather than dev.clock.
    ShowTime(dev, dev.ui.clockHour, dev.ui.clockMinute, true);
}
