#!/usr/bin/env bash
# brasko-host check against a CLAP with one fault at a time (tests/clap/PluginDefectuoso.cpp):
# each fault must turn its check to FAIL, and without faults those checks pass.
# Usage: tests/clap/check-faults.sh HOST_TOOL FAULTY.clap
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: tests/clap/check-faults.sh HOST_TOOL FAULTY.clap" >&2; exit 2; }
host=$1 plugin=$2
failures=0

# fault | the check it must fail
cases=(
    "|"
    "rescan-on-audio|threads"
    "flush-from-audio|threads"
    "timer-left|threads"
    "log-error|threads"
    "state-any|broken state"
)
for case in "${cases[@]}"; do
    fault=${case%%|*} check=${case#*|}
    report=$(BRASKO_DEFECTO=$fault "$host" check "$plugin" --no-window 2>&1 || true)
    for name in threads "broken state"; do
        line=$(grep -F "check|" <<<"$report" | grep -F "|$name|" || true)
        if [ "$name" = "$check" ]; then want=FAIL; else want=ok; fi
        if ! grep -q "^check|$want|" <<<"$line"; then
            echo "FAIL: with ${fault:-no fault}, the $name check should say $want: ${line:-(no line)}"
            failures=$((failures + 1))
        else
            echo "${fault:-no fault}: $line"
        fi
    done
done
[ $failures -eq 0 ] || exit 1
