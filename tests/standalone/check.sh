#!/usr/bin/env bash
# The standalone app on a machine with no sound card, in a real X server (Xvfb): it
# starts, says why there is no sound in one line on the terminal and in a notice in its
# window, shows the plug-in's window exactly as a host shows it, has the logo as its
# window icon, and quits with status 0 on SIGTERM and on Ctrl-C (SIGINT). Its state
# dialogs, driven from its menu with real pointer and key events: a state is saved with
# the app's extension, saving over it asks first, and loading a file that is not a state
# says so. The window's picture is kept in OUT_DIR (standalone-no-device.png) when given.
# Usage: tests/standalone/check.sh APP HOST_TOOL VST3_MODULE [OUT_DIR]
set -uo pipefail

app=$1
host_tool=$2
module=$3
out_dir=${4:-}
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$(dirname "$0")/../../scripts/virtual-display.sh"
cleanup() {
    [ -n "${app_pid:-}" ] && kill -9 "$app_pid" 2>/dev/null
    stop_virtual_display
    rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display || { echo "FAIL: no Xvfb display could be started"; exit 1; }

# One run of the app in a fresh home (no saved settings): waits for its window, then
# sends the signal and returns the exit status.
run_app() {
    local signal=$1 home="$work/home-$1"
    mkdir -p "$home"
    HOME=$home "$app" > "$work/out-$signal.txt" 2> "$work/err-$signal.txt" &
    app_pid=$!
    # Each wait is for the event itself, within a deadline a loaded machine meets.
    window=$(timeout 300 xdotool search --sync --name '^Brasko 808$' 2>/dev/null | head -1)
    [ -n "$window" ] || fail "no window named \"Brasko 808\" appeared ($signal run)"
    xdotool mousemove 1 1
    if [ "$signal" = TERM ]; then
        # The picture once the window has painted and stays the same over a quarter of a
        # second (some eight of its refresh ticks), and its icon once it has one.
        local before=""
        for _ in $(seq 1200); do
            xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$work/screen.png"
            [ -n "$before" ] && cmp -s "$before" "$work/screen.png" && break
            before="$work/screen-before.png"
            cp "$work/screen.png" "$before"
            sleep 0.25
        done
        for _ in $(seq 1200); do
            xprop -id "$window" _NET_WM_ICON > "$work/icon.txt" 2>&1 && grep -q '=' "$work/icon.txt" && break
            sleep 0.25
        done
    fi
    kill -"$signal" "$app_pid"
    local status=0
    for _ in $(seq 3000); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app_pid" 2>/dev/null; then
        fail "the app did not quit within 5 minutes of SIG$signal"
        kill -9 "$app_pid"
    fi
    wait "$app_pid"; status=$?
    app_pid=""
    [ $status = 0 ] || fail "the app quit with status $status on SIG$signal"
}

run_app TERM
run_app INT

# Waits for a window of that exact name, then presses KEY with the pointer over it (with
# no window manager, keys go to the window under the pointer).
press_in() {
    local name=$1 key=$2 found
    found=$(timeout 120 xdotool search --sync --name "^$name\$" 2>/dev/null | head -1)
    [ -n "$found" ] || { fail "no window named \"$name\" appeared"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$found")"
    xdotool mousemove $((X + 100)) $((Y + 100)); sleep 0.3; xdotool key "$key"
}

# Opens the menu behind "Opciones" and picks the item STEPS below the first.
pick_from_menu() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + 40)) $((Y + 12)) click 1; sleep 0.5
    xdotool mousemove $((X + 60)) $((Y + 40)); sleep 0.3
    for _ in $(seq "$1"); do xdotool key Down; sleep 0.1; done
    xdotool key Return
}

run_dialogs() {
    local home="$work/home-dialogs" state
    mkdir -p "$home"
    HOME=$home "$app" > /dev/null 2> "$work/err-dialogs.txt" &
    app_pid=$!
    window=$(timeout 300 xdotool search --sync --name '^Brasko 808$' 2>/dev/null | head -1)
    [ -n "$window" ] || { fail "no window for the dialogs' run"; return; }
    # A fresh home has no documents folder: the first state goes into the home folder.
    state="$home/estado.brasko808"
    pick_from_menu 1 && press_in "Guardar el estado" Return
    for _ in $(seq 600); do [ -s "$state" ] && break; sleep 0.1; done
    grep -aq "BRASKO808" "$state" 2>/dev/null || fail "no state saved as $state: $(ls "$home")"
    pick_from_menu 1 && press_in "Guardar el estado" Return && press_in "El archivo ya existe" Escape
    echo "hola" > "$state"
    pick_from_menu 2 && press_in "Cargar un estado guardado" Return && press_in "No es un estado de Brasko 808" Return
    kill -TERM "$app_pid"
    for _ in $(seq 3000); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    wait "$app_pid" || fail "the app quit with status $? after its dialogs"
    app_pid=""
}
run_dialogs

