#!/usr/bin/env bash
# End to end: the window with the equipment panel under Xvfb. The window opens wide with
# --panel, F4 hides the panel and shows it again (the device keeps its place), and, paused
# after a run at speed 1000, the window shows exactly the picture `--headless --panel
# --screenshot` paints for the same tick: the device, the relays, the countdowns, the
# temperatures and the chart (the controls below show the window's own speed and pause).
#
#   panel_window_test.sh CLIMANOVA LCD_WINDOW_CHECK
set -euo pipefail
climanova=$1
check=$2
source "$(dirname "$0")/xvfb_session.sh"
width_is() {
    [ "$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')" = "$1" ]
}
start_xvfb 1600x1200x24
# The software renderer paints as the off-screen picture does, pixel for pixel.
export SDL_RENDER_DRIVER=software

out="$work/out.log"
dump="$work/segments.txt"
# The trace is on standard error: "tick 3: event 0".
"$climanova" --panel --speed 1000 --trace --dump-segments "$dump" >"$work/stdout.log" 2>"$out" &
app_pid=$!
wait_for "the window to show" grep -qE ": event 0$" "$out"
window=$(xdotool search --name '^ClimaNOVA$' | head -n1)
wait_for "the wide window" width_is 1344

# F4 (keys go to the window under the pointer): the panel goes, and comes back.
xdotool mousemove --window "$window" 100 100
xdotool key F4
wait_for "the panel to hide" width_is 744
xdotool key F4
wait_for "the panel to show" width_is 1344

sleep 2  # about 4000 ticks at speed 1000: half an hour of device time on the chart
pause_app "$dump"
tick=$(sed -n 's/^tick \([0-9]*\): paused.*/\1/p' "$out")
[ -n "$tick" ] || { echo "no tick in the trace"; cat "$out"; exit 1; }
[ "$tick" -gt 1000 ] || { echo "only $tick ticks ran at speed 1000"; exit 1; }
sleep 0.3

env -u DISPLAY "$climanova" --headless --ticks "$tick" --panel --screenshot "$work/panel.png"
"$check" "$window" "$dump" --panel "$work/panel.png" --save "$work/capture.png"
# The check itself must notice a panel the window does not show: ten minutes later the
# chart is longer.
env -u DISPLAY "$climanova" --headless --ticks $((tick + 1200)) --panel --screenshot "$work/later.png"
if "$check" "$window" "$dump" --panel "$work/later.png" 2>/dev/null; then
    echo "the panel check accepted the picture of a later tick"
    exit 1
fi

stop_app
echo "panel window test passed"
