#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the simulator needs.
#   tools/install-deps.sh              update the package lists and install them all
#   tools/install-deps.sh --if-missing install only when one of them is missing (what
#                                      `make run` and `make test` do first)
set -euo pipefail

packages=(
    build-essential clang libfuzzer-14-dev cmake ninja-build make pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libx11-dev libyaml-cpp-dev nlohmann-json3-dev libstb-dev libimgui-dev
    fonts-dejavu-core
    xvfb xauth xdotool x11-utils
    python3 python3-cairo fonts-dejavu
    go-md2man desktop-file-utils man-db
    emscripten chromium
)
# python3 (its XML parser) reads back the JUnit reports of `climanova test` in the tests.
# emscripten builds the web page (make web); chromium runs it in the browser tests, driven
# by playwright-core from npm (tests/web). Node.js and npm come from Debian unless the
# machine has them already (a Node.js of another origin brings its own npm).
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
# libfuzzer-14-dev builds the fuzz targets with clang (make test, make fuzz).
# fonts-dejavu-core's DejaVu Sans is built into the program (the chart's labels and the
# equipment panel); libimgui-dev is the panel's widgets, with the SDL backends it ships as
# source. python3-cairo and fonts-dejavu run the artwork generator (tools/make_artwork.py):
# `make artwork`, and the test that the committed pictures and tables are what it gives.
# go-md2man writes the man page from docs/climanova.md; desktop-file-utils and man-db check
# what `make install` installs (a test).

if [ "${1:-}" = "--if-missing" ]; then
    missing=()
    for p in "${packages[@]}"; do
        status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && exit 0
    echo "install-deps: missing Debian packages: ${missing[*]}" >&2
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--if-missing]" >&2
    exit 2
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: run as root (or install sudo) to install: ${packages[*]}" >&2
        exit 1
    fi
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${packages[@]}"
