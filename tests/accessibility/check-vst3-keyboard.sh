#!/usr/bin/env bash
# The built VST3's window in the host tool's window (brasko-host window: the module loaded
# by path, its view embedded as a host embeds it), driven by real key and mouse events
# (xdotool, XTEST) and read back from the screen: a click on the window's background
# changes no pixel; Tab puts the focus mark round the logo, in the palette's ink; eight
# more reach DRIVE, where Up turns the knob (its pixels change) and the mark has left the
# logo; Shift+Tab goes back to the "Clip" button. (The same as the in-process keyboard
# tests check, through the VST3 client's own window and focus handling.)
# Usage: tests/accessibility/check-vst3-keyboard.sh HOST_TOOL VST3_MODULE
set -uo pipefail

host_tool=$1
module=$2
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$(dirname "$0")/../../scripts/virtual-display.sh"
cleanup() {
    [ -n "${host_pid:-}" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null
    stop_virtual_display
    rm -rf "$work"
}
trap cleanup EXIT
start_virtual_display || { echo "FAIL: no Xvfb display could be started"; exit 1; }

"$host_tool" window --module "$module" --seconds 240 > "$work/host.log" 2>&1 &
host_pid=$!

# The host tool's window; the plug-in's own X window inside it is the one a click gives
# the focus to.
host_window=$(timeout 120 xdotool search --sync --onlyvisible --pid "$host_pid" 2>/dev/null | head -1)
[ -n "$host_window" ] || { cat "$work/host.log"; echo "FAIL: no window of the host tool appeared"; exit 1; }

shot() { xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$work/$1.png"; }

# Each step waits until the screen has stayed the same for a fifth of a second.
settle() {
    local before=""
    for _ in $(seq 200); do
        shot "$1"
        [ -n "$before" ] && cmp -s "$work/$1.png" "$before" && return 0
        before="$work/$1-before.png"; cp "$work/$1.png" "$before"
        sleep 0.2
    done
}

settle start
# The window's background, between the logo and the switches.
for _ in $(seq 50); do
    xdotool mousemove --window "$host_window" 450 50 click 1
    sleep 0.2
    plugin_window=$(xdotool getwindowfocus 2>/dev/null)
    [ -n "$plugin_window" ] && [ "$plugin_window" != "$host_window" ] && break
done
read -r x y < <(xdotool getwindowgeometry "$plugin_window" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
settle clicked
xdotool key Tab; settle logo
for _ in $(seq 8); do xdotool key Tab; sleep 0.05; done
settle drive-focused
xdotool key Up; settle drive-up
xdotool key shift+Tab; settle clip

result=$(/usr/bin/python3 - "$work" "${x:-0}" "${y:-0}" <<'PY'
import sys
from PIL import Image, ImageChops
work, ox, oy = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
shot = lambda name: Image.open(f"{work}/{name}.png").convert("RGB").crop((ox, oy, ox + 860, oy + 450))
diff = lambda a, b: ImageChops.difference(shot(a), shot(b))
def outside(d, area):
    """The pixels of a difference outside an area of the window: (how many, the largest step)."""
    n, top = 0, 0
    for yy in range(d.height):
        for xx in range(d.width):
            p = d.getpixel((xx, yy))
            if p != (0, 0, 0) and not (area[0] <= xx < area[2] and area[1] <= yy < area[3]):
                n, top = n + 1, max(top, *p)
    return n, top
ink = (0x1c, 0x1b, 0x1d)
inks = lambda name, area: sum(1 for p in shot(name).crop(area).getdata() if p == ink)
problems = []
logo, drive, clip = (20, 6, 238, 88), (296, 113, 564, 381), (207, 217, 265, 258)
if diff("start", "clicked").getbbox() is not None:
    problems.append(f"a click on the background changed the window's pixels at {diff('start', 'clicked').getbbox()}")
if outside(diff("clicked", "logo"), logo)[0] or inks("logo", logo) - inks("clicked", logo) < 300:
    problems.append(f"Tab did not put a ring of ink round the logo alone (changes at {diff('clicked', 'logo').getbbox()})")
# Where the mark was, the panels may come back a shade off in a few pixels: the
# framework's clipped repaints of a knob do not always match its first paint exactly.
n, top = outside(diff("clicked", "drive-focused"), drive)
if n > 30 or top > 24 or inks("drive-focused", drive) - inks("clicked", drive) < 300:
    problems.append(f"after nine Tabs the ring is not round DRIVE alone ({n} pixels off elsewhere, by up to {top})")
if diff("clicked", "drive-focused").crop(logo).getbbox() is not None:
    problems.append("the logo's mark stayed after Tab moved on")
if diff("drive-focused", "drive-up").crop((330, 217, 530, 277)).getbbox() is None:
    problems.append("Up on DRIVE did not change its value")
if inks("clip", clip) - inks("drive-up", clip) < 80 or inks("drive-up", drive) - inks("clip", drive) < 300:
    problems.append("Shift+Tab did not move the ring from DRIVE to Clip")
print("|".join(problems))
PY
)
if [ -n "$result" ]; then
    IFS='|' read -r -a parts <<<"$result"
    for problem in "${parts[@]}"; do fail "$problem"; done
fi

if [ $failures -gt 0 ]; then
    echo "FAILED: $failures problem(s)"
    exit 1
fi
echo "PASSED"
