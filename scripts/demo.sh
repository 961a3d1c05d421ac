#!/usr/bin/env bash
# Sets up, builds in Release, installs "Brasko 808.vst3" into ~/.vst3 and renders the
# built-in demo (808 kick and sub-bass) through the installed plug-in.
source "$(dirname "$0")/comun.sh"

instalar_paquetes
mkdir -p "$BUILD"
configurar "$BUILD" -DBRASKO_PRUEBAS=ON
compilar "$BUILD" Brasko808_VST3 brasko-host

destino="$HOME/.vst3"
mkdir -p "$destino"
rm -rf "$destino/Brasko 808.vst3"
cp -r "$(VST3_CONSTRUIDO "$BUILD")" "$destino/"
echo "== installed: $destino/Brasko 808.vst3"

mkdir -p "$RAIZ/salida"
"$(HOST_CONSTRUIDO "$BUILD")" render "$RAIZ/salida/demo-brasko.wav" --module "$destino/Brasko 808.vst3"
echo "== dry demo:       $RAIZ/salida/demo-brasko-seco.wav"
echo "== processed demo: $RAIZ/salida/demo-brasko.wav"
