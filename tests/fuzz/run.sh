#!/usr/bin/env bash
# Runs one fuzz target for SECONDS on a fresh copy of its seeds, with its dictionary if
# given, and prints what it did: executions, coverage (edges: "cov", features: "ft"), the
# corpus it ended with, and any crash, leak or timeout, which fails the run. A failing
# input is kept in fuzz-failures/ of the current directory, to run again with
#   TARGET fuzz-failures/crash-...
# Usage: tests/fuzz/run.sh TARGET SEEDS SECONDS [DICTIONARY]
set -uo pipefail
objetivo=$1 semillas=$2 segundos=$3 diccionario=${4:-}
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
mkdir -p "$trabajo/corpus" fuzz-failures
cp "$semillas"/* "$trabajo/corpus/" 2>/dev/null || true

opciones=(-max_total_time="$segundos" -print_final_stats=1 -timeout=60 -rss_limit_mb=4096 -handle_trap=0
          -artifact_prefix="$PWD/fuzz-failures/$(basename "$objetivo")-" -print_pcs=0)
[ -n "$diccionario" ] && opciones+=(-dict="$diccionario")

inicio=$(date +%s)
# In a process group of its own: the framework's Debug assertions signal the whole group
# (see Fuzz.h), which must not reach this script or the test runner.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} setsid --wait "$objetivo" "${opciones[@]}" "$trabajo/corpus" > "$trabajo/log" 2>&1
estado=$?
duracion=$(( $(date +%s) - inicio ))

final=$(grep -E '^#[0-9]+' "$trabajo/log" | tail -1)
ejecuciones=$(sed -n 's/^stat::number_of_executed_units: *//p' "$trabajo/log")
echo "$(basename "$objetivo"): ${ejecuciones:-?} executions in ${duracion} s; last: ${final:-none}"
grep -E '^stat::' "$trabajo/log"

if [ $estado -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|fuzz check failed|==[0-9]+==|#[0-9]+ 0x|Test unit written|artifact_prefix' "$trabajo/log" | head -60
    echo "FAIL: $(basename "$objetivo") exited $estado (the input is in fuzz-failures/)"
    exit 1
fi
