#!/usr/bin/env bash
# The built CLAP as clap-info (a CLAP host nobody here wrote) reports it: clap-info
# creates, initialises and activates the plug-in and describes it as JSON, which
# tests/clap/clap_info.py checks against the parameter contract.
# Usage: tests/clap/check.sh CLAP_INFO PLUGIN.clap CLAP_ID VERSION CONTRACT.txt [GUI_API]
# CLAP_INFO may be a command line ("wine clap-info.exe"); GUI_API is x11 unless given.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 5 ] || { echo "usage: tests/clap/check.sh CLAP_INFO PLUGIN.clap CLAP_ID VERSION CONTRACT.txt [GUI_API]" >&2; exit 2; }
clap_info=$1 plugin=$2 id=$3 version=$4 contract=$5 gui=${6:-x11}

report=$(mktemp)
trap 'rm -f "$report"' EXIT
# shellcheck disable=SC2086
if ! $clap_info "$plugin" > "$report"; then
    echo "FAIL: clap-info could not create, initialise or activate the plug-in (exit $?)"
    cat "$report"
    exit 1
fi
tr -d '\r' < "$report" | /usr/bin/python3 "$here/clap_info.py" "$id" "$version" "$contract" "$gui"
