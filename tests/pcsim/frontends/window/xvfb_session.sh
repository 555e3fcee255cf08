# Sourced by the scripts that drive the real window: a work folder removed at exit (KEEP=1
# keeps it), an X server of its own, and a wait that shows the logs when it times out. The
# script sets app_pid to the program it starts, so that it is stopped at exit too.
#   source xvfb_session.sh; start_xvfb 1600x1200x24
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "needs $tool (tools/install-deps.sh)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    if [ -n "${KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Says why, shows every log and scenario of the work folder, and stops the script.
fail() {
    echo "$1"
    for f in "$work"/*.log "$work"/*.yaml; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
    exit 1
}

# Waits up to 30 s for a command to succeed.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 300); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    fail "timed out waiting for $what"
}

# Pauses the program as a user's signal does (SIGUSR1): it writes its segment map to FILE
# (its --dump-segments) and no tick runs after this.
pause_app() {
    kill -USR1 "$app_pid"
    wait_for "the pause" test -s "$1"
}

# Closes the program as a desktop does (SIGTERM); it must exit 0, else MESSAGE and the logs.
stop_app() {
    kill -TERM "$app_pid"
    wait "$app_pid" || fail "${1:-the simulator did not exit cleanly}"
    app_pid=""
}

# Starts Xvfb with a screen of WIDTHxHEIGHTxDEPTH; it picks a free display and tells us its
# number.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for "Xvfb" test -s "$work/display"
    export DISPLAY=":$(head -n1 "$work/display")"
}