# No sound card here: the app says so on stderr instead of failing, in one line of its
# own (libjack's messages about a missing server are kept off the terminal).
no_card=0
grep -q '[0-9]' /proc/asound/cards 2>/dev/null || no_card=1
if [ $no_card = 1 ]; then
    grep -q "no audio device could be opened" "$work/err-TERM.txt" \
        || fail "no message about the missing audio device on stderr: $(cat "$work/err-TERM.txt")"
    lines=$(grep -c '' "$work/err-TERM.txt")
    [ "$lines" = 1 ] || fail "$lines lines on stderr, expected our one line: $(cat "$work/err-TERM.txt")"
fi

# The logo as the window's icon: a square picture, not blank.
head -1 "$work/icon.txt" | grep -q "Icon (128 x 128)" || fail "no 128 x 128 window icon: $(head -1 "$work/icon.txt")"
drawn=$(tail -n +2 "$work/icon.txt" | tr -d ' \t\n' | wc -c)
[ "$drawn" -gt 1000 ] || fail "the window icon is nearly empty ($drawn drawn pixels)"

# The window shows the plug-in's editor exactly as a host shows it.
"$host_tool" snapshot "$work/editor.png" --module "$module" > /dev/null 2> "$work/snapshot.err" \
    || fail "brasko-host snapshot failed: $(cat "$work/snapshot.err")"
# Above the editor, with no sound card, the notice: the palette's cream with the red dot
# of "no sound", as wide as the editor and 40 pixels high.
match=$(/usr/bin/python3 - "$work/screen.png" "$work/editor.png" "$no_card" "${out_dir:-}" <<'PY'
import sys
from PIL import Image, ImageChops
screen = Image.open(sys.argv[1]).convert("RGB")
editor = Image.open(sys.argv[2]).convert("RGB")
no_card, out_dir = sys.argv[3] == "1", sys.argv[4]
w, h = editor.size
# The editor sits under the window's title bar and notice; look for it where it can be.
anchor = editor.getpixel((0, 0))
found = None
for y in range(0, screen.height - h + 1):
    for x in range(0, screen.width - w + 1):
        if screen.getpixel((x, y)) != anchor:
            continue
        if ImageChops.difference(screen.crop((x, y, x + w, y + h)), editor).getbbox() is None:
            found = (x, y)
            break
    if found:
        break
if not found:
    print("none")
    sys.exit(0)
x, y = found
problems = []
if no_card:
    notice = screen.crop((x, y - 40, x + w, y))
    cream = (0xed, 0xea, 0xe2)
    share = sum(1 for p in notice.getdata() if p == cream) / (w * 40)
    if share < 0.75:
        problems.append(f"the 40 rows above the editor are not the notice (cream share {share:.2f})")
    dot = screen.getpixel((x + 20, y - 20))
    if not (dot[0] > 200 and dot[1] < 120 and dot[2] < 100):
        problems.append(f"no red dot in the notice: {dot}")
    ink = sum(1 for p in notice.crop((100, 8, 650, 32)).getdata() if max(p) < 120)
    if ink < 300:
        problems.append(f"no text in the notice ({ink} dark pixels)")
if out_dir:
    # The window from its title bar down: title bar, notice, editor.
    top = max(0, y - 40 - 26)
    screen.crop((x, top, x + w, y + h)).save(f"{out_dir}/standalone-no-device.png")
print(f"{x},{y}" + "".join(f"|{p}" for p in problems))
PY
)
[ "$match" != none ] || fail "the app's window does not show the plug-in's editor pixel for pixel"
IFS='|' read -r -a parts <<<"$match"
echo "editor found in the app's window at ${parts[0]}"
for problem in "${parts[@]:1}"; do fail "$problem"; done

if [ $failures -gt 0 ]; then
    echo "FAILED: $failures problem(s)"
    exit 1
fi
echo "PASSED"
