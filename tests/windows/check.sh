#!/usr/bin/env bash
# The Windows build, checked on Linux: the binaries read with pefile, then everything that
# runs under Wine (headless, a private WINEPREFIX, an Xvfb of its own), each Windows
# executable started as few times as possible (Wine's start-up costs about a second):
#   1. exports, imports and version resources of the module, the CLAP and the app;
#   2. renders through the Windows VST3 module and the Windows CLAP (host tool under Wine)
#      against the Linux VST3 module's renders of the same cases: identical samples
#      required; clap-info (Windows build) on the Windows CLAP;
#   3. the window (the VST3's and the CLAP's, each opened by the host tool under Wine)
#      against the Linux window: same size, and every text's extent within 1 px
#      (tests/common/ventanas.py);
#   4. the standalone app: its window opens, and it quits when its close button is
#      clicked, saving its settings where Windows keeps an application's (%APPDATA%);
#      then, at 144 and 192 dpi (Windows' LogPixels), the host tool's snapshot of the VST3
#      against the Linux window at scale 1 (tests/common/ventanas.py --scale) and the
#      app's window at that many times its size;
#   5. the engine's and the in-process tests cross-built, each run once; the engine's cost
#      over the framework chain's (brasko_razon.exe), printed, indicative only;
#   6. the installer: silent install, exactly the expected files and uninstall entry,
#      silent uninstall, nothing left.
# Nothing here runs on a real Windows machine.
#
# usage: tests/windows/check.sh WINDOWS_BUILD LINUX_BUILD
# Environment: BRASKO_STRESS (stress factor of the in-process tests, 0.1 by default here).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: tests/windows/check.sh WINDOWS_BUILD LINUX_BUILD" >&2; exit 2; }
windows=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
python=/usr/bin/python3       # Debian's, with python3-pefile and python3-pil

# shellcheck source=/dev/null
source "$linux/artefacts.sh"
linux_vst3=$BRASKO_VST3_BUILT
linux_host=$BRASKO_HOST_BUILT
# shellcheck source=/dev/null
source "$windows/artefacts.sh"
for f in "$BRASKO_VST3_DLL_BUILT" "$BRASKO_CLAP_BUILT" "$BRASKO_STANDALONE_BUILT" "$BRASKO_HOST_BUILT" \
         "$BRASKO_INSTALLER_BUILT" "$BRASKO_CLAP_INFO_BUILT" \
         "$windows/tests/tests_engine.exe" "$windows/tests/tests_in_process.exe" "$windows/bench/brasko_razon.exe" \
         "$linux_host" "$linux_vst3"; do
    [ -e "$f" ] || { echo "missing: $f (build both trees first)" >&2; exit 1; }
done

work=$windows/windows-tests
rm -rf "$work"
mkdir -p "$work"
failures=()
fail() { echo "FAILED: $*"; failures+=("$*"); }
step() { echo; echo "-- $*"; }

