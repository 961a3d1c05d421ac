#!/usr/bin/env bash
# Audacity (Debian's, 3.2) with the built LV2, under Xvfb with a home of its own: its
# start-up check must list the plug-in as valid, and applying it to a tone through
# Audacity's scripting pipe must give the host tool's rendering of the same tone. Each
# start ends the way a user would end it (the Quit shortcut, or the scripting Exit
# command) and must exit cleanly: an Audacity ended with a signal leaves its autosave
# behind, and its next start then waits in the crash-recovery dialog.
# Not part of ctest (it takes a quarter of a minute, twice that on a loaded machine, and
# Audacity's start-up dialogs vary); run it by hand after a change to the LV2 (it needs
# Audacity, Xvfb and xdotool):
#   bash tests/audacity/check.sh [BUILD_DIR]
# It waits for what Audacity does, not for a set time: each wait gives up after
# BRASKO_AUDACITY_TIMEOUT seconds (300 by default, for a loaded machine).
# The exported dry and processed tones stay in BUILD_DIR/test-output/audacity.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
source "$(dirname "$0")/../../scripts/virtual-display.sh"
set +e
build=${1:-$BUILD}
command -v audacity > /dev/null || { echo "Audacity is not installed (apt-get install audacity)"; exit 2; }
command -v xdotool > /dev/null || { echo "xdotool is not installed (apt-get install xdotool)"; exit 2; }
load_artefacts "$build"
limit=${BRASKO_AUDACITY_TIMEOUT:-300}
export BRASKO_DISPLAY_TIMEOUT=${BRASKO_DISPLAY_TIMEOUT:-$limit}
work=$(mktemp -d)
out="$build/test-output/audacity"
mkdir -p "$out" "$work/home/.config/audacity" "$work/lv2" "$work/tmp"
rm -f "$out/dry.wav" "$out/wet.wav" "$out/reference.wav"   # a failed run must not compare the last one's
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cleanup() {
    # Only reached with Audacity still running when the script itself was interrupted.
    if [ -n "${audacity_pid:-}" ]; then
        kill "$audacity_pid" 2>/dev/null
        wait "$audacity_pid" 2>/dev/null
    fi
    # A killed Audacity leaves its scripting pipes behind.
    rm -f "/tmp/audacity_script_pipe.to.$(id -u)" "/tmp/audacity_script_pipe.from.$(id -u)"
    stop_virtual_display
    rm -rf "$work"
}
trap cleanup EXIT

cp -r "$BRASKO_LV2_BUILT" "$work/lv2/"
start_virtual_display || { echo "FAIL: no Xvfb display"; exit 1; }

# Audacity's settings: the scripting module enabled or not, without asking; English,
# whatever the machine's language, for the window titles waited for; and an empty
# project closed without the prompt to save it, which the scripting pipe could not answer.
module=/usr/lib/audacity/modules/mod-script-pipe.so
settings() {
    cat > "$work/home/.config/audacity/audacity.cfg" <<CFG
[Module]
mod-script-pipe=$1
[ModulePath]
mod-script-pipe=$module
[ModuleDateTime]
mod-script-pipe=$(date -r "$module" +%Y-%m-%dT%H:%M:%S)
[Directories]
TempDir=$work/tmp
[Locale]
Language=en
[GUI]
EmptyCanBeDirty=0
CFG
}
start_audacity() {
    HOME="$work/home" LV2_PATH="$work/lv2" audacity >> "$work/audacity.log" 2>&1 &
    audacity_pid=$!
    main_window=""
}
running() { [ -n "${audacity_pid:-}" ] && kill -0 "$audacity_pid" 2>/dev/null; }
window_of_audacity() { xdotool search --all --onlyvisible --pid "$audacity_pid" --name "^$1\$" 2>/dev/null | head -1; }
visible_windows() {
    xdotool search --onlyvisible --pid "$audacity_pid" --name '.' 2>/dev/null | while read -r w; do
        printf '"%s" ' "$(xdotool getwindowname "$w" 2>/dev/null)"
    done
}

# Waits for Audacity to have finished starting, and sets main_window. Its welcome dialog
# (always shown in a home of its own) is the last thing it opens as it starts, after the
# plug-in check and the main window; a key or a scripting command handled before then
# finds it half set up (a command sent that early comes back with an empty answer, and
# Audacity may go on to its crash report).
wait_until_started() {
    local deadline=$((SECONDS + limit))
    while running && [ $SECONDS -lt $deadline ]; do
        if [ -n "$(window_of_audacity "Welcome to Audacity!")" ]; then
            main_window=$(window_of_audacity Audacity)
            [ -n "$main_window" ] && return 0
        fi
        sleep 0.1
    done
    if running; then
        fail "Audacity did not finish starting within $limit s (its windows: $(visible_windows))"
    else
        fail "Audacity ended while starting: $(tail -3 "$work/audacity.log")"
    fi
    return 1
}

