#!/usr/bin/env bash
# Fails when the simulator shell's layers include what they must not: the core no window
# system and no YAML reader, the layers nothing of the layers above them, and only the
# window front end SDL.
#   tools/check_shell_layers.sh [SHELL_FOLDER]   (default: pcsim/ beside this script)
set -euo pipefail
shell=${1:-$(dirname "$0")/../pcsim}
cd "$shell"
status=0

# forbid FOLDER PATTERN WHAT: no file under FOLDER may include a header matching PATTERN.
forbid() {
    local found
    found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" "$1" || true)
    if [ -n "$found" ]; then
        echo "$1 must not include $3:"
        echo "$found"
        status=1
    fi
}

forbid core 'SDL|yaml-cpp/|X11/|scenario/|frontends/' "a window system, YAML or the layers above it"
forbid scenario 'SDL|X11/|frontends/' "a window system or the front ends"
forbid frontends/headless 'SDL|X11/' "a window system"
forbid frontends/app 'SDL|X11/' "a window system (the window front end opens it)"
forbid frontends/options.h 'SDL|X11/' "a window system"
forbid frontends/options.cpp 'SDL|X11/' "a window system"

[ $status -eq 0 ] && echo "shell layers: each includes only what lies below it"
exit $status
