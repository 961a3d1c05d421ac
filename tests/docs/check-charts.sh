#!/usr/bin/env bash
# The README's charts are what brasko-charts draws now, pixel for pixel: the transfer
# curves (docs/curvas.png) and the spectrum (docs/espectro.png) from the plug-in's own
# shaper and processor, the costs (docs/costes.png) from the figures docs/benchmarks.md
# gives (timings vary from run to run; the chart must show the ones written down).
# Drawing is deterministic: the software renderer, the embedded fonts, fixed input.
# Usage: tests/docs/check-charts.sh CHARTS_TOOL DOCS_DIR
set -uo pipefail
herramienta=$1 docs=$2
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
fallos=0

comparar() {
    /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
from PIL import Image, ImageChops
a = Image.open(sys.argv[1]).convert("RGBA")
b = Image.open(sys.argv[2]).convert("RGBA")
if a.size != b.size:
    print(f"sizes differ: {a.size[0]} x {a.size[1]} against {b.size[0]} x {b.size[1]}")
    sys.exit(1)
caja = ImageChops.difference(a, b).getbbox()
if caja:
    print(f"pixels differ within {caja}")
    sys.exit(1)
PY
}

for grafico in "curves curvas.png" "spectrum espectro.png" "costs costes.png"; do
    read -r orden archivo <<< "$grafico"
    argumentos=("$orden")
    [ "$orden" = costs ] && argumentos+=("$docs/benchmarks.md")
    if ! "$herramienta" "${argumentos[@]}" "$trabajo/$archivo" 2> "$trabajo/err"; then
        echo "FAIL: brasko-charts $orden: $(cat "$trabajo/err")"; fallos=$((fallos + 1)); continue
    fi
    if resultado=$(comparar "$docs/$archivo" "$trabajo/$archivo"); then
        echo "docs/$archivo: as drawn now"
    else
        echo "FAIL: docs/$archivo is not what brasko-charts $orden draws now: $resultado."
        echo "      Redraw it with: bash scripts/readme-picture.sh"
        fallos=$((fallos + 1))
    fi
done

[ $fallos -eq 0 ]
