#!/usr/bin/env bash
# Audacity (Debian's, 3.2) with the built LV2, under Xvfb with a home of its own: its
# start-up check must list the plug-in as valid, and applying it to a tone through
# Audacity's scripting pipe must change the audio. Not part of ctest (it takes a minute
# and Audacity's start-up dialogs vary); run it by hand after a change to the LV2:
#   bash tests/audacity/check.sh [BUILD_DIR]
# The exported dry and processed tones stay in BUILD_DIR/test-output/audacity.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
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
    [ -n "${audacity_pid:-}" ] && kill "$audacity_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cp -r "$BRASKO_LV2_BUILT" "$work/lv2/"
for n in $(seq 190 230); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp > /dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    [ -e "/tmp/.X11-unix/X$n" ] && { export DISPLAY=":$n"; break; }
done
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no Xvfb display"; exit 1; }

# The scripting module, enabled beforehand so that Audacity does not ask.
module=/usr/lib/audacity/modules/mod-script-pipe.so
cat > "$work/home/.config/audacity/audacity.cfg" <<CFG
[Module]
mod-script-pipe=1
[ModulePath]
mod-script-pipe=$module
[ModuleDateTime]
mod-script-pipe=$(date -r "$module" +%Y-%m-%dT%H:%M:%S)
[Directories]
TempDir=$work/tmp
CFG

pipe=/tmp/audacity_script_pipe.to.$(id -u)
[ -e "$pipe" ] && { echo "FAIL: another Audacity holds $pipe"; exit 1; }
HOME="$work/home" LV2_PATH="$work/lv2" audacity > "$work/audacity.log" 2>&1 &
audacity_pid=$!
for _ in $(seq 120); do [ -p "$pipe" ] && break; sleep 1; done
[ -p "$pipe" ] || { echo "FAIL: Audacity's scripting pipe did not appear"; exit 1; }

/usr/bin/python3 - "$out" > "$work/script.log" 2>&1 <<'PY'
import sys
out = sys.argv[1]
uid = __import__("os").getuid()
to = open(f"/tmp/audacity_script_pipe.to.{uid}", "w")
back = open(f"/tmp/audacity_script_pipe.from.{uid}")
def send(command):
    to.write(command + "\n"); to.flush()
    reply = ""
    while True:
        line = back.readline()
        if line == "\n" and reply:
            break
        reply += line
    print(f">> {command}\n{reply}")
    return reply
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

registry="$work/home/.config/audacity/pluginregistry.cfg"
entry=$(grep -A8 "^Path=$BRASKO_LV2_URI\$" "$registry" 2>/dev/null)
grep -q "^Valid=1$" <<<"$entry" || fail "Audacity's registry does not hold the plug-in as valid: $entry"
grep -q "^Enabled=1$" <<<"$entry" || fail "Audacity's registry does not hold the plug-in as enabled: $entry"

if [ -f "$out/wet.wav" ]; then
    /usr/bin/python3 - "$out/dry.wav" "$out/wet.wav" <<'PY' || fail "the processed tone is not the plug-in's"
import sys, wave, struct, math
def read(path):
    w = wave.open(path); n = w.getnframes()
    data = struct.unpack(f"<{n * w.getnchannels()}h", w.readframes(n))
    return [x / 32768 for x in data[::w.getnchannels()]]
dry, wet = read(sys.argv[1]), read(sys.argv[2])
# The plug-in delays by 61 samples and saturates: the processed tone is the dry one
# neither sample for sample nor in shape.
lag = max(range(0, 200), key=lambda k: sum(dry[i] * wet[i + k] for i in range(0, len(dry) - 200, 50)))
diff = max(abs(a - b) for a, b in zip(dry, wet))
peak = max(abs(x) for x in wet)
print(f"processed: peak {peak:.3f}, largest difference from the dry tone {diff:.3f}, delay {lag} samples")
sys.exit(0 if diff > 0.05 and 0.1 < peak <= 1.0 else 1)
PY
fi

if [ $failures -gt 0 ]; then
    echo "FAILED: $failures problem(s)"
    exit 1
fi
echo "PASSED (Audacity lists Brasko 808 as valid and applied it; tones in $out)"
