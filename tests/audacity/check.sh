#!/usr/bin/env bash
# Audacity (Debian's, 3.2) with the built LV2, under Xvfb with a home of its own: its
# start-up check must list the plug-in as valid, and applying it to a tone through
# Audacity's scripting pipe must change the audio. Not part of ctest (it takes a minute
# and Audacity's start-up dialogs vary); run it by hand after a change to the LV2:
#   bash tests/audacity/check.sh [BUILD_DIR]
# The exported dry and processed tones stay in BUILD_DIR/test-output/audacity.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
source "$(dirname "$0")/../../scripts/virtual-display.sh"
set +e
build=${1:-$BUILD}
command -v audacity > /dev/null || { echo "Audacity is not installed (apt-get install audacity)"; exit 2; }
load_artefacts "$build"
work=$(mktemp -d)
out="$build/test-output/audacity"
mkdir -p "$out" "$work/home/.config/audacity" "$work/lv2" "$work/tmp"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cleanup() {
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

# Audacity's settings: the scripting module enabled or not, without asking.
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
CFG
}
start_audacity() {
    HOME="$work/home" LV2_PATH="$work/lv2" audacity >> "$work/audacity.log" 2>&1 &
    audacity_pid=$!
}
stop_audacity() {
    kill "$audacity_pid" 2>/dev/null
    wait "$audacity_pid" 2>/dev/null
    audacity_pid=""
}

pipe=/tmp/audacity_script_pipe.to.$(id -u)
if [ -e "$pipe" ]; then
    pgrep -u "$(id -u)" -x audacity > /dev/null && { echo "FAIL: another Audacity holds $pipe"; exit 1; }
    rm -f "$pipe" "/tmp/audacity_script_pipe.from.$(id -u)"   # left by an Audacity that was killed
fi

# First start: Audacity checks the new plug-in in a process of its own, which would
# take over the scripting pipe, so the module stays off; its verdict is in the registry.
settings 0
start_audacity
registry="$work/home/.config/audacity/pluginregistry.cfg"
for _ in $(seq 120); do grep -q "^Path=$BRASKO_LV2_URI\$" "$registry" 2>/dev/null && break; sleep 1; done
sleep 3
stop_audacity
entry=$(grep -A8 "^Path=$BRASKO_LV2_URI\$" "$registry" 2>/dev/null)
grep -q "^Valid=1$" <<<"$entry" || fail "Audacity's registry does not hold the plug-in as valid: ${entry:-no entry}"
grep -q "^Enabled=1$" <<<"$entry" || fail "Audacity's registry does not hold the plug-in as enabled: ${entry:-no entry}"

# Second start, with the scripting pipe: the plug-in applied to a tone.
rm -f "$pipe" "/tmp/audacity_script_pipe.from.$(id -u)"
settings 1
start_audacity
for _ in $(seq 120); do [ -p "$pipe" ] && break; sleep 1; done
[ -p "$pipe" ] || { echo "FAIL: Audacity's scripting pipe did not appear"; exit 1; }

timeout 300 /usr/bin/python3 -u - "$out" > "$work/script.log" 2>&1 <<'PY'
import os, sys, time
out = sys.argv[1]
uid = os.getuid()
pipes = None
def connect():
    # Should Audacity close its end while it starts up, the pipes are opened again and
    # the command sent again.
    global pipes
    pipes = (open(f"/tmp/audacity_script_pipe.to.{uid}", "w"), open(f"/tmp/audacity_script_pipe.from.{uid}"))
def send(command):
    for attempt in range(60):
        if pipes is None:
            connect()
        to, back = pipes
        try:
            to.write(command + "\n"); to.flush()
        except BrokenPipeError:
            reply = None
        else:
            reply = ""
            while True:
                line = back.readline()
                if line == "":
                    reply = None
                    break
                if line == "\n" and reply:
                    break
                reply += line
        if reply is not None:
            print(f">> {command}\n{reply}")
            return reply
        globals()["pipes"] = None
        time.sleep(2)
    print(f"no answer to {command}"); sys.exit(1)
commands = send("GetInfo: Type=Commands Format=Brief")
if '"Brasko808"' not in commands:
    print("NOT LISTED"); sys.exit(1)
for c in ["NewStereoTrack:", "SelectTime: Start=0 End=4", "SelectTracks: Track=0 TrackCount=1 Mode=Set",
          "Tone: Frequency=55 Amplitude=0.8 Waveform=Sine", f"Export2: Filename={out}/dry.wav NumChannels=2",
          "Brasko808:", f"Export2: Filename={out}/wet.wav NumChannels=2"]:
    if "BatchCommand finished: OK" not in send(c):
        print(f"FAILED: {c}"); sys.exit(1)
PY
[ $? = 0 ] || fail "Audacity's script: $(tail -3 "$work/script.log")"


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
