#!/usr/bin/env bash
# The built LV2 bundle as Debian's own LV2 tools see it: lilv's lv2ls and lv2info, the
# Turtle read back as triples by sordi, and lv2_validate (with sord_validate).
# Usage: tests/lv2/check.sh BUNDLE.lv2 URI CONTRACT.txt
# (CONTRACT.txt: the parameter contract, id|name|minimum|maximum|default|unit|..., written by
# the build from tests/common/ContratoParametros.h)
set -uo pipefail

bundle=$1
uri=$2
contract=$3
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export LV2_PATH
LV2_PATH=$(dirname "$bundle")

# lv2ls lists the plug-in under its own URI, once.
listed=$(lv2ls)
[ "$listed" = "$uri" ] || fail "lv2ls lists \"$listed\", expected exactly $uri"

# lv2info: the plug-in, its maker and its latency port.
info=$(lv2info "$uri" 2>&1)
grep -q "^	Name: *Brasko 808$" <<<"$info" || fail "lv2info shows no name \"Brasko 808\""
grep -q "^	Author: *Verdascor Studios$" <<<"$info" || fail "lv2info shows no author \"Verdascor Studios\""
grep -q "^	Has latency: *yes, reported by port" <<<"$info" || fail "lv2info shows no latency port"
grep -q "Author Email" <<<"$info" && fail "lv2info shows an author e-mail: $(grep 'Author Email' <<<"$info")"
grep -q "Symbol: *latency" <<<"$info" || fail "lv2info lists no port with symbol latency"

# lv2info files it under distortion when LV2's core bundle (core.lv2, where the plug-in
# classes are defined) is on the path beside ours.
with_core=$(mktemp -d)
ln -s "$(cd "$bundle" && pwd)" "$with_core/$(basename "$bundle")"
ln -s /usr/lib/lv2/core.lv2 "$with_core/core.lv2"
class=$(LV2_PATH=$with_core lv2info "$uri" 2>&1 | sed -n 's/^\tClass: *//p')
rm -rf "$with_core"
[ "$class" = "Distortion Plugin" ] || fail "lv2info gives the class \"$class\", expected \"Distortion Plugin\""

# A description of its own in Spanish and English, not the name again.
descriptions=$(sordi -i turtle -o ntriples "$bundle/dsp.ttl" "$uri" 2>/dev/null \
               | grep -F "<$uri> <http://usefulinc.com/ns/doap#description>")
grep -q '"Saturaci[^ ]*n para 808, [^"]\{80,\}" \.$' <<<"$descriptions" || fail "no Spanish doap:description: $descriptions"
grep -q '"Saturation for 808s, [^"]\{80,\}"@en' <<<"$descriptions" || fail "no English doap:description: $descriptions"

# Every preset in the bundle has a label a host can show.
all_triples=$(for f in "$bundle"/*.ttl; do sordi -i turtle -o ntriples "$f" "$uri" 2>/dev/null; done)
for preset in $(grep -F "<http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://lv2plug.in/ns/ext/presets#Preset>" \
                <<<"$all_triples" | cut -d' ' -f1); do
    grep -qE "^$preset <http://www.w3.org/2000/01/rdf-schema#label> \"[^\"]+\"" <<<"$all_triples" \
        || fail "preset $preset has no label"
done

# The six parameters, as triples: patch:writable, label, range, default, unit.
triples=$(sordi -i turtle -o ntriples "$bundle/dsp.ttl" "$uri" 2>/dev/null)
has() { grep -qF -- "$1" <<<"$triples"; }
lv2=http://lv2plug.in/ns/lv2core
while IFS='|' read -r id label min max default unit _; do
    p="<$uri:$id>"
    has "<$uri> <http://lv2plug.in/ns/ext/patch#writable> $p ." || fail "$id is not a writable patch parameter"
    has "$p <http://www.w3.org/2000/01/rdf-schema#label> \"$label\" ." || fail "$id has no label \"$label\""
    has "$p <$lv2#minimum> \"$min\"" || fail "$id has no minimum $min"
    has "$p <$lv2#maximum> \"$max\"" || fail "$id has no maximum $max"
    has "$p <$lv2#default> \"$default\"" || fail "$id has no default $default"
    if [ -n "$unit" ]; then
        has "$p <http://lv2plug.in/ns/extensions/units#unit> <http://lv2plug.in/ns/extensions/units#$unit> ." \
            || fail "$id has no unit $unit"
    fi
done < "$contract"
count=$(grep -c "<http://lv2plug.in/ns/ext/patch#writable>" <<<"$triples")
expected=$(grep -c . "$contract")
[ "$count" = "$expected" ] || fail "$count writable parameters, expected $expected"

# lv2_validate: no error beyond the framework generator's known ones. It splits paths at
# spaces, so it reads a copy.
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$bundle"/*.ttl "$copy/"
report=$(cd "$copy" && lv2_validate manifest.ttl dsp.ttl ui.ttl 2>&1)
found=$(grep -A3 '^error' <<<"$report" | grep -v '^--' | paste - - - - | sed 's/\t */ | /g' \
        | sed -e "s#$uri#URI#g" -e 's/\bb[0-9][0-9]*\b/_/g' | sort)
known=$(grep -v '^#' "$here/known-validation-errors.txt" | sort)
new=$(comm -23 <(echo "$found") <(echo "$known"))
[ -z "$new" ] || fail "lv2_validate reports new errors:
$new"
echo "lv2_validate: $(tail -1 <<<"$report")"

if [ $failures -gt 0 ]; then
    echo "FAILED: $failures problem(s)"
    exit 1
fi
echo "PASSED"
