#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite:
#   1. Release: every test, in-process and through the built module;
#   2. AddressSanitizer + UndefinedBehaviorSanitizer: the same tests, shorter stress;
#   3. ThreadSanitizer: the threaded stress cases.
# BRASKO_SANITIZADORES=0 skips stages 2 and 3 (a quick local run); BRASKO_ESTRES
# scales the stress suite (see README, "Reliability").
source "$(dirname "$0")/comun.sh"

instalar_paquetes

etapa() { echo; echo "== $*"; }

# ctest over one build folder; extra arguments go to ctest.
probar() {
    local dir=$1; shift
    (cd "$dir" && ctest --output-on-failure --timeout 1500 "$@")
}

if [ "${BRASKO_SANITIZADORES:-1}" != 0 ]; then
    etapa "AddressSanitizer + UndefinedBehaviorSanitizer"
    mkdir -p "$BUILD-asan"
    configurar "$BUILD-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRASKO_SANITIZADORES=address,undefined
    compilar "$BUILD-asan" pruebas_proceso pruebas_modulo brasko-host
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    BRASKO_ESTRES=${BRASKO_ESTRES_SANITIZADO:-0.1} probar "$BUILD-asan" -j1

    etapa "ThreadSanitizer: threaded stress"
    mkdir -p "$BUILD-tsan"
    configurar "$BUILD-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRASKO_SANITIZADORES=thread
    compilar "$BUILD-tsan" pruebas_proceso pruebas_modulo brasko-host
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$RAIZ/tests/tsan.supp" \
    BRASKO_ESTRES=${BRASKO_ESTRES_SANITIZADO:-0.1} \
        probar "$BUILD-tsan" -j1 -R 'EstresHilos|EstresModulo|EditorVidaUtil'
fi

etapa "Release"
mkdir -p "$BUILD"
configurar "$BUILD" -DBRASKO_PRUEBAS=ON
compilar "$BUILD" all
probar "$BUILD" -j1
