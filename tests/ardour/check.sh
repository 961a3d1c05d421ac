#!/usr/bin/env bash
# Loads the plug-in in a real host: Debian's Ardour 7, headless (ardour7-lua on the
# "None (Dummy)" backend), once per run, for the VST3 and the LV2 build.
#
# Each check run (sesion.lua) makes a new session with one stereo track holding a
# generated WAV (decaying 55 Hz sine and a click), inserts the plug-in, and the run
# fails unless: ardour7-lua exits 0 after closing the session, the plug-in shows the
# expected parameters, Ardour reports the expected latency, and the track and the
# master bus metered audio while the transport rolled over the region.
# Then, unless --no-compare, the region is exported once through each format and the
# two files are compared sample by sample. Export runs are judged by their file only:
# Ardour 7.3's export corrupts its heap now and then, with or without a plug-in, and
# the run then dies at close or, rarely, before the file is complete (retried).
#
# Everything runs under a throwaway HOME (Ardour's config, caches, VST3 scan cache,
# ~/.vst3 and ~/.lv2 all live there), so runs never touch the user's settings.
#
# Usage: tests/ardour/check.sh [options]
#   --runs N            check runs per format, without export (default 5)
#   --formats LIST      "vst3 lv2", "vst3" or "lv2" (default "vst3 lv2")
#   --vst3 BUNDLE       VST3 bundle (default $BRASKO_VST3, else the build folder's)
#   --vst3-name NAME    name Ardour finds the VST3 by (default "Brasko 808")
#   --lv2 BUNDLE        LV2 bundle (default $BRASKO_LV2, else the build folder's)
#   --lv2-uri URI       plug-in URI inside it
#                       (default https://verdascorstudios.com/plugins/brasko808)
#   --params LIST       expected parameter names, comma separated (default: the names
#                       of the parameter contract the build writes, tests/contrato-parametros.txt)
#   --latency N         expected latency in samples (default 61)
#   --lv2-params LIST   expected LV2 names when they differ (a stand-in plug-in)
#   --lv2-latency N     expected LV2 latency when it differs
#   --no-compare        skip the export and the LV2/VST3 comparison
#   --tolerance X       largest allowed sample difference between the exports (default 0)
#   --seconds S         length of the generated input (default 3)
#   --input WAV         use this stereo 48 kHz WAV instead of the generated one
#   --set LIST          Name:value,... set on the plug-in before rolling (values as
#                       Ardour's control takes them: 0..1 for VST3, plain for LV2)
#   --timeout S         limit for one Ardour run (default 600: a deadline for a loaded machine)
#   --keep              keep the work folder (sessions, logs, exports) and print it
#   --install           install Debian's ardour (no recommends) when ardour7-lua is missing
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${BRASKO_BUILD:-$ROOT/build}

runs=5
formats="vst3 lv2"
# The build tree says where it put each format (artefacts.sh, written by CMake).
BRASKO_VST3_BUILT="" BRASKO_LV2_BUILT="" BRASKO_LV2_URI="https://verdascorstudios.com/plugins/brasko808"
# shellcheck source=/dev/null
[ -f "$BUILD/artefacts.sh" ] && source "$BUILD/artefacts.sh"
vst3=${BRASKO_VST3:-$BRASKO_VST3_BUILT}
vst3_name="Brasko 808"
lv2=${BRASKO_LV2:-$BRASKO_LV2_BUILT}
lv2_uri=$BRASKO_LV2_URI
# The parameter contract as the build writes it (id|name|...): the names hosts list.
contract="$BUILD/tests/contrato-parametros.txt"
params=""
[ -f "$contract" ] && params=$(cut -d'|' -f2 "$contract" | paste -sd, -)
latency=61
lv2_params=""
lv2_latency=""
compare=1
tolerance=0
seconds=3
given_input=""
settings=""
time_limit=600
keep=0
install=0

