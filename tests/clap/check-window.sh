#!/usr/bin/env bash
# The CLAP's window, opened through its GUI extension by our own CLAP host, against the
# VST3's: both captured by brasko-host snapshot --demo, compared as the Windows build's
# window is (tests/common/ventanas.py: same size, every text within 1 px, the rest the
# same within anti-aliasing noise).
# Usage: tests/clap/check-window.sh HOST_TOOL PLUGIN.vst3 PLUGIN.clap OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 4 ] || { echo "usage: tests/clap/check-window.sh HOST_TOOL PLUGIN.vst3 PLUGIN.clap OUT_DIR" >&2; exit 2; }
host=$1 vst3=$2 clap=$3 out=$4
mkdir -p "$out"

"$host" snapshot "$out/window-vst3.png" --module "$vst3" --demo
"$host" snapshot "$out/window-clap.png" --module "$clap" --demo
/usr/bin/python3 "$here/../common/ventanas.py" "$out/window-vst3.png" "$out/window-clap.png" VST3 CLAP