# stop_audacity HOW: ends Audacity, waits for it to exit and checks that it exited
# cleanly. HOW is "keyboard" (its Quit shortcut, as a user would press it), "asked" (its
# scripting Exit command has been answered) or "signal" (it cannot be asked: it did not
# finish starting). One that has not exited within the limit is ended with a signal, and
# that is a failure.
stop_audacity() {
    local how=$1 deadline=$((SECONDS + limit)) status
    [ "$how" = signal ] && deadline=$SECONDS
    while running && [ $SECONDS -lt $deadline ]; do
        # XTEST hands the key to whichever window has the focus, so the main window is
        # focused first, and again, the key with it, whenever something else has taken the
        # focus before Audacity has gone (a second Quit while it quits does nothing).
        # --sync waits for the focus with no limit of its own.
        if [ "$how" = keyboard ] && [ "$(xdotool getwindowfocus 2>/dev/null)" != "$main_window" ]; then
            timeout 10 xdotool windowfocus --sync "$main_window" key ctrl+q > /dev/null 2>&1
        fi
        sleep 0.1
    done
    if running; then
        [ "$how" = signal ] || fail "Audacity did not exit within $limit s (its windows: $(visible_windows)); ended with a signal"
        kill "$audacity_pid" 2>/dev/null
    fi
    wait "$audacity_pid" 2>/dev/null
    status=$?
    audacity_pid=""
    [ $status = 0 ] || [ "$how" = signal ] || fail "Audacity exited with status $status: $(tail -3 "$work/audacity.log")"
}

pipe=/tmp/audacity_script_pipe.to.$(id -u)
if [ -e "$pipe" ]; then
    pgrep -u "$(id -u)" -x audacity > /dev/null && { echo "FAIL: another Audacity holds $pipe"; exit 1; }
    rm -f "$pipe" "/tmp/audacity_script_pipe.from.$(id -u)"   # left by an Audacity that was killed
fi

# First start: Audacity checks the new plug-in in a process of its own, which would
# take over the scripting pipe, so the module stays off; its verdict is in the registry.
# Audacity rewrites the registry in place several times while it starts, so it is read
# only once Audacity has exited.
settings 0
start_audacity
if wait_until_started; then stop_audacity keyboard; else stop_audacity signal; fi
registry="$work/home/.config/audacity/pluginregistry.cfg"
entry=$(grep -A8 "^Path=$BRASKO_LV2_URI\$" "$registry" 2>/dev/null)
grep -q "^Valid=1$" <<<"$entry" || fail "Audacity's registry does not hold the plug-in as valid: ${entry:-no entry}"
grep -q "^Enabled=1$" <<<"$entry" || fail "Audacity's registry does not hold the plug-in as enabled: ${entry:-no entry}"

# Second start, with the scripting pipe: the plug-in applied to a tone. The pipe is there
# from early on, but it is used only once Audacity has finished starting.
rm -f "$pipe" "/tmp/audacity_script_pipe.from.$(id -u)"
settings 1
start_audacity
how=signal
if wait_until_started; then
    how=keyboard
    deadline=$((SECONDS + limit))
    while [ ! -p "$pipe" ] && running && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    if [ ! -p "$pipe" ]; then
        fail "Audacity's scripting pipe did not appear within $limit s"
    else
        /usr/bin/python3 -u - "$out" "$limit" > "$work/script.log" 2>&1 <<'PY'
import os, signal, sys
out, limit = sys.argv[1], int(sys.argv[2])
uid = os.getuid()
pipes = None
class NoAnswer(Exception):
    pass
def no_answer(*_):
    raise NoAnswer()
signal.signal(signal.SIGALRM, no_answer)
def connect():
    # Should Audacity close its end, the pipes are opened again and the command sent again.
    global pipes
    pipes = (open(f"/tmp/audacity_script_pipe.to.{uid}", "w"), open(f"/tmp/audacity_script_pipe.from.{uid}"))
def ask(command):
    # An answer may start with an empty line (a menu command's own output); the empty line
    # after its "BatchCommand finished" line ends it. None when the pipe was closed.
    global pipes
    if pipes is None:
        connect()
    to, back = pipes
    try:
        to.write(command + "\n"); to.flush()
    except BrokenPipeError:
        pipes = None
        return None
    reply = ""
    while True:
        line = back.readline()
        if line == "":
            pipes = None
            return None
        if line == "\n" and "BatchCommand finished" in reply:
            return reply
        reply += line
