#include "display/schedule_screens.h"

#include "device.h"

// Until the schedule editor is built these screens show the soft-key frames only.
void ComposeScheduleDays(Device&) {}
void ComposeSchedulePeriods(Device&) {}
void ComposeSelectDays(Device&) {}
void ComposePeriodEditing(Device&) {}
void ComposeSaved(Device&) {}
