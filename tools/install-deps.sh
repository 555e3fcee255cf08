#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the simulator needs.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
    build-essential cmake ninja-build make \
    libgtest-dev libgmock-dev libbenchmark-dev \
    libsdl2-dev libpng-dev libx11-dev libyaml-cpp-dev nlohmann-json3-dev \
    xvfb xauth xdotool x11-utils
# Regenerating the artwork (tools/make_artwork.py) also needs python3-cairo and
# fonts-dejavu; building, running and testing do not.
