#!/usr/bin/env bash
# Redraws docs/ventana.png, the README's picture: the built VST3's window at the default
# settings, no audio, taken by the host tool. Run after a build (scripts/test.sh --quick
# or cmake --build). tests/docs/check-picture.sh fails when the two differ.
source "$(dirname "$0")/common.sh"
load_artefacts "$BUILD"
"$BRASKO_HOST_BUILT" snapshot "$ROOT/docs/ventana.png" --module "$BRASKO_VST3_BUILT"
