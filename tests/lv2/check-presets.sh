#!/usr/bin/env bash
# The presets' LV2 bundle as real LV2 hosts see it: lv2info lists every preset under the
# plug-in, and jalv (a JACK host, on a JACK server of its own with the dummy driver) lists
# them by URI and label and loads one.
# Usage: tests/lv2/check-presets.sh PLUGIN.lv2 PRESETS.lv2 URI NAMES.txt
# (NAMES.txt: the presets' names, one a line, as the build wrote them from the preset table)
set -uo pipefail

bundle=$1
presets=$2
uri=$3
mapfile -t names < "$4"
[ ${#names[@]} -gt 0 ] || { echo "FAIL: no preset names in $4"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
log=$(mktemp)
server="brasko-presets-$$"
cleanup() {
    [ -n "${jack_pid:-}" ] && kill "$jack_pid" 2> /dev/null && wait "$jack_pid" 2> /dev/null
    rm -rf "$work" "$log"
}
trap cleanup EXIT
ln -s "$(cd "$bundle" && pwd)" "$work/$(basename "$bundle")"
ln -s "$(cd "$presets" && pwd)" "$work/$(basename "$presets")"
export LV2_PATH=$work

info=$(lv2info "$uri" 2>&1)
for name in "${names[@]}"; do
    grep -qxF "	         $name" <<<"$info" || fail "lv2info does not list the preset \"$name\""
done

export JACK_DEFAULT_SERVER=$server JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -n "$server" -d dummy -r 48000 -p 512 > "$log" 2>&1 &
jack_pid=$!
for _ in $(seq 1 100); do
    jack_lsp > /dev/null 2>&1 && break
    sleep 0.1
done

first=$(sed -n 's/^<\([^>]*\/presets\/[^>]*\)>$/\1/p' "$presets/manifest.ttl" | head -1)
listing=$( { echo presets; sleep 2; echo "preset $first"; sleep 1; } | timeout 60 jalv "$uri" 2>&1)
for name in "${names[@]}"; do
    grep -qE "^(> )?$uri/presets/[a-z0-9-]+ \($name\)$" <<<"$listing" || fail "jalv does not list the preset \"$name\""
done
grep -q "Exiting" <<<"$listing" || fail "jalv did not run the plug-in: $listing"
grep -qiE "error|failed|unable" <<<"$listing" && fail "jalv reports: $(grep -iE 'error|failed|unable' <<<"$listing")"

[ $failures -eq 0 ] && echo "presets: ${#names[@]} listed by lv2info and by jalv, one loaded in jalv"
exit $((failures > 0))
