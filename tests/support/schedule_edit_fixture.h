// A started device on Monday 9:00 with the default week schedule, and the ways into the
// schedule screens that a user takes.
#pragma once

#include <gtest/gtest.h>

#include "schedule/week_schedule.h"
#include "support/ui_fixture.h"

constexpr uint8_t kMon = 0, kTue = 1, kWed = 2, kThu = 3, kFri = 4, kSat = 5, kSun = 6;

inline PeriodRecord Period(int hour, int minute, double heat, double cool, uint8_t fan = 0) {
    PeriodRecord r;
    r.hour = static_cast<int8_t>(hour);
    r.minute = static_cast<uint8_t>(minute);
    r.heatSetpoint = F(heat);
    r.coolSetpoint = F(cool);
    r.fanMode = fan;
    return r;
}

inline ::testing::AssertionResult SamePeriod(const PeriodRecord& a, const PeriodRecord& b) {
    if (a.hour == b.hour && a.minute == b.minute && a.heatSetpoint == b.heatSetpoint &&
        a.coolSetpoint == b.coolSetpoint && a.fanMode == b.fanMode && a.spare == b.spare)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << int(a.hour) << ":" << int(a.minute) << " " << a.heatSetpoint / 256.0 << "/"
           << a.coolSetpoint / 256.0 << " fan " << int(a.fanMode) << " differs from " << int(b.hour)
           << ":" << int(b.minute) << " " << b.heatSetpoint / 256.0 << "/" << b.coolSetpoint / 256.0
           << " fan " << int(b.fanMode);
}

class ScheduleEditTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LeaveClockEntry(kMonday, 9, 0);  // Monday's Occupied1 (08:00) is in force
        ASSERT_EQ(Mode(), homemode::HomeSchedule);
    }
    // The stored record as it is, not limited.
    PeriodRecord Stored(uint8_t period, uint8_t day) const {
        return LoadPeriod(dev, schedRecord(period, day));
    }
    void Store(uint8_t period, uint8_t day, const PeriodRecord& r) {
        writePeriod(dev, period, day, r);
        Tick();
    }

    // "More", "Schedule".
    void OpenSchedule() {
        Press(key::Soft3);
        Press(key::Soft3);
        ASSERT_EQ(State(), uistate::ScheduleDays);
    }
    // "Edit" without browsing: the cursor on Monday, nothing selected.
    void OpenDaySelection() {
        OpenSchedule();
        Press(key::Soft2);
        ASSERT_EQ(State(), uistate::SelectDays);
    }
    // Selects the days from Monday on (true: select, false: pass over), then "Next".
    void SelectAndEdit(std::initializer_list<bool> days) {
        OpenDaySelection();
        for (const bool select : days) Press(select ? key::Soft1 : key::Down);
        Press(key::Soft2);
        ASSERT_EQ(State(), uistate::EditPeriod);
    }
    // The start time of Monday's Occupied1 in the editor.
    void EditMondayStart() {
        SelectAndEdit({true});
        Press(key::Soft2);
        ASSERT_EQ(State(), uistate::EditStartTime);
        ASSERT_EQ(dev.ui.editPeriod, 0);
    }
    const PeriodRecord& Edited() const { return dev.ui.DailySchedule[dev.ui.editPeriod]; }
};
