#!/usr/bin/env bash
# The Windows build, checked on Linux: the binaries read with pefile, then everything that
# runs under Wine (headless, a private WINEPREFIX, an Xvfb of its own), each Windows
# executable started as few times as possible (Wine's start-up costs about a second):
#   1. exports, imports and version resources of the module and the app;
#   2. renders through the Windows module (host tool under Wine) against the Linux
#      module's renders of the same cases: identical samples required;
#   3. the window under Wine against the Linux window: same size, and every text's
#      extent within 1 px (tests/windows/ventanas.py);
#   4. the in-process tests cross-built, run once;
#   5. the installer: silent install, exactly the expected files and uninstall entry,
#      silent uninstall, nothing left.
# Nothing here runs on a real Windows machine.
#
# usage: tests/windows/check.sh WINDOWS_BUILD LINUX_BUILD
# Environment: BRASKO_STRESS (stress factor of the in-process tests, 0.1 by default here).
set -euo pipefail

aqui=$(cd "$(dirname "$0")" && pwd)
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
for f in "$BRASKO_VST3_DLL_BUILT" "$BRASKO_STANDALONE_BUILT" "$BRASKO_HOST_BUILT" "$BRASKO_INSTALLER_BUILT" \
         "$windows/tests/tests_in_process.exe" "$linux_host" "$linux_vst3"; do
    [ -e "$f" ] || { echo "missing: $f (build both trees first)" >&2; exit 1; }
done

trabajo=$windows/windows-tests
rm -rf "$trabajo"
mkdir -p "$trabajo"
fallos=()
fallar() { echo "FAILED: $*"; fallos+=("$*"); }
paso() { echo; echo "-- $*"; }

# A Unix path as the Windows programs see it (Wine maps / to drive Z:).
ruta_windows() { local r=${1//\//\\}; echo "Z:$r"; }

# --- 1. the binaries ----------------------------------------------------------------
paso "exports, imports and version resources (pefile)"
producto=$(basename "$BRASKO_VST3_BUILT" .vst3)
version=$(sed -n 's/^project(Brasko808 VERSION \([0-9.]*\).*/\1/p' "$aqui/../../CMakeLists.txt")
"$python" "$aqui/pe.py" "$BRASKO_VST3_DLL_BUILT" "$BRASKO_STANDALONE_BUILT" "Verdascor Studios" "$producto" "$version" \
    || fallar "exports, imports or version resource"

# --- Wine, headless ---------------------------------------------------------------
export WINEPREFIX=${BRASKO_WINEPREFIX:-$windows/wine}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="     # no Mono or Gecko installer prompts

Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$trabajo/display" 2>/dev/null &
xvfb=$!
detener() { wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
trap detener EXIT
for _ in $(seq 100); do [ -s "$trabajo/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$trabajo/display")

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    paso "creating the Wine prefix $WINEPREFIX"
    wineboot -i > "$trabajo/wineboot.log" 2>&1
fi


vino() { wine "$@" 2> >(grep -v -e '^it looks like wine32 is missing' -e 'multiarch needs to be enabled' \
                                  -e 'execute "dpkg --add-architecture' -e 'apt-get install wine32' >&2); }

# --- 2. renders -------------------------------------------------------------------
paso "renders: Windows module under Wine against the Linux module"
# name | block size | settings (the demo is 808 kick and sub-bass, stereo, 48 kHz)
casos=(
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
for caso in "${casos[@]}"; do
    IFS='|' read -r nombre bloque ajustes <<< "$caso"
    i=$((i + 1))
    # shellcheck disable=SC2086
    "$linux_host" render "$trabajo/linux-$i.wav" --module "$linux_vst3" --block "$bloque" $ajustes \
        > "$trabajo/render-linux-$i.log" 2>&1 \
        || { cat "$trabajo/render-linux-$i.log"; fallar "Linux render \"$nombre\""; }
    # shellcheck disable=SC2086
    vino "$BRASKO_HOST_BUILT" render "$(ruta_windows "$trabajo/windows-$i.wav")" \
         --module "$(ruta_windows "$BRASKO_VST3_BUILT")" --block "$bloque" $ajustes > "$trabajo/render-windows-$i.log" 2>&1 \
        || { cat "$trabajo/render-windows-$i.log"; fallar "Windows render \"$nombre\""; }
    "$python" "$aqui/audio.py" "$nombre" "$trabajo/linux-$i.wav" "$trabajo/windows-$i.wav" \
        || fallar "render \"$nombre\" differs"
done

paso "host tool under Wine: info"
vino "$BRASKO_HOST_BUILT" info "$(ruta_windows "$BRASKO_VST3_BUILT")" | tr -d '\r' > "$trabajo/info-windows.txt" \
    || fallar "Windows info"
"$linux_host" info "$linux_vst3" > "$trabajo/info-linux.txt" || fallar "Linux info"
# The same but for the module's path.
if diff <(tail -n +2 "$trabajo/info-linux.txt") <(tail -n +2 "$trabajo/info-windows.txt"); then
    echo "info: the same as on Linux (factory, classes, buses, layouts, parameters, latency, tail)"
else
    fallar "info differs from Linux"
fi

# --- 3. the window ------------------------------------------------------------------
paso "the window under Wine against the Linux window"
"$linux_host" snapshot "$trabajo/ventana-linux.png" --module "$linux_vst3" --demo > /dev/null \
    || fallar "Linux snapshot"
vino "$BRASKO_HOST_BUILT" snapshot "$(ruta_windows "$trabajo/ventana-windows.png")" \
     --module "$(ruta_windows "$BRASKO_VST3_BUILT")" --demo > "$trabajo/snapshot.log" \
    || { cat "$trabajo/snapshot.log"; fallar "Windows snapshot"; }
"$python" "$aqui/ventanas.py" "$trabajo/ventana-linux.png" "$trabajo/ventana-windows.png" \
    || fallar "the windows differ"

# --- 4. in-process tests -------------------------------------------------------------
paso "in-process tests under Wine (one run of tests_in_process.exe)"
BRASKO_STRESS=${BRASKO_STRESS:-0.1} vino "$windows/tests/tests_in_process.exe" --gtest_brief=1 \
    2>&1 | tr -d '\r' | tee "$trabajo/in-process.log" | grep -v '^\[       OK \]' || true
grep -q '^\[  PASSED  \]' "$trabajo/in-process.log" && ! grep -q '^\[  FAILED  \]' "$trabajo/in-process.log" \
    || fallar "in-process tests"

# --- 5. installer ---------------------------------------------------------------------
paso "installer: silent install and uninstall under Wine"
"$aqui/installer.sh" "$BRASKO_INSTALLER_BUILT" "$BRASKO_VST3_DLL_BUILT" "$BRASKO_STANDALONE_BUILT" "$producto" \
    || fallar "installer"

echo
if [ ${#fallos[@]} -gt 0 ]; then
    printf 'Windows checks FAILED:\n'; printf '  %s\n' "${fallos[@]}"
    exit 1
fi
echo "Windows checks passed (under Wine; nothing here runs on real Windows)"