# A Unix path as the Windows programs see it (Wine maps / to drive Z:).
windows_path() { local r=${1//\//\\}; echo "Z:$r"; }

# --- 1. the binaries ----------------------------------------------------------------
step "exports, imports and version resources (pefile)"
product=$(basename "$BRASKO_VST3_BUILT" .vst3)
version=$(sed -n 's/^project(Brasko808 VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
"$python" "$here/pe.py" "$BRASKO_VST3_DLL_BUILT" "$BRASKO_CLAP_BUILT" "$BRASKO_STANDALONE_BUILT" \
    "Verdascor Studios" "$product" "$version" || fail "exports, imports or version resource"

# --- Wine, headless ---------------------------------------------------------------
export WINEPREFIX=${BRASKO_WINEPREFIX:-$windows/wine}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="     # no Mono or Gecko installer prompts

source "$here/../../scripts/virtual-display.sh"
start_virtual_display || exit 1
stop() { wineserver -k 2>/dev/null || true; stop_virtual_display; }
trap stop EXIT

# The registry files are written by wineserver when it ends: wait for that before looking
# for them. Once seen to fail at once with nothing said on a loaded machine: what it said
# is shown and it runs once more before the check gives up.
boot_prefix() {
    local rc=0
    wineboot -i > "$work/wineboot.log" 2>&1 || rc=$?
    wineserver -w 2>/dev/null || true
    [ $rc -eq 0 ] && [ -f "$WINEPREFIX/system.reg" ]
}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    step "creating the Wine prefix $WINEPREFIX"
    if ! boot_prefix; then
        echo "wineboot failed (exit or no system.reg); what it said:"; cat "$work/wineboot.log"
        wineserver -k 2>/dev/null || true
        boot_prefix || { cat "$work/wineboot.log"; echo "FAILED: creating the Wine prefix"; exit 1; }
    fi
fi

# Bookworm's wine says on every start that the 32-bit half is missing: not needed here.
wine_run() { wine "$@" 2> >(grep -v -e 'wine32 is missing' -e 'multiarch needs to be enabled' \
                                   -e 'dpkg --add-architecture' -e 'apt-get install wine32' >&2); }

# --- 2. renders -------------------------------------------------------------------
step "renders: Windows VST3 and CLAP under Wine against the Linux VST3"
# name | block size | settings (the demo is 808 kick and sub-bass, stereo, 48 kHz)
cases=(
    "defaults|512|"
    "defaults, blocks of 64|64|"
    "defaults, blocks of 4096|4096|"
    "soft, full drive|1000|--set drive=30 --set caracter=0"
    "warm, parallel|333|--set caracter=55 --set mezcla=40 --set salida=-6"
    "clip, no ceiling|64|--set caracter=100 --set drive=24 --set techo=off"
    "compensated, hard|4096|--set compensar=on --set drive=18 --set caracter=80"
    "dry only, quiet|1000|--set mezcla=0 --set salida=-24"
    "latency kept|512|--keep-latency --set drive=6"
)
i=0
for case_ in "${cases[@]}"; do
    IFS='|' read -r name block settings <<< "$case_"
    i=$((i + 1))
    # shellcheck disable=SC2086
    "$linux_host" render "$work/linux-$i.wav" --module "$linux_vst3" --block "$block" $settings \
        > "$work/render-linux-$i.log" 2>&1 \
        || { cat "$work/render-linux-$i.log"; fail "Linux render \"$name\""; }
    # shellcheck disable=SC2086
    wine_run "$BRASKO_HOST_BUILT" render "$(windows_path "$work/windows-$i.wav")" \
         --module "$(windows_path "$BRASKO_VST3_BUILT")" --block "$block" $settings > "$work/render-windows-$i.log" 2>&1 \
        || { cat "$work/render-windows-$i.log"; fail "Windows render \"$name\""; }
    "$python" "$here/audio.py" "$name" "$work/linux-$i.wav" "$work/windows-$i.wav" \
        || fail "render \"$name\" differs"
    # shellcheck disable=SC2086
    wine_run "$BRASKO_HOST_BUILT" render "$(windows_path "$work/clap-$i.wav")" \
         --module "$(windows_path "$BRASKO_CLAP_BUILT")" --block "$block" $settings > "$work/render-clap-$i.log" 2>&1 \
        || { cat "$work/render-clap-$i.log"; fail "Windows CLAP render \"$name\""; }
    "$python" "$here/audio.py" "$name (CLAP)" "$work/linux-$i.wav" "$work/clap-$i.wav" \
        || fail "CLAP render \"$name\" differs"
done

step "clap-info (Windows build) under Wine on the Windows CLAP"
bash "$here/../clap/check.sh" "wine $BRASKO_CLAP_INFO_BUILT" "$(windows_path "$BRASKO_CLAP_BUILT")" \
     "$BRASKO_CLAP_ID" "$version" "$linux/tests/contrato-parametros.txt" win32 2> >(grep -v -e wine32 -e multiarch \
     -e 'dpkg --add-architecture' -e 'apt-get install wine32' >&2) || fail "clap-info on the Windows CLAP"

step "host tool under Wine: info"
wine_run "$BRASKO_HOST_BUILT" info "$(windows_path "$BRASKO_VST3_BUILT")" | tr -d '\r' > "$work/info-windows.txt" \
    || fail "Windows info"
"$linux_host" info "$linux_vst3" > "$work/info-linux.txt" || fail "Linux info"
# The same but for the module's path.
if diff <(tail -n +2 "$work/info-linux.txt") <(tail -n +2 "$work/info-windows.txt"); then
    echo "info: the same as on Linux (factory, classes, buses, layouts, parameters, latency, tail)"
else
    fail "info differs from Linux"
fi

# --- 3. the window ------------------------------------------------------------------
step "the window under Wine against the Linux window"
"$linux_host" snapshot "$work/window-linux.png" --module "$linux_vst3" --demo > /dev/null \
    || fail "Linux snapshot"
wine_run "$BRASKO_HOST_BUILT" snapshot "$(windows_path "$work/window-windows.png")" \
     --module "$(windows_path "$BRASKO_VST3_BUILT")" --demo > "$work/snapshot.log" \
    || { cat "$work/snapshot.log"; fail "Windows snapshot"; }
"$python" "$here/../common/ventanas.py" "$work/window-linux.png" "$work/window-windows.png" \
    || fail "the windows differ"
wine_run "$BRASKO_HOST_BUILT" snapshot "$(windows_path "$work/window-windows-clap.png")" \
     --module "$(windows_path "$BRASKO_CLAP_BUILT")" --demo > "$work/snapshot-clap.log" \
    || { cat "$work/snapshot-clap.log"; fail "Windows CLAP snapshot"; }
"$python" "$here/../common/ventanas.py" "$work/window-linux.png" "$work/window-windows-clap.png" Linux "Windows CLAP" \
    || fail "the Windows CLAP's window differs"

# --- 4. the standalone app ----------------------------------------------------------
app_settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/$product/$product.settings"

# run_app DPI: starts the app, waits for its window (its size then in app_size), and clicks
# its close button until it quits. Every wait is for the event itself, within a deadline a
# loaded machine meets: a fresh Wine prefix can take a minute to start its first program.
run_app() {
    local dpi=$1 window="" app
    app_size=""
    rm -f "$app_settings"
    wine_run "$BRASKO_STANDALONE_BUILT" > "$work/app-$dpi.log" 2>&1 &
    app=$!
    for _ in $(seq 1500); do
        window=$(xdotool search --name "^$product\$" 2>/dev/null | head -1) && [ -n "$window" ] && break
        kill -0 "$app" 2>/dev/null || break
        sleep 0.2
    done
    if [ -z "$window" ]; then
        fail "the app's window did not open ($dpi dpi)"
        wine_run taskkill /f /im "$product.exe" > /dev/null 2>&1 || true
        wait "$app" 2>/dev/null || true
        return
    fi
    echo "its window \"$product\" opened ($dpi dpi)"
    # The framework draws the window's title bar itself, scaled with the window; its close
    # button is at the right end. (A WM_CLOSE to the whole process, as taskkill sends,
    # would also close the framework's hidden message window and leave the app unable to
    # quit.) The framework may replace its first native window while it starts up, and a
    # click on a window being replaced is lost: the click is repeated on whichever window
    # bears the name until the app quits. Under Wine it takes 10 to 15 s to quit.
    # While it starts, a window of that name can also be a 1 x 1 stand-in: only a window of
    # the app's size is measured and clicked, and a click that misses is simply repeated.
    for _ in $(seq 60); do
        # Gone already while the app winds down: no window to click this time round.
        window=$(xdotool search --name "^$product\$" 2>/dev/null | head -1) || window=""
        if [ -n "$window" ] && eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" \
                && [ "${WIDTH:-0}" -ge 200 ] && [ "${HEIGHT:-0}" -ge 100 ]; then
            [ -n "$app_size" ] || app_size="$WIDTH $HEIGHT"
            xdotool mousemove $((X + WIDTH - 18 * dpi / 96)) $((Y + 14 * dpi / 96)) click 1 || true
        fi
        for _ in $(seq 25); do kill -0 "$app" 2>/dev/null || break 2; sleep 0.2; done
    done
    if kill -0 "$app" 2>/dev/null; then
        fail "the app did not quit within 5 minutes of clicks on its close button ($dpi dpi)"
        wine_run taskkill /f /im "$product.exe" > /dev/null 2>&1 || true
    elif [ -f "$app_settings" ]; then
        echo "it quit when its close button was clicked, and saved its settings in %APPDATA%\\$product"
    else
        fail "the app saved no settings in $app_settings ($dpi dpi)"
    fi
    wait "$app" 2>/dev/null || true
}

step "standalone app under Wine"
run_app 96
app_size_96=$app_size

# --- 4b. HiDPI: the screen's DPI as Windows sets it ----------------------------------
set_dpi() {
    wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f > /dev/null 2>&1
    wineserver -k 2>/dev/null || true
}
for dpi in 144 192; do
    step "HiDPI under Wine at $dpi dpi: the host tool's snapshot of the VST3 and the app"
    set_dpi "$dpi"
    scale=$("$python" -c "print($dpi / 96)")
    wine_run "$BRASKO_HOST_BUILT" snapshot "$(windows_path "$work/window-windows-$dpi.png")" \
         --module "$(windows_path "$BRASKO_VST3_BUILT")" --demo > "$work/snapshot-$dpi.log" \
        || { cat "$work/snapshot-$dpi.log"; fail "Windows snapshot at $dpi dpi"; }
    # Against the same window at 96 dpi (step 3, itself within 1 px of Linux's): Windows
    # places its glyphs on whole pixels at every size, so a text 1 px off Linux's at 96 dpi
    # is S px off Linux's scaled, and only its own window at 96 dpi tells the scaling apart.
    "$python" "$here/../common/ventanas.py" "$work/window-windows.png" "$work/window-windows-$dpi.png" \
        "Windows at 96 dpi" "Windows at $dpi dpi" --scale "$scale" || fail "the Windows window at $dpi dpi"
    run_app "$dpi"
    if [ -n "$app_size_96" ] && [ -n "$app_size" ]; then
        read -r w96 h96 <<< "$app_size_96"
        read -r w h <<< "$app_size"
        echo "the app's window: $w x $h at $dpi dpi, $w96 x $h96 at 96 dpi"
        "$python" -c "import sys; s = $dpi / 96; sys.exit(abs($w - s * $w96) > s + 1 or abs($h - s * $h96) > s + 1)" \
            || fail "the app's window at $dpi dpi is not $scale times its size at 96 dpi"
    fi
done
set_dpi 96

# --- 5. the engine's and the in-process tests -----------------------------------------
for tests in tests_engine tests_in_process; do
    step "$tests under Wine (one run of $tests.exe)"
    BRASKO_STRESS=${BRASKO_STRESS:-0.1} wine_run "$windows/tests/$tests.exe" --gtest_brief=1 \
        2>&1 | tr -d '\r' > "$work/$tests.log" || true
    if grep -q '^\[  PASSED  \]' "$work/$tests.log" && ! grep -q '^\[  FAILED  \]' "$work/$tests.log"; then
        grep -E '^\[(==========|  PASSED  )\]' "$work/$tests.log"
    else
        cat "$work/$tests.log"
        fail "$tests"
    fi
done

# --- 5b. speed under Wine: indicative only (Wine's own overhead, a shared machine) -------
step "speed of the Windows build under Wine: ours over the framework chain, both built for Windows"
if wine_run "$windows/bench/brasko_razon.exe" 2>&1 | tr -d '\r' > "$work/brasko_razon.log" \
        && grep -q 'x the framework chain' "$work/brasko_razon.log"; then
    grep -E 'ns per frame' "$work/brasko_razon.log"
else
    cat "$work/brasko_razon.log"
    fail "brasko_razon.exe"
fi

# --- 6. installer ---------------------------------------------------------------------
step "installer: silent install and uninstall under Wine"
"$here/installer.sh" "$BRASKO_INSTALLER_BUILT" "$BRASKO_VST3_DLL_BUILT" "$BRASKO_CLAP_BUILT" "$BRASKO_STANDALONE_BUILT" "$product" \
    "$BRASKO_PRESETS_BUILT" || fail "installer"

echo
if [ ${#failures[@]} -gt 0 ]; then
    printf 'Windows checks FAILED:\n'; printf '  %s\n' "${failures[@]}"
    exit 1
fi
echo "Windows checks passed (under Wine; nothing here runs on real Windows)"
