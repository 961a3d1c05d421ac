#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite, fastest feedback first:
#   1. Release: every test, in-process and through the built plug-in (VST3, LV2, CLAP),
#      Debian's LV2 tools, the standalone app, the Debian package, and every format's audio
#      path as a RealtimeSanitizer real-time context;
#   2. Windows: the VST3, the app, the host tool and the installer cross-built
#      (scripts/windows.sh), checked under Wine against stage 1's Linux build;
#   3. Ardour: the installed LV2 and VST3 in a real DAW, headless;
#   4. clang 22, AddressSanitizer + UndefinedBehaviorSanitizer, Debug build (the framework's
#      assertions and leak detector on): the in-process, hosted and LV2 tests, shorter
#      stress, and each coverage-guided fuzz target for a bounded time;
#   5. ThreadSanitizer: the in-process threaded tests.
# --quick runs stage 1 only. Environment: see docs/developers.md, "Environment variables and build options".
source "$(dirname "$0")/common.sh"

quick=0
for arg in "$@"; do
    case "$arg" in
        --quick) quick=1 ;;
        *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
    esac
done
[ "${BRASKO_QUICK:-0}" = 1 ] && quick=1

werror=()
[ "${BRASKO_WERROR:-OFF}" = ON ] && werror=(-DBRASKO_WERROR=ON)

stage_start=0
stage() { echo; echo "== $*"; stage_start=$(now); }
stage_done() { echo "== stage took $(( $(now) - stage_start )) s"; }

# run_tests DIR [ctest options...]: the cases that may share the machine run two at a
# time, the serial ones (windows, threads, long stress) alone afterwards.
run_tests() {
    local dir=$1; shift
    (cd "$dir" && ctest --output-on-failure -j"$JOBS" -LE serial "$@" \
               && ctest --output-on-failure -j1 -L serial "$@")
}

install_packages
ensure_locales es_ES.UTF-8 de_DE.UTF-8

stage "Release"
configure "$BUILD" "${werror[@]}"
build "$BUILD" all
run_tests "$BUILD"
stage_done

[ $quick = 1 ] && exit 0

if [ "${BRASKO_WINDOWS:-1}" != 0 ]; then
    stage "Windows: cross-built with MinGW-w64, checked under Wine"
    BRASKO_BUILD=$BUILD bash "$ROOT/scripts/windows.sh" --test
    stage_done
fi

stage "Ardour 7, headless: the LV2 and the VST3 in a real DAW"
BRASKO_BUILD=$BUILD bash "$ROOT/tests/ardour/check.sh" --runs "${BRASKO_ARDOUR_RUNS:-3}"
stage_done

stress=${BRASKO_SANITIZER_STRESS:-0.1}

stage "clang 22: AddressSanitizer + UndefinedBehaviorSanitizer (Debug), and the fuzz targets"
# One build serves both: every target compiled with the sanitizers and the fuzzer's
# coverage; the fuzz targets each run BRASKO_FUZZ_SECONDS on their seeds. Never with
# -Werror: clang 22 warns about the framework's own headers, which our files include (the
# GCC builds above keep our sources warning-free).
configure "$BUILD-clang" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
          -DBRASKO_SANITIZERS=address,undefined -DBRASKO_FUZZ=ON \
          -DBRASKO_FUZZ_SECONDS="${BRASKO_FUZZ_SECONDS:-20}" -DBRASKO_WERROR=OFF
build "$BUILD-clang" tests_engine tests_in_process tests_hosted tests_lv2 tests_clap tests_vst3 brasko_clap_defectuoso brasko_contrato \
      fuzz_estado fuzz_parametros fuzz_audio fuzz_estado_vst3 fuzz_estado_lv2 fuzz_opciones_lv2 fuzz_eventos_lv2 fuzz_senal
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/tests/ubsan.supp" \
BRASKO_STRESS=$stress run_tests "$BUILD-clang" -L 'engine|in_process|hosted|lv2|clap|fuzz' \
    -E '^(lv2\.DebianTools|lv2\.Presets|clap\.QtractorScan)$'   # outside tools on the built files: stage 1's
stage_done

stage "ThreadSanitizer: in-process threaded tests"
# -O1: the framework builds in about half the time it takes at -O2 (with the sanitizer's
# line tables instead of full debug information), and these tests run as fast.
configure "$BUILD-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
          -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DBRASKO_SANITIZERS=thread "${werror[@]}"
build "$BUILD-tsan" tests_in_process
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$ROOT/tests/tsan.supp" \
BRASKO_STRESS=$stress run_tests "$BUILD-tsan" -R 'EstresHilos|EditorVidaUtil'
stage_done
