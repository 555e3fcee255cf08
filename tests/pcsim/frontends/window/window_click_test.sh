#!/usr/bin/env bash
# End to end: the real simulator under Xvfb. Click the Up key's hot spot with xdotool, pause
# the firmware (SIGUSR1), capture the window and check that its LCD shows the segment map
# the program wrote, at scale 1 and at scale 2 (the hit areas grow with the window).
#
#   window_click_test.sh CLIMANOVA LCD_WINDOW_CHECK
set -euo pipefail
climanova=$1
check=$2
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1600x1200x24

for scale in 1 2; do
    trace="$work/trace-$scale.log"  # the trace is on standard error: "tick 3: key 1"
    dump="$work/segments-$scale.txt"
    "$climanova" --scale "$scale" --trace --dump-segments "$dump" >"$work/out-$scale.log" 2>"$trace" &
    app_pid=$!
    wait_for "the window to show" grep -qE "^tick [0-9]+: event 0$" "$trace"
    window=$(xdotool search --name '^ClimaNOVA$' | head -n1)

    # The Up key: photograph (585..648, 231..280) is client (530..593, 186..235).
    xdotool mousemove --window "$window" $((560 * scale)) $((210 * scale)) click 1
    xdotool mousemove 0 0
    wait_for "the key release" grep -qE ": key 0$" "$trace"
    grep -qE ": key 1$" "$trace" || { echo "scale $scale: the click did not press Up"; cat "$trace"; exit 1; }
    sleep 1.2  # a couple of ticks: the firmware answers the key and redraws

    pause_app "$dump"
    "$check" "$window" "$dump" --scale "$scale"
    # The check itself must notice a map the window does not show ("Locked" flipped).
    map=$(head -n1 "$dump")
    printf '%s%02x%s\n' "${map:0:8}" $((0x${map:8:2} ^ 1)) "${map:10}" >"$work/wrong.txt"
    if "$check" "$window" "$work/wrong.txt" --scale "$scale" 2>/dev/null; then
        echo "scale $scale: the LCD check accepted a wrong segment map"
        exit 1
    fi

    stop_app "scale $scale: the simulator did not exit cleanly"
    sequence=$(grep -oE 'key [0-9]+$' "$trace" | tr '\n' ' ')
    [ "$sequence" = "key 1 key 0 " ] || { echo "scale $scale: keys sent were: $sequence"; exit 1; }
done
echo "window test passed"
