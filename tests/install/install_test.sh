#!/usr/bin/env bash
# make install, as a packager runs it: into a staging folder (DESTDIR) under the default
# prefix. The program, its man page and the desktop entry with its icon must land where a
# desktop and man look for them, and be valid.
#   install_test.sh BUILD_FOLDER
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# What the Makefile's install target runs once the program and the man page are built.
DESTDIR=$stage cmake --install "$build" --prefix /usr/local >"$stage.log" 2>&1 ||
    { cat "$stage.log"; rm -f "$stage.log"; exit 1; }
rm -f "$stage.log"
root=$stage/usr/local

fail() { echo "$1"; exit 1; }
[ -x "$root/bin/climanova" ] || fail "no program in bin/"
[ -f "$root/share/man/man1/climanova.1" ] || fail "no man page in share/man/man1/"
desktop=$root/share/applications/climanova.desktop
[ -f "$desktop" ] || fail "no desktop entry in share/applications/"
[ -f "$root/share/icons/hicolor/64x64/apps/climanova.png" ] || fail "no icon in the hicolor theme"

# The desktop entry is valid and starts the installed program with its icon.
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx "Exec=climanova" "$desktop" || fail "the desktop entry does not start climanova"
grep -qx "Icon=climanova" "$desktop" || fail "the desktop entry does not name the icon"

# man shows the page: its name line and the manual's reference.
page=$(MANWIDTH=80 man -l "$root/share/man/man1/climanova.1" 2>&1)
grep -q "climanova - the ClimaNOVA seven-day programmable thermostat" <<<"$page" ||
    fail "man climanova lacks its NAME line: $page"
grep -q "The factory week schedule" <<<"$page" || fail "man climanova lacks the reference"

# The installed program runs from anywhere.
(cd / && "$root/bin/climanova" --list-parameters | grep -q "schedule type") ||
    fail "the installed program does not run"
echo "make install: program, man page, desktop entry and icon in place"
