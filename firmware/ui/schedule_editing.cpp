#include "ui/schedule_editing.h"

#include "config/parameters.h"
#include "config/user_settings.h"
#include "device.h"
#include "kernel/events.h"
#include "kernel/tasks.h"
#include "schedule/setpoint_limits.h"
#include "schedule/week_schedule.h"
#include "shared.h"
#include "ui/home_mode.h"
#include "ui/home_screen.h"
#include "ui/schedule_edit_context.h"
#include "ui/time_adjust.h"
#include "ui/ui_states.h"

namespace {

// The "Saved" screen stays 3 s; the write happens when it ends.
constexpr uint32_t kSavedTicks = 6;
constexpr int8_t kStartTimeStep = 15;  // minutes

bool CanHeat(const Device& dev) {
    return HeatKind(dev) != 0;
}
bool CanCool(const Device& dev) {
    return HasCooling(dev);
}

// +1 for Up, -1 for Down.
int8_t ArrowDirection(uint32_t event) {
    return event == kEventUp ? 1 : -1;
}

uint32_t Home(Device& dev) {
    goHome(dev);
    return uistate::Home;
}

// A transition that sets its own 45 s.
uint32_t Open(Device& dev, uint32_t state) {
    StartTask(dev, Task::UiTimeoutTask, kScreenTimeoutTicks);
    return state;
}

void StopTimeout(Device& dev) {
    StartTask(dev, Task::UiTimeoutTask, 0);
}

// ScheduleDays: "Go Back" / "Edit" / "View".
uint32_t DayListEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventDown:
        case kEventUp:
            // The list runs down the glass from Monday, so Down moves to the next day.
            if (moveDayCursor(dev, event == kEventDown ? 1 : -1)) ui.dayBrowsed = 1;
            return uistate::ScheduleDays;
        case kEventSoft1:
            StopTimeout(dev);
            return Home(dev);
        case kEventTimeout:
            return Home(dev);
        case kEventSoft2:  // "Edit": a browsed day is selected at once
            clearSelectedDays(dev);
            if (ui.dayBrowsed) {
                toggleDay(dev);
            } else {
                ui.editDay = 0;
                ui.editPeriod = 0;
            }
            return Open(dev, uistate::SelectDays);
        case kEventSoft3: {  // "View": starts on the period in force
            const uint8_t current = dev.schedule.status.currentPeriod;
            ui.editPeriod = periodEnabled(dev, current) ? current : 0;
            return Open(dev, uistate::SchedulePeriods);
        }
        default:
            return uistate::ScheduleDays;
    }
}

// The arrows walk the pages period by period; in Auto each period has a heating page and
// then a cooling page.
void StepViewedPage(Device& dev, int8_t d) {
    UiRecord& ui = dev.ui;
    const uint8_t mode = effectiveSystemMode(dev);
    if (mode == kModeCool || !CanHeat(dev)) {
        ui.showHeatPage = 0;
        movePeriodCursor(dev, d);
    } else if (mode == kModeAuto && ui.showHeatPage == 1) {
        ui.showHeatPage = 0;
        if (d < 0) movePeriodCursor(dev, -1);
    } else if (mode == kModeAuto && d < 0) {
        ui.showHeatPage = 1;
    } else {
        movePeriodCursor(dev, d);
        ui.showHeatPage = 1;
    }
}

// SchedulePeriods: "Go Back" / "Edit" / "Done".
uint32_t PeriodViewEvent(Device& dev, uint32_t event) {
    switch (event) {
        case kEventDown:
        case kEventUp:
            StepViewedPage(dev, ArrowDirection(event));
            return uistate::SchedulePeriods;
        case kEventSoft1:
            return Open(dev, uistate::ScheduleDays);
        case kEventSoft2:  // "Edit": the viewed day alone, from the viewed period's start
            clearSelectedDays(dev);
            toggleDay(dev);
            dev.ui.nextPressed = 0;  // a fresh edit; "Next" not pressed yet
            return Open(dev, uistate::EditStartTime);
        case kEventSoft3:
            StopTimeout(dev);
            return Home(dev);
        case kEventTimeout:
            return Home(dev);
        default:
            return uistate::SchedulePeriods;
    }
}

