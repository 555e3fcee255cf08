/*
 * Keeps the schedule screens' cursors and day selection in UiRecord and moves periods between the
 * stored week and the edit buffer DailySchedule. toggleDay fills the buffer from the first day
 * selected and records that day in sourceDay. scheduleDiffers compares the buffer with each
 * selected day, and writeSelectedDays copies it onto all of them, so every selected day ends with
 * the same periods.
 */
#include "ui/schedule_edit_context.h"

#include "config/parameters.h"
#include "config/user_settings.h"
#include "device.h"
#include "kernel/tasks.h"
#include "schedule/week_schedule.h"
#include "shared.h"
#include "ui/ui_states.h"

namespace {

constexpr uint8_t kLastDay = kDaysPerWeek - 1;
constexpr uint8_t kLastPeriod = kPeriodsPerDay - 1;

bool SameStartAndSetpoints(const PeriodRecord& a, const PeriodRecord& b) {
    // The fan byte and the spare byte are not part of what the user edits.
    return a.minute == b.minute && a.hour == b.hour && a.heatSetpoint == b.heatSetpoint &&
           a.coolSetpoint == b.coolSetpoint;
}

}  // namespace

// Wraps only to the opposite end without carrying the excess: (6, 1, 0, 6) gives 0, (0, -1, 0, 6)
// gives 6, and (5, 3, 0, 6) also gives 0.
uint8_t stepWrap(uint8_t value, int8_t delta, uint8_t low, uint8_t high) {
    const int8_t next = S8(value + delta);
    if (next > S8(high)) return low;
    if (next < S8(low)) return high;
    return U8(next);
}

bool moveDayCursor(Device& dev, int8_t delta) {
    UiRecord& ui = dev.ui;
    const uint8_t newDay = stepWrap(ui.editDay, delta, 0, kLastDay);
    // Checked on every call, even when the day stays the same; periodEnabled does not take the
    // day.
    if (!periodEnabled(dev, ui.editPeriod) && periodEnabled(dev, 0)) ui.editPeriod = 0;
    if (newDay == ui.editDay) return false;
    ui.editDay = newDay;
    return true;
}

void movePeriodCursor(Device& dev, int8_t delta) {
    UiRecord& ui = dev.ui;
    uint8_t newPeriod = stepWrap(ui.editPeriod, delta, 0, kLastPeriod);
    // Back at the start period after at most four steps.
    while (!periodEnabled(dev, newPeriod) && newPeriod != ui.editPeriod)
        newPeriod = stepWrap(newPeriod, delta, 0, kLastPeriod);
    ui.editPeriod = newPeriod;
}

void toggleDay(Device& dev) {
    UiRecord& ui = dev.ui;
    // Taken before the toggle, so the buffer loads only when this call selects the first day;
    // deselecting the last day and then selecting another reloads from the new one.
    const bool noneBefore = !anyDaySelected(dev);
    const uint8_t day = ui.editDay % kDaysPerWeek;
    ui.selectedDays[day] = ui.selectedDays[day] ? 0 : 1;
    if (!noneBefore) return;
    // A period that does not take part keeps what the buffer held.
    for (uint8_t p = 0; p < kPeriodsPerDay; ++p) readPeriod(dev, p, day, ui.DailySchedule[p]);
    ui.sourceDay = day;
}

bool scheduleDiffers(Device& dev) {
    const UiRecord& ui = dev.ui;
    for (uint8_t d = 0; d < kDaysPerWeek; ++d) {
        if (!ui.selectedDays[d]) continue;
        for (uint8_t p = 0; p < kPeriodsPerDay; ++p) {
            PeriodRecord stored;
            // Periods for which readPeriod reports false are not compared; with no day selected
            // the result is false.
            if (!readPeriod(dev, p, d, stored)) continue;
            if (!SameStartAndSetpoints(stored, ui.DailySchedule[p])) return true;
        }
    }
    return false;
}

void writeSelectedDays(Device& dev) {
    const UiRecord& ui = dev.ui;
    for (uint8_t d = 0; d < kDaysPerWeek; ++d) {
        if (!ui.selectedDays[d]) continue;
        for (uint8_t p = 0; p < kPeriodsPerDay; ++p)
            if (periodEnabled(dev, p)) writePeriod(dev, p, d, ui.DailySchedule[p]);
    }
}

void clearSelectedDays(Device& dev) {
    for (uint8_t& selected : dev.ui.selectedDays) selected = 0;
}

bool anyDaySelected(const Device& dev) {
    for (const uint8_t selected : dev.ui.selectedDays)
        if (selected) return true;
    return false;
}

void openScheduleViewer(Device& dev) {
    UiRecord& ui = dev.ui;
    ui.editDay = dev.schedule.status.currentPeriodDay;
    ui.editPeriod = 0;
    ui.showHeatPage = effectiveSystemMode(dev) != kModeCool && HeatKind(dev) != 0 ? 1 : 0;
    StartTask(dev, Task::UiTimeoutTask, kScreenTimeoutTicks);
    // With dayBrowsed clear, "Edit" in the day list starts from day 0 with no day selected, not
    // from this cursor day.
    ui.dayBrowsed = 0;
    clearSelectedDays(dev);
}
