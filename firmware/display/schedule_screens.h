// The schedule screens: the day list, the period view, the day selection, the period
// editor and the "Saved" confirmation.
#pragma once

struct Device;

void ComposeScheduleDays(Device& dev);
void ComposeSchedulePeriods(Device& dev);
void ComposeSelectDays(Device& dev);
// EditPeriod, EditStartTime, EditHeat and EditCool.
void ComposePeriodEditing(Device& dev);
void ComposeSaved(Device& dev);