// SelectDays: "Select Day" or "DeSelect Day" / "Next" / "Cancel".
uint32_t SelectDaysEvent(Device& dev, uint32_t event) {
    UiRecord& ui = dev.ui;
    switch (event) {
        case kEventDown:
        case kEventUp:
            moveDayCursor(dev, event == kEventDown ? 1 : -1);
            return uistate::SelectDays;
        case kEventSoft1:  // the cursor moves on to the next day, Sunday to Monday
            toggleDay(dev);
            ui.editPeriod = 0;
            moveDayCursor(dev, 1);
            return uistate::SelectDays;
        case kEventSoft2:  // "Next", offered only with a selected day
            if (!anyDaySelected(dev)) return uistate::SelectDays;
            ui.nextPressed = 0;
            ui.editDay = ui.sourceDay;
            return Open(dev, uistate::EditPeriod);
        case kEventSoft3:
            StopTimeout(dev);
            return Home(dev);
        case kEventTimeout:
            return Home(dev);
        default:
            return uistate::SelectDays;
    }
}

// The editor's pages in order, skipping the setpoint pages the equipment has no use for.
uint32_t StepEditorPage(const Device& dev, uint32_t state, int8_t delta, uint8_t low) {
    uint8_t page = U8(state);
    do {
        page = stepWrap(page, delta, low, U8(uistate::EditCool));
    } while ((page == uistate::EditHeat && !CanHeat(dev)) ||
             (page == uistate::EditCool && !CanCool(dev)));
    return page;
}

// The arrows on one page of the editor.
void AdjustEditedPage(Device& dev, uint32_t state, int8_t d) {
    UiRecord& ui = dev.ui;
    PeriodRecord& period = ui.DailySchedule[ui.editPeriod % kPeriodsPerDay];
    const int16_t step = S16(SetpointStep(dev) * d);
    switch (state) {
        case uistate::EditPeriod:
            movePeriodCursor(dev, d);
            break;
        case uistate::EditStartTime: {
            int8_t minute = S8(period.minute);
            int8_t hour = period.hour;
            adjustTime(minute, hour, S8(kStartTimeStep * d), kScheduleMode);
            period.minute = U8(minute);
            period.hour = hour;
            break;
        }
        case uistate::EditHeat:
            period.heatSetpoint = S16(period.heatSetpoint + step);
            limitEdit(dev, period.heatSetpoint, period.coolSetpoint, 0);
            break;
        case uistate::EditCool:
            period.coolSetpoint = S16(period.coolSetpoint + step);
            limitEdit(dev, period.heatSetpoint, period.coolSetpoint, 1);
            break;
        default:
            break;
    }
}

// The end of an edit: through "Saved" when a selected day would change, else home.
uint32_t FinishEdit(Device& dev) {
    if (!scheduleDiffers(dev)) return Home(dev);
    StartTask(dev, Task::UiTimeoutTask, kSavedTicks);
    return uistate::Saved;
}

// EditPeriod, EditStartTime, EditHeat, EditCool: "Go Back" / "Next" / "Cancel" or "Done".
uint32_t PeriodEditorEvent(Device& dev, uint32_t event) {
    const uint32_t state = dev.ui.UiState;
    switch (event) {
        case kEventDown:
        case kEventUp:
            AdjustEditedPage(dev, state, ArrowDirection(event));
            return state;
        case kEventSoft1:  // from the period choice back to the day selection
            return Open(dev, StepEditorPage(dev, state, -1, U8(uistate::SelectDays)));
        case kEventSoft2: {
            const uint32_t next = Open(dev, StepEditorPage(dev, state, 1, U8(uistate::EditPeriod)));
            if (next == uistate::EditPeriod) movePeriodCursor(dev, 1);  // on to the next period
            dev.ui.nextPressed = 1;
            return next;
        }
        case kEventSoft3:  // "Cancel" and "Done" both keep the changes
            StopTimeout(dev);
            return FinishEdit(dev);
        case kEventTimeout:
            return FinishEdit(dev);
        default:
            return state;
    }
}

// Saved: the write waits for the screen's own time-out; keys do nothing meanwhile.
uint32_t SavedEvent(Device& dev, uint32_t event) {
    switch (event) {
        case kEventTimeout:
            writeSelectedDays(dev);
            return Home(dev);
        default:
            return uistate::Saved;
    }
}

}  // namespace

uint32_t dispatchScheduleEvent(Device& dev, uint32_t event) {
    const uint32_t state = dev.ui.UiState;
    // Events 0 and 14 abandon every schedule screen, an edit and "Saved" included, without
    // writing and without goHome.
    if (event == kEventReset || event == kEventNone) return uistate::Home;
    switch (state) {
        case uistate::ScheduleDays:
            return DayListEvent(dev, event);
        case uistate::SchedulePeriods:
            return PeriodViewEvent(dev, event);
        case uistate::SelectDays:
            return SelectDaysEvent(dev, event);
        case uistate::EditPeriod:
        case uistate::EditStartTime:
        case uistate::EditHeat:
        case uistate::EditCool:
            return PeriodEditorEvent(dev, event);
        case uistate::Saved:
            return SavedEvent(dev, event);
        default:
            return state;
    }
}
