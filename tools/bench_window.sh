#!/usr/bin/env bash
# The window at --speed 1000 with the equipment panel, under Xvfb: how many ticks it keeps
# per 500 ms (1000 is keeping up) and how many frames a second it shows while the chart
# moves, at 1x, 2x and a quarter step (2.5x: the picture enlarged by area where it
# changes), with the renderer SDL picks and with its software renderer.
#
#   tools/bench_window.sh CLIMANOVA [SECONDS]     (default 10 seconds a run)
set -euo pipefail
climanova=${1:?usage: bench_window.sh CLIMANOVA [SECONDS]}
seconds=${2:-10}
source "$(dirname "$0")/../tests/pcsim/frontends/window/xvfb_session.sh"
start_xvfb 3600x1400x24

echo "the window at --speed 1000 with the panel, the house model running, ${seconds} s a run:"
for scale in 1 2 2.5; do
for driver in "" software; do
    out="$work/out.log"
    # The trace is on standard error: "tick 0: event 0", "tick N: paused (F frames in T ms)".
    SDL_RENDER_DRIVER=$driver "$climanova" --scale "$scale" --panel --speed 1000 --trace \
        >/dev/null 2>"$out" &
    app_pid=$!
    wait_for "the window" grep -qE ": event 0$" "$out"
    window=$(xdotool search --name '^ClimaNOVA$' | head -n1)
    # The panel's "house" button: the room follows the house model, the chart moves.
    read -r x y < <(awk -v s="${scale}x" 'BEGIN { printf "%d %d\n", 936 * s, 462 * s }')
    xdotool mousemove --window "$window" "$x" "$y" click 1 mousemove --window "$window" 100 100
    sleep "$seconds"
    kill -USR1 "$app_pid"
    wait_for "the pause" grep -q ": paused (" "$out"
    kill -TERM "$app_pid"
    wait "$app_pid" || true
    app_pid=""
    line=$(grep ": paused" "$out")
    read -r ticks frames ms < <(echo "$line" |
        sed 's/tick \([0-9]*\): paused (\([0-9]*\) frames in \([0-9]*\) ms)/\1 \2 \3/')
    awk -v t="$ticks" -v f="$frames" -v ms="$ms" -v d="${driver:-the renderer SDL picks}" -v s="${scale}x" \
        'BEGIN { printf "  at %-4s %-24s %6.0f ticks per 500 ms, %5.1f frames a second\n", s, d, t / (ms / 500), f / (ms / 1000) }'
done
done