usage() { sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//'; }

while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --formats) formats=$2; shift 2 ;;
        --vst3) vst3=$2; shift 2 ;;
        --vst3-name) vst3_name=$2; shift 2 ;;
        --lv2) lv2=$2; shift 2 ;;
        --lv2-uri) lv2_uri=$2; shift 2 ;;
        --params) params=$2; shift 2 ;;
        --latency) latency=$2; shift 2 ;;
        --lv2-params) lv2_params=$2; shift 2 ;;
        --lv2-latency) lv2_latency=$2; shift 2 ;;
        --no-compare) compare=0; shift ;;
        --tolerance) tolerance=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --input) given_input=$2; shift 2 ;;
        --set) settings=$2; shift 2 ;;
        --timeout) time_limit=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        --install) install=1; shift ;;
        -h|--help) usage; exit 0 ;;
        *) echo "check.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
[ -n "$params" ] || { echo "FAIL: no expected parameter names: build the tree ($contract) or pass --params" >&2; exit 1; }
lv2_params=${lv2_params:-$params}
lv2_latency=${lv2_latency:-$latency}

failures=()
fail() {
    echo "FAIL: $*"
    failures+=("$*")
}

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

if ! command -v ardour7-lua > /dev/null; then
    if [ "$install" != 1 ]; then
        echo "FAIL: ardour7-lua not found; install Debian's ardour or pass --install" >&2
        exit 1
    fi
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    install_start=$(now)
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends ardour > /dev/null
    echo "== installed ardour in $(elapsed "$install_start") s"
fi
SCANNER=/usr/lib/ardour7/ardour-vst3-scanner

# --- private environment ---------------------------------------------------------
WORK=$(mktemp -d "${TMPDIR:-/tmp}/brasko-ardour.XXXXXX")
if [ "$keep" = 1 ]; then
    trap 'echo "== work folder kept: $WORK"' EXIT
else
    trap 'rm -rf "$WORK"' EXIT