def send(command):
    # Each answer waited for up to the limit: a blocked read or open is cut short by the alarm.
    signal.alarm(limit)
    try:
        reply = None
        while reply is None:
            reply = ask(command)
    except NoAnswer:
        print(f"no answer to {command} within {limit} s"); sys.exit(1)
    finally:
        signal.alarm(0)
    print(f">> {command}\n{reply}")
    return reply
passed = False
commands = send("GetInfo: Type=Commands Format=Brief")
if '"Brasko808"' not in commands:
    print("NOT LISTED")
else:
    for c in ["NewStereoTrack:", "SelectTime: Start=0 End=4", "SelectTracks: Track=0 TrackCount=1 Mode=Set",
              "Tone: Frequency=55 Amplitude=0.8 Waveform=Sine", f"Export2: Filename={out}/dry.wav NumChannels=2",
              "Brasko808:", f"Export2: Filename={out}/wet.wav NumChannels=2"]:
        reply = send(c)
        if "BatchCommand finished: OK" not in reply:
            print(f"FAILED: {c} ({' '.join(reply.split())})")
            break
    else:
        passed = True
# Whatever happened, Audacity is left as a user would leave it: the project emptied, so
# that quitting asks nothing, then its Exit command.
for c in ["SelectAll:", "RemoveTracks:", "Exit:"]:
    send(c)
sys.exit(0 if passed else 1)
PY
        [ $? = 0 ] || fail "Audacity's script: $(grep -E '^(FAILED|NOT LISTED|no answer)' "$work/script.log")"
        # Its Quit shortcut when the Exit command went unanswered.
        grep -q "^>> Exit:" "$work/script.log" && how=asked
    fi
fi
stop_audacity $how


# The processed tone against the plug-in's own rendering of the dry one by the host tool
# (through the same LV2, latency kept): the same sound, and the offset between the two
# says whether Audacity removed the plug-in's latency.
if [ -f "$out/wet.wav" ]; then
    "$BRASKO_HOST_BUILT" render "$out/dry.wav" "$out/reference.wav" --module "$BRASKO_LV2_BUILT" \
        --block 8192 --keep-latency > "$work/render.log" 2>&1 || fail "brasko-host render: $(cat "$work/render.log")"
    /usr/bin/python3 - "$out/dry.wav" "$out/wet.wav" "$out/reference.wav" <<'PY' || fail "the processed tone is not the plug-in's"
import sys, struct, math
def read(path):
    data = open(path, "rb").read(); i = 12
    while i < len(data):
        kind, size = data[i:i + 4], struct.unpack("<I", data[i + 4:i + 8])[0]
        body = data[i + 8:i + 8 + size]
        if kind == b"fmt ":
            channels, bits = struct.unpack("<H", body[2:4])[0], struct.unpack("<H", body[14:16])[0]
        if kind == b"data":
            samples = body
        i += 8 + size + (size & 1)
    if bits == 16:
        values = [x / 32768 for x in struct.unpack(f"<{len(samples) // 2}h", samples)]
    else:
        values = list(struct.unpack(f"<{len(samples) // 4}f", samples))
    return values[::channels]
dry, wet, reference = (read(p) for p in sys.argv[1:4])
# From the second second on: the loudness compensation starts from the blocks each host
# cuts, which differ, and the dry file is the 16-bit copy of Audacity's own tone.
first, n = 44100, min(len(wet), len(reference)) - 200
def rms_at(lag):
    pairs = [(wet[i], reference[i + lag]) for i in range(first, n, 3)]
    return math.sqrt(sum((a - b) ** 2 for a, b in pairs) / len(pairs))
lag = min(range(-100, 101), key=rms_at)
left = "Audacity left the plug-in's latency in place" if lag == 0 else f"offset {lag} samples"
print(f"Audacity's result against the plug-in's own rendering (latency kept): {rms_at(lag):.4f} RMS apart, "
      f"{left}; the largest difference from the dry tone is {max(abs(a - b) for a, b in zip(dry, wet)):.3f}")
sys.exit(0 if rms_at(lag) < 0.01 else 1)
PY
fi

if [ $failures -gt 0 ]; then
    echo "FAILED: $failures problem(s)"
    exit 1
fi
echo "PASSED (Audacity lists Brasko 808 as valid and applied it; tones in $out)"
