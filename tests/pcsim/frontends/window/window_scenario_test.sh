#!/usr/bin/env bash
# End to end: --scenario without --headless plays the scenario in the real window under Xvfb,
# its delays at the window's speed and the title saying which step it is at; at its end the
# window stays open, paused, the result in the title and on standard error, and the device
# is where the headless runner leaves it. A failing scenario exits 1 when the window closes.
#
#   window_scenario_test.sh CLIMANOVA
set -euo pipefail
climanova=$1
source "$(dirname "$0")/xvfb_session.sh"
title_is() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }
start_xvfb 1600x1200x24

cat >"$work/passes.yaml" <<'YAML'
name: the home screen, then an override
steps:
  - click: soft3          # "Done" on the date a new unit asks for
  - delay: 1s
  - click: soft3          # and on the time
  - delay: 3s
  - hold: {key: down, for: 1500ms}
  - delay: 2s
  - dump:
YAML
# Step 4, three seconds at speed 1, shows in the title while it runs.
"$climanova" --scale 1 --trace --scenario "$work/passes.yaml" --dump-segments "$work/window.txt" \
    >"$work/window-out.log" 2>"$work/window.log" &
app_pid=$!
wait_for "the window to show" grep -qE ": event 0$" "$work/window.log"
window=$(xdotool search --name '^ClimaNOVA' | head -n1)
wait_for "the title to name the step" title_is "ClimaNOVA - scenario step 3 of 7"
wait_for "the end" title_is "ClimaNOVA (paused) - scenario passed"
grep -q "^climanova: .*passes.yaml: passed$" "$work/window.log" || { cat "$work/window.log"; exit 1; }
# Paused and open: no tick runs, the window answers keys.
sleep 0.6
stop_app "a passed scenario did not exit 0"

"$climanova" --headless --trace --scenario "$work/passes.yaml" --dump-segments "$work/headless.txt" \
    >"$work/headless-out.log" 2>"$work/headless.log"
inputs() { grep -oE ': (key|event) [0-9]+$' "$1" | tr '\n' ' '; }
[ "$(inputs "$work/window.log")" = "$(inputs "$work/headless.log")" ] ||
    { echo "the window sent other inputs"; cat "$work/window.log" "$work/headless.log"; exit 1; }
cmp -s "$work/window.txt" "$work/headless.txt" ||
    { echo "the window ends on another segment map"; cat "$work/window.txt" "$work/headless.txt"; exit 1; }
cmp -s "$work/window-out.log" "$work/headless-out.log" ||
    { echo "the dumps differ"; cat "$work/window-out.log" "$work/headless-out.log"; exit 1; }

# With the panel beside the device, a screenshot step paints the whole window off-screen
# while the window goes on showing its own.
printf 'steps:\n  - ticks: 2\n  - screenshot: %s\n  - expect-lcd: {shows: [51]}\n' "$work/shot.png" \
    >"$work/fails.yaml"
"$climanova" --scale 1 --speed 10 --panel --scenario "$work/fails.yaml" >/dev/null 2>"$work/fails.log" &
app_pid=$!
wait_for "the window" xdotool search --name '^ClimaNOVA'
window=$(xdotool search --name '^ClimaNOVA' | head -n1)
wait_for "the failure" title_is "ClimaNOVA (paused) - scenario failed at step 3"
kill -TERM "$app_pid"
set +e
wait "$app_pid"
code=$?
set -e
app_pid=""
[ "$code" = 1 ] || { echo "a failed scenario exited $code, not 1"; cat "$work/fails.log"; exit 1; }
grep -q "step 3 (line 4) expect-lcd failed" "$work/fails.log" || { cat "$work/fails.log"; exit 1; }
test -s "$work/shot.png" || { echo "the screenshot step wrote nothing"; exit 1; }
echo "window scenario test passed"
