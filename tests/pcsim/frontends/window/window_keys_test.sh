#!/usr/bin/env bash
# End to end: every key of the window's own, pressed with xdotool in the real program under
# Xvfb, does what the help says; the window is captured to see the badge, the help and the
# held looks.
#
#   window_keys_test.sh CLIMANOVA WINDOW_PICTURE
set -euo pipefail
climanova=$1
picture=$2
source "$(dirname "$0")/xvfb_session.sh"
fail() { echo "$1"; cat "$trace"; exit 1; }
start_xvfb 1600x1200x24
export SDL_RENDER_DRIVER=software

# The screenshots land in the current folder.
mkdir "$work/run"
cd "$work/run"
trace="$work/trace.log"
session="$work/session.yaml"
"$climanova" --scale 1 --trace --record-scenario "$session" >"$work/out.log" 2>"$trace" &
app_pid=$!
wait_for "the window to show" grep -qE "^tick [0-9]+: event 0$" "$trace"
window=$(xdotool search --name '^ClimaNOVA$' | head -n1)
xdotool mousemove --window "$window" 100 100  # keys go to the window under the pointer
lines() { grep -c "$1" "$trace" || true; }
# For wait_for, which runs its command again and again:
more_lines() { [ "$(lines "$1")" -gt "$2" ]; }
lines_are() { [ "$(lines "$1")" = "$2" ]; }
shots_are() { [ "$(ls climanova-*.png 2>/dev/null | wc -l)" = "$1" ]; }
grab() { "$picture" grab "$window" "$work/$1.png"; }
badge=(6 494 150 20)        # client pixels of the speed badge
middle=(200 150 344 200)    # where the list of keys shows
title_is() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }

grab running
# P pauses: the title and the badge say so.
xdotool key p
wait_for "the pause" grep -q ": paused" "$trace"
wait_for "the paused title" title_is "ClimaNOVA (paused)"
sleep 0.3
grab paused
"$picture" same "$work/running.png" "$work/paused.png" "${badge[@]}" 2>/dev/null &&
    fail "the badge does not show the pause"
tick=$(sed -n 's/^tick \([0-9]*\): paused.*/\1/p' "$trace")

# S: the window's picture in a new time-stamped file, the same picture the headless runner
# draws for that tick; a second one does not overwrite the first.
xdotool key s
wait_for "the screenshot" grep -q "screenshot saved to $PWD/climanova-" "$trace"
xdotool key s
wait_for "the second screenshot" shots_are 2
ls climanova-*.png | grep -qE '^climanova-[0-9]{8}-[0-9]{6}(-2)?\.png$' || fail "screenshot names: $(ls)"
shot=$(ls climanova-*.png | head -n1)
env -u DISPLAY "$climanova" --headless --ticks "$tick" --screenshot "$work/headless.png"
"$picture" same "$shot" "$work/headless.png" || fail "the screenshot is not the device at tick $tick"

# + and - (and the keypad's) step the speed; the badge shows it.
for step in "plus 2x" "plus 5x" "minus 2x" "KP_Add 5x" "KP_Subtract 2x" "plus 5x"; do
    set -- $step
    before=$(lines ": speed $2$")
    xdotool key "$1"
    wait_for "$1 to make speed $2" more_lines ": speed $2$" "$before"
done
sleep 0.3
grab faster
"$picture" same "$work/paused.png" "$work/faster.png" "${badge[@]}" 2>/dev/null &&
    fail "the badge does not show the speed"

# N runs one tick at a time while paused.
xdotool key n
wait_for "one tick" grep -q "^tick $tick: one tick" "$trace"
xdotool key n
wait_for "the next tick" grep -q "^tick $((tick + 1)): one tick" "$trace"

# H and F12 show the list of keys, H, F12 and Esc hide it.
sleep 0.3
grab before-help
for keys in "h h" "h Escape" "F12 F12" "F12 Escape"; do
    set -- $keys
    xdotool key "$1"
    sleep 0.3
    grab help
    "$picture" same "$work/before-help.png" "$work/help.png" "${middle[@]}" 2>/dev/null &&
        fail "$1 did not show the keys"
    xdotool key "$2"
    sleep 0.3
    grab after-help
    "$picture" same "$work/before-help.png" "$work/after-help.png" || fail "$2 did not hide the keys"
done

# A held control looks held: from the keyboard and under the pointer; let go, it does not.
for held in "keyboard u up" "keyboard 2 soft2" "keyboard o switch-open" "pointer 627,481 switch-closed" \
            "pointer 560,210 up"; do
    set -- $held
    if [ "$1" = keyboard ]; then
        xdotool keydown "$2"
    else
        xdotool mousemove --window "$window" "${2%,*}" "${2#*,}" mousedown 1
    fi
    sleep 0.3
    grab held
    "$picture" held "$work/held.png" "$3" || fail "$3 held ($1) does not look held"
    if [ "$1" = keyboard ]; then xdotool keyup "$2"; else xdotool mouseup 1; fi
    sleep 0.3
    grab let-go
    "$picture" held "$work/let-go.png" "$3" 2>/dev/null && fail "$3 let go still looks held"
done
xdotool mousemove --window "$window" 100 100

# I, O and C click the installer corner and the switch buttons (what a switch button sends
# depends on the unit's remote input: the recording shows the clicks).
before=$(lines ": key 6$")
xdotool key i
wait_for "the installer key" more_lines ": key 6$" "$before"
xdotool key o
xdotool key c

# Ctrl+R: the firmware starts again as at power-up, with its first repaint.
xdotool key ctrl+r
wait_for "the reset" grep -q ": reset$" "$trace"
wait_for "the start-up's repaint" lines_are ": event 0$" 2
wait_for "the title's note" title_is "ClimaNOVA (paused) - reset"

stop_app
for step in "click: installer" "click: switch-open" "click: switch-closed" "power-cycle:"; do
    grep -q "^  - $step" "$session" || { cat "$session"; fail "the session lacks '$step'"; }
done

# At a quarter step the window shows the picture a screenshot at that step shows, and clicks
# find their keys.
rm -f climanova-*.png
trace="$work/trace-quarter.log"
"$climanova" --scale 1.25 --trace >"$work/out-quarter.log" 2>"$trace" &
app_pid=$!
wait_for "the window at 1.25x" grep -qE "^tick [0-9]+: event 0$" "$trace"
window=$(xdotool search --name '^ClimaNOVA$' | head -n1)
xdotool mousemove --window "$window" 100 100
xdotool key p
wait_for "the pause" grep -q ": paused" "$trace"
tick=$(sed -n 's/^tick \([0-9]*\): paused.*/\1/p' "$trace")
xdotool key s
wait_for "the screenshot" shots_are 1
env -u DISPLAY "$climanova" --headless --ticks "$tick" --scale 1.25 --screenshot "$work/quarter.png"
"$picture" same climanova-*.png "$work/quarter.png" || fail "the window at 1.25x is not the picture at 1.25x"
xdotool mousemove --window "$window" 700 262 click 1  # client (560, 209): the Up key
wait_for "the click on Up" grep -q ": key 1$" "$trace"
stop_app
echo "window keys test passed"
