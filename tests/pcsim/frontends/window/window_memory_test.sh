#!/usr/bin/env bash
# End to end: the device's memory and save states in the real window under Xvfb. A new unit
# started with --nvram creates its file; the keys take it past the date and time; F5 saves
# the whole device and F9 loads it back, the title naming the file each time; closing the
# window keeps the memory, which the next run (headless here) starts from. A damaged file is
# refused before any window opens, and left as it was.
#
#   window_memory_test.sh CLIMANOVA
set -euo pipefail
climanova=$1
source "$(dirname "$0")/xvfb_session.sh"
title_is() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
start_xvfb 1024x768x24
cd "$work"

"$climanova" --scale 1 --nvram week.nv --trace >"$work/out.log" 2>"$work/err.log" &
app_pid=$!
# The trace is on standard error: "tick 3: event 0".
wait_for "the window to show" grep -qE ": event 0$" "$work/err.log"
test -s week.nv || fail "the memory image was not created at start"
window=$(xdotool search --name '^ClimaNOVA$' | head -n1)
xdotool windowfocus --sync "$window"

# "Done" on the date, then on the time: the home screen, the clock set and stored.
xdotool key F3
sleep 1.2
xdotool key F3
sleep 1.2
xdotool key F5
wait_for "the state to be saved" grep -q ": state saved to " "$work/err.log"
wait_for "the title to name the state file" title_is "ClimaNOVA - saved to climanova.state"
test -s climanova.state || fail "F5 wrote no state file"

xdotool key Up  # an override begins
sleep 0.8
xdotool key F9
wait_for "the state to be loaded" grep -q ": state loaded from " "$work/err.log"
wait_for "the title to say so" title_is "ClimaNOVA - loaded climanova.state"

stop_app

# The next run starts from what the window kept: the clock set, on the home screen.
echo 'steps: [{expect: {clock.set: 1, ui.state: 1}}]' |
    "$climanova" --headless --nvram week.nv --scenario - >"$work/check.log" 2>&1 ||
    fail "the memory image did not keep the clock"
echo 'steps: [{expect: {clock.set: 1, ui.homeMode: 4}}]' |
    "$climanova" --headless --load-state climanova.state --scenario - >"$work/state.log" 2>&1 ||
    fail "the save state is not the device at F5"

# A damaged header: refused with a message, no window, the file as it was.
printf 'X' | dd of=week.nv bs=1 seek=20 conv=notrunc status=none
cp week.nv damaged.nv
set +e
"$climanova" --nvram week.nv >"$work/out2.log" 2>"$work/err2.log"
code=$?
set -e
[ "$code" = 2 ] || fail "a damaged image gave exit $code, not 2"
grep -q "week.nv: is damaged: its checksum does not match" "$work/err2.log" || fail "no clear refusal"
cmp -s week.nv damaged.nv || fail "the refused file was changed"
echo "window memory test passed"
