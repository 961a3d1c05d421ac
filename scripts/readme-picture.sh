#!/usr/bin/env bash
# Redraws the README's pictures after a build (scripts/test.sh --quick or cmake --build):
#  - docs/ventana.png, the built VST3's window at the default settings, no audio, taken by
#    the host tool (tests/docs/check-picture.sh fails when the two differ);
#  - docs/ventana-demo.png, the same window once the built-in demo has played through it,
#    its meters lit (tests/docs/check-picture-demo.sh);
#  - docs/curvas.png, docs/espectro.png and docs/costes.png, drawn by brasko-charts (the
#    costs from docs/benchmarks.md; tests/docs/check-charts.sh).
source "$(dirname "$0")/common.sh"
load_artefacts "$BUILD"
"$BRASKO_HOST_BUILT" snapshot "$ROOT/docs/ventana.png" --module "$BRASKO_VST3_BUILT"
"$BRASKO_HOST_BUILT" snapshot "$ROOT/docs/ventana-demo.png" --module "$BRASKO_VST3_BUILT" --demo
"$BUILD/tools/graficos/brasko-charts" curves "$ROOT/docs/curvas.png"
"$BUILD/tools/graficos/brasko-charts" spectrum "$ROOT/docs/espectro.png"
"$BUILD/tools/graficos/brasko-charts" costs "$ROOT/docs/benchmarks.md" "$ROOT/docs/costes.png"
