#!/usr/bin/env bash
# Fails when the simulator shell's layers include what they must not: the core no window
# system, no widgets and no YAML reader, the scenario layer yaml-cpp only in its YAML
# adapter, no layer anything of the layers above it, and only the window front end and the
# panel SDL. The firmware is reached through the core's host interface (core/device_host.h)
# alone: no other file includes a firmware header, and outside the core no code touches the
# device record.
#   tools/check_shell_layers.sh [SHELL_FOLDER]   (default: pcsim/ beside this script)
set -euo pipefail
shell=${1:-$(dirname "$0")/../pcsim}
cd "$shell"
status=0
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
# Only our C++ sources: the web page's folder also holds what npm installs.
sources=(--include='*.h' --include='*.cpp')

# report WHAT FOUND: a rule broken where FOUND (grep lines) says, if it says anything.
report() {
    if [ -n "$2" ]; then
        echo "$1:"
        echo "$2"
        status=1
    fi
}

# forbid FOLDER PATTERN WHAT: no file under FOLDER may include a header matching PATTERN.
forbid() {
    report "$1 must not include $3" "$(grep -rnE "${sources[@]}" "$include[<\"]($2)" "$1" || true)"
}

forbid core 'SDL|imgui|yaml-cpp/|X11/|png\.h|scenario/|frontends/' "a window system, the panel's widgets, YAML, libpng or the layers above it"
forbid scenario 'SDL|imgui|X11/|frontends/' "a window system, the panel's widgets or the front ends"
forbid frontends/headless 'SDL|imgui|X11/' "a window system (the panel paints its picture off-screen)"
forbid frontends/suite 'SDL|imgui|X11/|frontends/(window|headless|app)/' "a window system or the other front ends"
forbid frontends/app 'SDL|X11/' "a window system (the window front end opens it)"
forbid frontends/web 'SDL|X11/|yaml-cpp/' "a window system or yaml-cpp (the page parses YAML itself)"
forbid frontends/options.h 'SDL|X11/' "a window system"
forbid frontends/options.cpp 'SDL|X11/' "a window system"

# yaml-cpp stays in the scenario layer's YAML adapter.
report "only scenario/yaml_document.cpp includes yaml-cpp" \
    "$(grep -rnE "${sources[@]}" "$include<yaml-cpp/" . | grep -v '^\./scenario/yaml_document\.cpp:' || true)"

# Our own headers are included by their layer's folder; anything else in quotes is the
# firmware's.
report "only core/device_host.h includes firmware headers" \
    "$(grep -rnE "${sources[@]}" "$include\"" . | grep -vE '"(core|scenario|frontends)/' |
       grep -v '^\./core/device_host\.h:' || true)"
sections='kernel|config|clock|sensing|keypad|display|schedule|occupancy|control|ui|installer|renderer'
report "outside the core, the device record is reached through the core, not directly" \
    "$(grep -rnE "${sources[@]}" "\.($sections)\.[A-Za-z]" scenario frontends || true)"

[ $status -eq 0 ] && echo "shell layers: each includes only what lies below it; the firmware only through the host interface"
exit $status
