#!/usr/bin/env bash
# The README's picture (docs/ventana.png) is the window the built module draws at the
# default settings with no audio, pixel for pixel. The LV2 bundle's window opens too.
# The window is taken through the host tool's snapshot (the module loaded by path, its
# real window on an X server, captured from the screen) rather than painted in-process:
# that is what a host shows, and the standalone test shows it equals the app's window.
# It is deterministic: the fonts and the logo are compiled in, nothing moves without
# audio, and the framework's software renderer draws it. So the comparison is exact:
# no pixel may differ.
# Usage: tests/docs/check-picture.sh HOST_TOOL VST3_MODULE LV2_BUNDLE PICTURE
set -uo pipefail

host_tool=$1
vst3=$2
lv2=$3
picture=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for format in vst3 lv2; do
    module=$vst3
    [ $format = lv2 ] && module=$lv2
    "$host_tool" snapshot "$work/$format.png" --module "$module" > /dev/null 2> "$work/$format.err" \
        || fail "brasko-host snapshot through the $format failed: $(cat "$work/$format.err")"
done

compare() {
    /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
from PIL import Image, ImageChops
a = Image.open(sys.argv[1]).convert("RGBA")
b = Image.open(sys.argv[2]).convert("RGBA")
if a.size != b.size:
    print(f"sizes differ: {a.size[0]} x {a.size[1]} against {b.size[0]} x {b.size[1]}")
    sys.exit(1)
diff = ImageChops.difference(a, b)
bbox = ImageChops.difference(a.convert("RGB"), b.convert("RGB")).getbbox()
count = sum(1 for p in diff.getdata() if p != (0, 0, 0, 0))
if count:
    print(f"{count} pixels differ, within {bbox}")
    sys.exit(1)
PY
}

if [ -f "$work/vst3.png" ]; then
    result=$(compare "$picture" "$work/vst3.png") \
        || fail "$(basename "$picture") is not the window the module draws: $result.
      Redraw it with: bash scripts/readme-picture.sh"
fi
# The LV2's window comes through the bundle's own UI entry point, which hands the
# framework its instance: it opens at the editor's size and the editor is in it. Its
# pixels are not compared: with the framework's LV2 client and its LV2 hosting in one
# process, the window sometimes stays unpainted after its first pixel (a race between
# the client's message thread and the host's idle calls; it grows with the time between
# creating the plug-in and opening its window, with the previous bundle as with this one).
if [ -f "$work/vst3.png" ] && [ -f "$work/lv2.png" ]; then
    result=$(/usr/bin/python3 - "$work/vst3.png" "$work/lv2.png" <<'PY'
import sys
from PIL import Image
a = Image.open(sys.argv[1]).convert("RGB")
b = Image.open(sys.argv[2]).convert("RGB")
if a.size != b.size or a.getpixel((0, 0)) != b.getpixel((0, 0)):
    print(f"{b.size[0]} x {b.size[1]}, first pixel {b.getpixel((0, 0))}; the VST3's: {a.size[0]} x {a.size[1]}, {a.getpixel((0, 0))}")
    sys.exit(1)
PY
) || fail "the LV2's window is not the editor's: $result"
fi

if [ $failures -gt 0 ]; then
    echo "FAILED: $failures problem(s)"
    exit 1
fi
echo "PASSED"
