#!/usr/bin/env bash
# The README's first picture (docs/ventana-demo.png) is the window the built module draws
# once the built-in demo has played through it, pixel for pixel: the IN and OUT meters and
# the compensation readout lit with the demo's last block.
# It is as deterministic as the picture at rest (tests/docs/check-picture.sh): the demo is
# rendered offline before the window opens, from fixed samples that every instruction-set
# path processes to the same samples, so the window's readings are the same on every run;
# with no audio after it nothing moves, and the snapshot is taken once the window no
# longer changes. So the comparison is exact: no pixel may differ.
# Usage: tests/docs/check-picture-demo.sh HOST_TOOL VST3_MODULE PICTURE
set -uo pipefail

host_tool=$1
vst3=$2
picture=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$host_tool" snapshot "$work/demo.png" --module "$vst3" --demo > /dev/null 2> "$work/err"; then
    echo "FAIL: brasko-host snapshot --demo failed: $(cat "$work/err")"
    exit 1
fi

if ! result=$(/usr/bin/python3 - "$picture" "$work/demo.png" <<'PY'
import sys
from PIL import Image, ImageChops
a = Image.open(sys.argv[1]).convert("RGBA")
b = Image.open(sys.argv[2]).convert("RGBA")
if a.size != b.size:
    print(f"sizes differ: {a.size[0]} x {a.size[1]} against {b.size[0]} x {b.size[1]}")
    sys.exit(1)
diff = ImageChops.difference(a, b)
count = sum(1 for p in diff.getdata() if p != (0, 0, 0, 0))
if count:
    print(f"{count} pixels differ, within {ImageChops.difference(a.convert('RGB'), b.convert('RGB')).getbbox()}")
    sys.exit(1)
PY
); then
    echo "FAIL: $(basename "$picture") is not the window the module draws after the demo: $result."
    echo "      Redraw it with: bash scripts/readme-picture.sh"
    exit 1
fi
echo "PASSED: $(basename "$picture") is the window after the demo, pixel for pixel"
