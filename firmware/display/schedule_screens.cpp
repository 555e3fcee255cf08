#include "display/schedule_screens.h"

#include "config/parameters.h"
#include "device.h"
#include "display/lcd_panel.h"
#include "display/numeric_fields.h"
#include "display/segment_map.h"
#include "schedule/week_schedule.h"
#include "shared.h"
#include "ui/schedule_edit_context.h"
#include "ui/ui_states.h"

namespace {

void LightBlinking(Device& dev, uint32_t segment) {
    SetSegment(dev, segment);
    BlinkSegment(dev, segment, true);
}

// selectedDays has one flag per day of the week; the pseudo-day of non-programmable
// units is never selected.
bool DaySelected(const Device& dev, uint8_t scheduleDay) {
    return scheduleDay < kDaysPerWeek && dev.ui.selectedDays[scheduleDay] != 0;
}

uint8_t CursorDay(const Device& dev) {
    return scheduleDayIndex(dev, dev.ui.editDay);
}

// Every day name, the cursor day flashing, the selected days checked.
void ShowDayList(Device& dev) {
    const uint8_t cursor = CursorDay(dev);
    for (uint8_t i = 0; i < kDaysPerWeek; ++i) {
        const uint8_t day = scheduleDayIndex(dev, i);
        SetSegment(dev, DayName[i]);
        if (day == cursor) BlinkSegment(dev, DayName[i], true);
        if (DaySelected(dev, day)) SetSegment(dev, DayCheckMark[i]);
    }
}

// Only the selected days, each with its check mark.
void ShowSelectedDays(Device& dev) {
    for (uint8_t i = 0; i < kDaysPerWeek; ++i) {
        if (!DaySelected(dev, scheduleDayIndex(dev, i))) continue;
        SetSegment(dev, DayCheckMark[i]);
        SetSegment(dev, DayName[i]);
    }
}

// "Period" and the word of every period taking part, the cursor period flashing.
void ShowPeriodWords(Device& dev) {
    SetSegment(dev, seg::Period);
    for (uint8_t p = 0; p < kPeriodsPerDay; ++p) {
        if (!periodEnabled(dev, p)) continue;
        if (p == dev.ui.editPeriod)
            LightBlinking(dev, PeriodWord[p]);
        else
            SetSegment(dev, PeriodWord[p]);
    }
}

// A start on the next calendar day (hours 24 to 26) reads as 0 to 2 o'clock; a cancelled
// period (negative hour) reads as dashes.
void ShowStartTime(Device& dev, const PeriodRecord& period, bool blink) {
    ShowTime(dev, S8(period.hour % 24), S8(period.minute), blink);
}

}  // namespace

void ComposeScheduleDays(Device& dev) {
    ShowDayList(dev);
    SetSegment(dev, seg::LabelGoBack);
    SetSegment(dev, seg::LabelEdit);
    SetSegment(dev, seg::LabelView);
}

void ComposeSchedulePeriods(Device& dev) {
    const UiRecord& ui = dev.ui;
    const uint8_t cursor = CursorDay(dev);
    for (uint8_t i = 0; i < kDaysPerWeek; ++i)
        if (scheduleDayIndex(dev, i) == cursor) SetSegment(dev, DayName[i]);
    ShowPeriodWords(dev);
    PeriodRecord period;
    if (readPeriod(dev, ui.editPeriod, ui.editDay, period)) {
        ShowSetPoint(dev, period.heatSetpoint, period.coolSetpoint, ui.showHeatPage == 0, false);
        ShowStartTime(dev, period, false);
    }
    SetSegment(dev, seg::LabelGoBack);
    SetSegment(dev, seg::LabelEdit);
    SetSegment(dev, seg::LabelDone);
}

void ComposeSelectDays(Device& dev) {
    const UiRecord& ui = dev.ui;
    ShowDayList(dev);
    SetSegment(dev, seg::LabelSelectDay);
    if (DaySelected(dev, ui.editDay)) SetSegment(dev, seg::LabelDe);  // "DeSelect Day"
    if (anyDaySelected(dev)) SetSegment(dev, seg::LabelNext);
    SetSegment(dev, seg::LabelCancel);
}

void ComposePeriodEditing(Device& dev) {
    const UiRecord& ui = dev.ui;
    const uint32_t state = ui.UiState;
    const uint8_t p = ui.editPeriod % kPeriodsPerDay;
    const PeriodRecord& period = ui.DailySchedule[p];
    ShowSelectedDays(dev);
    if (state == uistate::EditPeriod) {
        ShowPeriodWords(dev);
    } else {
        SetSegment(dev, seg::Period);
        SetSegment(dev, PeriodWord[p]);
    }
    // Cooling-only equipment shows its cooling setpoint on every page.
    const bool showCool = state == uistate::EditCool || HeatKind(dev) == 0;
    const bool setpointBlinks = state == uistate::EditHeat || state == uistate::EditCool;
    ShowSetPoint(dev, period.heatSetpoint, period.coolSetpoint, showCool, setpointBlinks);
    ShowStartTime(dev, period, state == uistate::EditStartTime);
    SetSegment(dev, seg::LabelGoBack);
    SetSegment(dev, seg::LabelNext);
    SetSegment(dev, ui.nextPressed ? seg::LabelDone : seg::LabelCancel);
}

void ComposeSaved(Device& dev) {
    ShowSelectedDays(dev);
    SetSegment(dev, seg::Saved);
}
