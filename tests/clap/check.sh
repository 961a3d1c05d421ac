#!/usr/bin/env bash
# The built CLAP as our own CLAP host checks it (brasko-host check: what a CLAP validator
# checks), and what it reports of itself against the parameter contract and against what
# today's CLAP reported (tests/clap/hoy), which hosts' sessions rely on.
# Usage: tests/clap/check.sh HOST_TOOL PLUGIN.clap CLAP_ID VERSION CONTRACT.txt [GUI_API]
# HOST_TOOL may be a command line ("wine brasko-host.exe"); GUI_API is x11 unless given.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 5 ] || { echo "usage: tests/clap/check.sh HOST_TOOL PLUGIN.clap CLAP_ID VERSION CONTRACT.txt [GUI_API]" >&2; exit 2; }
host=$1 plugin=$2 id=$3 version=$4 contract=$5 gui=${6:-x11}

report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
# shellcheck disable=SC2086
$host check "$plugin" > "$report" || status=$?
cat "$report"
if [ $status -ne 0 ] && ! grep -q '^check|' "$report"; then
    echo "FAIL: brasko-host check could not load the CLAP (exit $status)"
    exit 1
fi
tr -d '\r' < "$report" | /usr/bin/python3 "$here/report.py" "$id" "$version" "$contract" "$here/hoy" "$gui"
[ $status -eq 0 ] || { echo "FAIL: brasko-host check exited with $status"; exit 1; }
