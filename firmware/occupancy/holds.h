// Holds and overrides: the operations through which the home screen prepares a hold in
// the edit context it keeps (a HoldEdit, occupancy/occupancy_record.h) and commits it into
// the hold fields of the user settings. The home screen hands its edit context to each.
//
// Hold types (config/user_settings.h): 0 follow the schedule, 1 temporary override until
// the hold-until time, 2 permanent hold, 3 holiday until the hold-until day and time,
// 4 clock not set. The schedule evaluation ends holds that run out and makes the hold's
// setpoints the active ones while a hold is in force.
#pragma once

#include <cstdint>

#include "occupancy/occupancy_record.h"

struct Device;

// The edited side follows the displayed side; the edit is abandoned after 12 s unless
// touched again.
void touchSetpointEdit(Device& dev, HoldEdit& edit);
// Edit setpoints from the active ones.
void loadActiveSetpoints(Device& dev, HoldEdit& edit);
// A temporary override with occupied setpoints: those of the current period when it is
// occupied, else of the next occupied period. Also the hold start time and the until time.
void prepareOverride(Device& dev, HoldEdit& edit);
// The until time and hold start time of an override, with the active setpoints.
void prepareOverrideKeepSetpoints(Device& dev, HoldEdit& edit);
// Restarts the hold start time and the until time, with the active setpoints.
void restartUntilTime(Device& dev, HoldEdit& edit);
// Moves untilTime by step minutes (0, +60, +15, -15), to a quarter hour. With an override
// length limit (parameter 43) the end stays between the next quarter hour after now and
// the hold start time plus the limit; without one it wraps around midnight.
void stepUntilTime(Device& dev, HoldEdit& edit, int8_t step);
// Commits the edit setpoints with the hold type. A temporary override's caller stores
// untilTime as the hold-until time first.
void applyHold(Device& dev, const HoldEdit& edit, uint8_t type);
// A holiday with unoccupied setpoints, one day long.
void prepareHoliday(Device& dev, HoldEdit& edit);
// Commits the holiday: it ends editDays days from today at the first occupied period of
// that day, or at untilTime today when editDays is 0.
void applyHoliday(Device& dev, HoldEdit& edit);
// Reopens the edit of a running holiday: days left, its end time, the active setpoints.
void resumeHolidayEdit(Device& dev, HoldEdit& edit);
