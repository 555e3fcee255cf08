#!/usr/bin/env bash
# `make run` without a display says what to do before it builds anything; with one (or with
# a headless ARGS) it goes on to the build. A stand-in cmake on the PATH records whether the
# build started and stops it there, so the check is tested without building.
#   make_run_display_test.sh SOURCE_FOLDER
set -euo pipefail
source=$1
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
cat >"$bin/cmake" <<'STANDIN'
#!/bin/sh
touch "$(dirname "$0")/build-started"
exit 3
STANDIN
chmod +x "$bin/cmake"

# run_make ARGS...: make run with no display and the stand-in cmake; its error output and
# whether the build started.
run_make() {
    rm -f "$bin/build-started"
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER PATH="$bin:$PATH" \
        make --no-print-directory -C "$source" run "$@" >"$bin/out" 2>"$bin/err" && status=0 || status=$?
}

run_make
[ "$status" -ne 0 ] || { echo "make run without a display succeeded"; exit 1; }
[ ! -e "$bin/build-started" ] || { echo "make run started the build before saying there is no display"; exit 1; }
grep -q "no display" "$bin/err" || { echo "make run did not say why:"; cat "$bin/err"; exit 1; }
grep -q -- "--headless --ticks 20 --screenshot shot.png" "$bin/err" ||
    { echo "make run did not say what works without a display:"; cat "$bin/err"; exit 1; }

# A headless run needs no display: the build starts.
run_make ARGS="--headless --ticks 2 --screenshot shot.png"
[ -e "$bin/build-started" ] || { echo "make run refused a headless run:"; cat "$bin/err"; exit 1; }

# With a display the build starts too.
rm -f "$bin/build-started"
env DISPLAY=:99 PATH="$bin:$PATH" make --no-print-directory -C "$source" run >"$bin/out" 2>"$bin/err" || true
[ -e "$bin/build-started" ] || { echo "make run with a display did not build:"; cat "$bin/err"; exit 1; }
echo "make run checks for a display before it builds"
