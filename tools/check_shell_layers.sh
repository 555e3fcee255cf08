#!/usr/bin/env bash
# Fails when the simulator shell's layers include what they must not: the core no window
# system and no YAML reader, the scenario layer yaml-cpp only in its YAML adapter, no layer
# anything of the layers above it, and only the window front end SDL. The firmware is
# reached through the core's host interface (core/device_host.h) alone: no other file
# includes a firmware header, and outside the core no code touches the device record.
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

forbid core 'SDL|yaml-cpp/|X11/|png\.h|scenario/|frontends/' "a window system, YAML, libpng or the layers above it"
forbid scenario 'SDL|X11/|frontends/' "a window system or the front ends"
forbid frontends/headless 'SDL|X11/' "a window system"
forbid frontends/app 'SDL|X11/' "a window system (the window front end opens it)"
forbid frontends/options.h 'SDL|X11/' "a window system"
forbid frontends/options.cpp 'SDL|X11/' "a window system"

# yaml-cpp stays in the scenario layer's YAML adapter.
yaml=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<yaml-cpp/' . |
       grep -v '^\./scenario/yaml_document\.cpp$' || true)
if [ -n "$yaml" ]; then
    echo "only scenario/yaml_document.cpp includes yaml-cpp:"
    echo "$yaml"
    status=1
fi

# Our own headers are included by their layer's folder; anything else in quotes is the
# firmware's.
firmware=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' . |
           grep -vE '"(core|scenario|frontends)/' | grep -v '^\./core/device_host\.h:' || true)
if [ -n "$firmware" ]; then
    echo "only core/device_host.h includes firmware headers:"
    echo "$firmware"
    status=1
fi
sections='kernel|config|clock|sensing|keypad|display|schedule|occupancy|control|ui|installer|renderer'
record=$(grep -rnE "\.($sections)\.[A-Za-z]" scenario frontends || true)
if [ -n "$record" ]; then
    echo "outside the core, the device record is reached through the core, not directly:"
    echo "$record"
    status=1
fi

[ $status -eq 0 ] && echo "shell layers: each includes only what lies below it; the firmware only through the host interface"
exit $status
