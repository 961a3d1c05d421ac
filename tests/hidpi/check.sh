#!/usr/bin/env bash
# The window at the scales of HiDPI screens through each built format, as a host scales
# it (brasko-host snapshot --scale: the VST3 view's content scale factor, the LV2 UI's
# ui:scaleFactor, the CLAP GUI's scale), each against the same format at scale 1 with
# tests/common/ventanas.py --scale: the size, every text's place, the logo's sharpness.
# Usage: tests/hidpi/check.sh HOST_TOOL MODULE...
set -uo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
host=$1; shift
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
fallos=0

for modulo in "$@"; do
    nombre=$(basename "$modulo")
    formato=${nombre##*.}
    if ! "$host" snapshot "$trabajo/$formato-1.png" --module "$modulo" --demo > "$trabajo/log" 2>&1; then
        cat "$trabajo/log"; echo "FAIL: $formato snapshot at scale 1"; fallos=$((fallos + 1)); continue
    fi
    for escala in 1.25 1.5 2; do
        echo "-- $formato at scale $escala"
        if ! "$host" snapshot "$trabajo/$formato-$escala.png" --module "$modulo" --demo --scale "$escala" \
                > "$trabajo/log" 2>&1; then
            cat "$trabajo/log"; echo "FAIL: $formato snapshot at scale $escala"; fallos=$((fallos + 1)); continue
        fi
        /usr/bin/python3 "$aqui/../common/ventanas.py" "$trabajo/$formato-1.png" "$trabajo/$formato-$escala.png" \
            "$formato at 1" "$formato at $escala" --scale "$escala" || fallos=$((fallos + 1))
    done
done

[ $fallos -eq 0 ] || { echo "FAIL: $fallos check(s)"; exit 1; }
