#!/usr/bin/env bash
# Sets up, builds everything in Release and runs the whole test suite.
source "$(dirname "$0")/comun.sh"

instalar_paquetes
mkdir -p "$BUILD"
configurar "$BUILD" -DBRASKO_PRUEBAS=ON
compilar "$BUILD" all

cd "$BUILD"
ctest --output-on-failure -j1
