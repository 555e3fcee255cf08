#!/usr/bin/env bash
# End to end: a session in the real window under Xvfb, recorded with --record-scenario, then
# replayed without a window. The replay must send the firmware the same key codes and events
# in the same order and end on the same LCD segment map, to the tick.
#
#   record_replay_test.sh CLIMANOVA
set -euo pipefail
climanova=$1
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1280x1024x24

recording="$work/session.yaml"
"$climanova" --scale 1 --trace --record-scenario "$recording" --dump-segments "$work/window.txt" \
    >"$work/window-out.log" 2>"$work/window.log" &
app_pid=$!
# The trace is on standard error: "tick 3: key 1", in a scenario "tick 3, step 2 (line 4): key 1".
wait_for "the window to show" grep -qE ": event 0$" "$work/window.log"
window=$(xdotool search --name '^ClimaNOVA$' | head -n1)
xdotool windowfocus --sync "$window" 2>/dev/null || true

# Client points of the keys (photograph less (55, 45)): Up (560, 210), Down (560, 275), the
# soft keys (255, 355), (345, 355), (430, 355).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click 430 355               # "Done" on the date a new unit asks for
sleep 0.7
click 430 355               # "Done" on the time: the home screen
sleep 1.2
xdotool mousemove --window "$window" 560 275 mousedown 1
sleep 1.6                   # Down held: an override, a few degrees lower
xdotool mouseup 1
sleep 0.8
xdotool key --window "$window" F1   # soft key 1 from the keyboard
sleep 0.6
xdotool key --window "$window" c    # the "Switch Closed" button from the keyboard
sleep 0.6
xdotool key --window "$window" ctrl+r   # reset: the firmware starts again, memory kept
sleep 1.1
xdotool mousemove --window "$window" 560 210 mousedown 1
xdotool mousemove --window "$window" 700 20 mouseup 1   # pressed on Up, let go elsewhere
sleep 1.1

pause_app "$work/window.txt"
stop_app
test -s "$recording" || { echo "no recording was written"; cat "$work/window.log"; exit 1; }

"$climanova" --headless --trace --scenario "$recording" --dump-segments "$work/replay.txt" \
    >"$work/replay-out.log" 2>"$work/replay.log" ||
    { echo "the replay failed"; cat "$work/replay.log" "$recording"; exit 1; }

inputs() { grep -oE ': (key|event) [0-9]+$' "$1" | tr '\n' ' '; }
window_inputs=$(inputs "$work/window.log")
replay_inputs=$(inputs "$work/replay.log")
if [ "$window_inputs" != "$replay_inputs" ]; then
    echo "the firmware got other inputs in the replay"
    echo "window: $window_inputs"
    echo "replay: $replay_inputs"
    cat "$recording"
    exit 1
fi
for expected in "key 2" "key 3" "hold: {key: down" "click: switch-closed" "power-cycle:"; do
    grep -q "$expected" "$work/window.log" "$recording" ||
        { echo "the session lacks '$expected'"; cat "$recording" "$work/window.log"; exit 1; }
done
if ! cmp -s "$work/window.txt" "$work/replay.txt"; then
    echo "the replay ends on another segment map"
    echo "window: $(cat "$work/window.txt")"
    echo "replay: $(cat "$work/replay.txt")"
    cat "$recording"
    exit 1
fi
echo "record and replay test passed"
