// The home screen and the date and time entry shown while the clock is not set.
#pragma once

struct Device;

// The home screen in every sub-mode but the two clock-lost ones. Besides drawing it keeps
// the input poll and the fan's run-time limit going, settles autoFanSpeed and the
// remote-switch display flags, and finishes a remote-switch hold that has ended.
void ComposeHome(Device& dev);
// The date entry (month, day, four-digit year); the first time it is shown it suspends the
// keypad lockout until the time is confirmed.
void ComposeClockLostDate(Device& dev);
// The time entry, blinking.
void ComposeClockLostTime(Device& dev);