fi
export HOME=$WORK/home
export XDG_CONFIG_HOME=$HOME/.config
export XDG_CACHE_HOME=$HOME/.cache
export XDG_DATA_HOME=$HOME/.local/share
export VST3_PATH=$HOME/.vst3
export LV2_PATH=$HOME/.lv2
unset JACK_DEFAULT_SERVER ARDOUR_CONFIG_PATH ARDOUR_DATA_PATH
mkdir -p "$VST3_PATH" "$LV2_PATH" "$XDG_CONFIG_HOME/ardour7/export" "$WORK/runs"
cp "$HERE"/export/*.format "$HERE"/export/*.preset "$XDG_CONFIG_HOME/ardour7/export/"

total_start=$(now)
for format in $formats; do
    case "$format" in
        vst3)
            [ -d "$vst3" ] || { echo "FAIL: VST3 bundle not found: $vst3" >&2; exit 1; }
            cp -r "$vst3" "$VST3_PATH/"
            copy="$VST3_PATH/$(basename "$vst3")"
            # Ardour trusts a scan only if the module is strictly older than its cache
            # entry (whole seconds): a copy scanned in the same second is ignored.
            find "$copy" -exec touch -h -d "@$(( $(date +%s) - 60 ))" {} +
            # Ardour only loads VST3 modules its scanner has indexed into the cache.
            LD_LIBRARY_PATH=/usr/lib/ardour7 "$SCANNER" -q -f "$copy" \
                || { echo "FAIL: ardour-vst3-scanner rejected $vst3" >&2; exit 1; }
            ls "$XDG_CACHE_HOME"/ardour7/vst/*.v3i > /dev/null 2>&1 \
                || { echo "FAIL: the VST3 scan left no cache entry for $vst3" >&2; exit 1; }
            ;;
        lv2)
            [ -d "$lv2" ] || { echo "FAIL: LV2 bundle not found: $lv2" >&2; exit 1; }
            cp -r "$lv2" "$LV2_PATH/"
            ;;
        *) echo "check.sh: unknown format $format" >&2; exit 2 ;;
    esac
done

INPUT=$WORK/input.wav
if [ -n "$given_input" ]; then
    cp "$given_input" "$INPUT"
    reading=$(ardour7-lua "$HERE/comparar.lua" "$INPUT" "$INPUT" 2>&1 || true)
    input_samples=$(echo "$reading" | sed -n 's/^samples_a=//p')
    input_rate=$(echo "$reading" | sed -n 's/^rate=//p')
    [ -n "$input_samples" ] || { echo "FAIL: cannot read $given_input" >&2; exit 1; }
else
    ardour7-lua "$HERE/senal.lua" "$INPUT" "$seconds" > "$WORK/senal.log" 2>&1 \
        || { cat "$WORK/senal.log"; echo "FAIL: cannot write the input WAV" >&2; exit 1; }
    input_samples=$(sed -n 's/^input_samples=//p' "$WORK/senal.log")
    input_rate=$(sed -n 's/^input_rate=//p' "$WORK/senal.log")
fi

# --- helpers ---------------------------------------------------------------------
# value KEY LOG: the value of the last KEY=... line of a run's output.
value() { sed -n "s/^$1=//p" "$2" | tail -n 1; }

plugin_args() {
    case "$1" in
        vst3) echo "format=VST3"; echo "plugin=$vst3_name" ;;
        lv2) echo "format=LV2"; echo "plugin=$lv2_uri" ;;
    esac
}

# session FORMAT NAME [extra key=value...]: one ardour7-lua run; output in NAME.log,
# exit status in $status, wall time in $duration.
session() {
    local format=$1 name=$2; shift 2
    local args=()
    mapfile -t args < <(plugin_args "$format")
    local start
    start=$(now)
    status=0
    [ -n "$settings" ] && args+=("set=$settings")
    timeout -k 10 "$time_limit" ardour7-lua "$HERE/sesion.lua" "session=$WORK/runs/$name" \
        "input=$INPUT" "${args[@]}" "$@" > "$WORK/runs/$name.log" 2>&1 || status=$?
    duration=$(elapsed "$start")
}

sorted_names() { tr ',' '\n' | sed '/^$/d' | LC_ALL=C sort | paste -sd ',' -; }

# judge FORMAT RUN LOG: the verdict on one check run.
judge() {
    local format=$1 run=$2 log=$3
    local who="$format run $run"
    local expected_params expected_latency
    if [ "$format" = lv2 ]; then expected_params=$lv2_params; expected_latency=$lv2_latency
    else expected_params=$params; expected_latency=$latency; fi

    if [ "$status" = 124 ] || [ "$status" = 137 ]; then
        fail "$who: ardour7-lua did not finish within $time_limit s (log: $log)"; return
    fi
    if [ "$status" != 0 ]; then
        local problem
        problem=$(value error "$log")
        fail "$who: ardour7-lua exited with status $status${problem:+ ($problem)}"; return
    fi
    [ "$(value closed "$log")" = 1 ] || { fail "$who: the session was not closed"; return; }
    [ "$(value track_to_master "$log")" = 1 ] || fail "$who: the track is not connected to the master bus"

    local count names expected_count
    count=$(value params "$log")
    names=$(sed -n 's/^param\.[0-9]*=//p' "$log" | paste -sd ',' -)
    expected_count=$(echo "$expected_params" | tr ',' '\n' | sed '/^$/d' | wc -l)
    if [ "$count" != "$expected_count" ]; then
        fail "$who: $count parameters ($names), expected $expected_count ($expected_params)"
    elif [ "$(echo "$names" | sorted_names)" != "$(echo "$expected_params" | sorted_names)" ]; then
        fail "$who: parameters are ($names), expected ($expected_params)"
    fi

    local lat
    lat=$(value latency "$log")
    [ "$lat" = "$expected_latency" ] || fail "$who: latency $lat samples, expected $expected_latency"
    local route_latency latency_after
    route_latency=$(value route_latency "$log")
    [ "$route_latency" = "$expected_latency" ] || fail "$who: the track's latency is $route_latency samples, expected $expected_latency"
    latency_after=$(value latency_after_roll "$log")
    [ "$latency_after" = "$expected_latency" ] || fail "$who: latency after rolling is $latency_after samples, expected $expected_latency"

    local rolled
    rolled=$(value rolled_samples "$log")
    if [ -z "$rolled" ] || [ "$rolled" -lt "$input_samples" ]; then
        fail "$who: the transport rolled ${rolled:-0} samples, less than the region's $input_samples"
    fi
    local key peak
    for key in track_peak_db.1 track_peak_db.2 master_peak_db.1 master_peak_db.2; do
        peak=$(value "$key" "$log")
        if [ -z "$peak" ] || [ "$peak" = -inf ] || awk -v p="$peak" 'BEGIN { exit !(p < -60) }'; then
            fail "$who: no audio flowed (${key%%_peak*} channel ${key##*.} peaked at ${peak:-nothing} dBFS)"
        fi
    done
}

# --- check runs ------------------------------------------------------------------
declare -A statuses
for format in $formats; do
    statuses[$format]=""
    format_start=$(now)
    for ((i = 1; i <= runs; i++)); do
        session "$format" "$format-$i"
        statuses[$format]+="$status "
        log="$WORK/runs/$format-$i.log"
        echo "== $format run $i: exit $status, $duration s, params $(value params "$log") + host $(sed -n "s/^host_control=//p" "$log" | paste -sd , -), latency $(value latency "$log"), peaks $(value track_peak_db.1 "$log")/$(value track_peak_db.2 "$log") dBFS"
        judge "$format" "$i" "$log"
    done
    echo "== $format: $runs runs in $(elapsed "$format_start") s; exit statuses: ${statuses[$format]}"
done

# --- same sound: export through each format and compare --------------------------
if [ "$compare" = 1 ] && [ "$(echo $formats | wc -w)" -ge 2 ]; then
    # sesion.lua exports the region plus its default 0.25 s tail.
    exported_samples=$(awk -v n="$input_samples" -v r="$input_rate" 'BEGIN { print n + int(0.25 * r + 0.5) }')
    declare -A exported
    for format in $formats; do
        file="$WORK/exportado-$format.wav"
        # An export is only judged by its file, and only a missing or short file is
        # retried: the run may crash after writing it.
        for attempt in 1 2 3; do
            rm -f "$file"
            session "$format" "$format-export-$attempt" roll=0 "export=$file"
            review=$(ardour7-lua "$HERE/comparar.lua" "$INPUT" "$file" 1e9 0 2>&1 || true)
            length=$(echo "$review" | sed -n 's/^samples_b=//p')
            echo "== $format export try $attempt: exit $status, $duration s, ${length:-no} samples"
            [ "${length:-0}" = "$exported_samples" ] && break
        done
        if [ "${length:-0}" != "$exported_samples" ]; then
            fail "$format export: no complete file after 3 tries (${length:-no} samples, expected $exported_samples)"
            continue
        fi
        for c in 1 2; do
            peak=$(echo "$review" | sed -n "s/^peak_db_b.$c=//p")
            if [ "$peak" = -inf ] || awk -v p="$peak" 'BEGIN { exit !(p < -60) }'; then
                fail "$format export: channel $c is silent ($peak dBFS)"
            fi
        done
        exported[$format]=$file
    done
    set -- $formats
    if [ -n "${exported[$1]:-}" ] && [ -n "${exported[$2]:-}" ]; then
        result=$(ardour7-lua "$HERE/comparar.lua" "${exported[$1]}" "${exported[$2]}" "$tolerance" 2>&1) \
            && same=1 || same=0
        echo "$result" > "$WORK/comparacion.log"
        echo "== $1 vs $2 export: max difference $(echo "$result" | sed -n 's/^max_abs_diff=//p')" \
            "($(echo "$result" | sed -n 's/^max_abs_diff_db=//p') dB) at sample" \
            "$(echo "$result" | sed -n 's/^max_diff_at=//p'), best offset" \
            "$(echo "$result" | sed -n 's/^best_lag=//p') samples"
        if [ "$same" != 1 ]; then
            fail "$1 and $2 exports differ: $(echo "$result" | sed -n 's/^samples_over_tolerance=//p') samples beyond $tolerance, first at sample $(echo "$result" | sed -n 's/^first_over_tolerance=//p')"
        fi
    fi
fi

echo "== whole check: $(elapsed "$total_start") s"
if [ ${#failures[@]} -gt 0 ]; then
    echo "FAILED: ${#failures[@]} problem(s); first: ${failures[0]}"
    exit 1
fi
echo "PASSED: every Ardour run loaded, measured and closed as expected"
