#!/usr/bin/env bash
# The CLAP as a host nobody here wrote lists it: Qtractor's own plug-in scanner (Debian's
# qtractor), which Qtractor runs on every plug-in file to fill its plug-in list. It reads a
# "TYPE:PATH" line, loads the file, creates the plug-in and prints one line per plug-in:
# type, name, audio ins:outs, MIDI ins:outs, parameters:outputs, abilities, the file, its
# index and an ID of its own (which changes from run to run, so it is left out here). It
# needs an X display.
# Usage: tests/qtractor/check.sh PLUGIN.clap
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 1 ] || { echo "usage: tests/qtractor/check.sh PLUGIN.clap" >&2; exit 2; }
plugin=$1
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
[ -x "$scanner" ] || { echo "FAIL: Qtractor's scanner is missing (apt-get install qtractor)"; exit 1; }
[ -f "$plugin" ] || { echo "FAIL: no CLAP at $plugin"; exit 1; }

# shellcheck source=../../scripts/virtual-display.sh
source "$here/../../scripts/virtual-display.sh"
home=$(mktemp -d)
trap 'stop_virtual_display; rm -rf "$home"' EXIT
start_virtual_display

# Two stereo audio ports, no MIDI, seven parameters (the six and the host's bypass) and no
# outputs, a window, extensions (state), real-time.
expected="CLAP|Brasko 808|2:2|0:0|7:0|GUI,EXT,RT|$plugin|0"
seen=$(echo "CLAP:$plugin" | HOME=$home timeout 120 "$scanner" 2> "$home/stderr") \
    || { cat "$home/stderr"; echo "FAIL: Qtractor's scanner exited with $?"; exit 1; }
seen=${seen%|*}
if [ "$seen" != "$expected" ]; then
    echo "FAIL: Qtractor's scanner lists the CLAP as"
    echo "  ${seen:-(nothing)}"
    echo "expected"
    echo "  $expected"
    cat "$home/stderr"
    exit 1
fi
echo "Qtractor's scanner: $seen"
